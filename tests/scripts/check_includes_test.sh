#!/usr/bin/env bash
# scripts/check-includes on a fixture tree: it names every include against a layer's allow-list by
# file and line and fails, lets every allowed one pass, and passes a tree without any.
# Usage: check_includes_test.sh SCRIPT
set -euo pipefail
script=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every kind of layer with allowed and forbidden includes: exactly the forbidden ones are named.
cd "$here/check_includes"
status=0
"$script" src >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "fixture tree: exit status $status, wanted 1"; exit 1; }
diff -u expected.txt "$work/out" || { echo "fixture tree: other lines than expected"; exit 1; }
grep -q 'allow-lists' "$work/err" || { echo "fixture tree: no summary on stderr"; cat "$work/err"; exit 1; }

# A tree whose includes are all allowed passes silently.
mkdir -p "$work/clean/src/common" "$work/clean/src/faces/qt"
printf '#pragma once\n#include <string>\n#include "common/b.h"\n' >"$work/clean/src/common/a.h"
printf '#include <QWidget>\n#include <windows.h>\n' >"$work/clean/src/faces/qt/main.cpp"
printf '#include "app/form.h"\n#include "faces/choice.h"\n' >"$work/clean/src/faces/choice.cpp"
status=0
"$script" "$work/clean/src" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] || { echo "clean tree: status $status"; cat "$work/out"; exit 1; }

# A folder that does not exist is a usage error, not a pass.
status=0
"$script" "$work/missing" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "missing folder: exit status $status, wanted 2"; exit 1; }
echo "check-includes: all cases passed"
