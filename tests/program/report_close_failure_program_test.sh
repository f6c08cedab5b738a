#!/usr/bin/env bash
# A report whose file cannot be closed (close() says EIO, as a network file system may when the
# data could not be stored): the run says so and fails, the earlier report at the name stays as
# it was, and no temporary file is left in the folder.
# Usage: report_close_failure_program_test.sh PROGRAM FAILING_CLOSE_LIBRARY
set -uo pipefail
program=$1
library=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
# Local noon in a zone of our own: the report's date cannot change while the test runs.
utc_hour=$(date -u +%H)
export TZ="ZZZ$((10#$utc_hour - 12))"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port) || exit 1
export PROFILER_PUBLIC_IP_HOST
# AddressSanitizer wants its runtime first among the libraries; the stand-in is no sanitizer's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

name="$(date +%y%m%d)_Jane_Trouble.txt"
folder="$dir/reports"
mkdir "$folder"

# The stand-in fails only there: a run into another folder is written as usual.
PROFILER_TEST_FAILING_CLOSE="$folder" timeout 60 env LD_PRELOAD="$library" "$program" --report \
  --name Jane --problem "Elsewhere" --output-dir "$dir" >/dev/null 2>"$dir/stderr"
code=$?
[ "$code" = 0 ] || fail "a run into another folder: exit $code: $(cat "$dir/stderr")"
[ -s "$dir/$name" ] || fail "a run into another folder wrote no report"

echo "an earlier report" >"$folder/$name"
PROFILER_TEST_FAILING_CLOSE="$folder" timeout 60 env LD_PRELOAD="$library" "$program" --report \
  --name Jane --problem "Lost" --output-dir "$folder" >"$dir/stdout" 2>"$dir/stderr"
code=$?
[ "$code" = 1 ] || fail "a failed close: exit $code, wanted 1"
[ "$(cat "$folder/$name")" = "an earlier report" ] || fail "the earlier report was replaced"
left=$(ls -A "$folder")
[ "$left" = "$name" ] || fail "the folder holds more than the earlier report: $left"
grep -q "Input/output error" "$dir/stderr" || fail "the failure is not named: $(cat "$dir/stderr")"
[ ! -s "$dir/stdout" ] || fail "a path was printed for a report not written: $(cat "$dir/stdout")"

[ "$failures" = 0 ] && echo "report_close_failure: all cases hold"
[ "$failures" = 0 ]
