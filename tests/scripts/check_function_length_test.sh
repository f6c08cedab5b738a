#!/usr/bin/env bash
# scripts/check-function-length on a fixture tree: it names every function over the limit by file,
# line and length and fails, counts nothing inside literals, comments or tables, and passes a tree
# without a long function.
# Usage: check_function_length_test.sh SCRIPT
set -euo pipefail
script=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Over ten lines: exactly the long ones are named, the longest first, and the status is 1.
cd "$here/check_function_length"
status=0
"$script" --limit 10 src >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "limit 10: exit status $status, wanted 1"; exit 1; }
diff -u expected.txt "$work/out" || { echo "limit 10: other lines than expected"; exit 1; }
grep -q 'over 10 lines' "$work/err" || { echo "limit 10: no summary on stderr"; cat "$work/err"; exit 1; }

# Under the default limit the same tree passes silently.
status=0
"$script" src >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] || { echo "default limit: status $status"; cat "$work/out"; exit 1; }

# A folder that does not exist is a usage error, not a pass.
status=0
"$script" "$work/missing" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "missing folder: exit status $status, wanted 2"; exit 1; }
echo "check-function-length: all cases passed"
