#!/usr/bin/env bash
# scripts/ctest-checked on a small ctest project: under CI=true a test skipped by exit status 77,
# by a skip message or left disabled fails the run unless the list allows it in this run; outside
# CI it is named and the run passes; a failing test keeps ctest's status.
# Usage: ctest_checked_test.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(skips LANGUAGES NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME exits_77 COMMAND sh -c "exit 77")
set_tests_properties(exits_77 PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME says_skipped COMMAND echo "[  SKIPPED ] says_skipped")
set_tests_properties(says_skipped PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME left_disabled COMMAND true)
set_tests_properties(left_disabled PROPERTIES DISABLED TRUE)
add_test(NAME fails COMMAND false)
CMAKE
cmake -S "$work/project" -B "$work/build" >/dev/null

# run EXPECTED_STATUS LIST CI [ctest arguments...]: the script's status and what it printed.
run() {
  local want=$1 list=$2 ci=$3 status=0
  shift 3
  CI=$ci PROFILER_ALLOWED_SKIPS=$list "$script" linux --test-dir "$work/build" "$@" \
    >"$work/out" 2>&1 || status=$?
  if [ "$status" != "$want" ]; then
    echo "CI=$ci, list $(basename "$list"), $*: exit status $status, wanted $want"
    cat "$work/out"
    exit 1
  fi
}
expect() { grep -q -- "$1" "$work/out" || { echo "not said: $1"; cat "$work/out"; exit 1; }; }
refuse() { ! grep -q -- "$1" "$work/out" || { echo "said: $1"; cat "$work/out"; exit 1; }; }

printf '# nothing may skip\n' >"$work/none.txt"
cat >"$work/all.txt" <<'LIST'
exits_77 | linux asan | needs what this machine lacks
says_skipped | linux | skips itself
left_disabled | linux | kept for a later day
LIST
printf 'exits_77 | windows | only there\nsays_skipped | windows | only there\nleft_disabled | tsan | only there\n' \
  >"$work/elsewhere.txt"
printf 'exits_77 | linux\n' >"$work/malformed.txt"

skipping=(-E '^fails$')
run 1 "$work/none.txt" true "${skipping[@]}"
for name in exits_77 says_skipped left_disabled; do expect "$name did not run"; done
expect "fails the run"
run 0 "$work/all.txt" true "${skipping[@]}"
expect "skipped as allowed: exits_77 (needs what this machine lacks)"
refuse "ctest-checked: [a-z_0-9]* did not run"
run 1 "$work/elsewhere.txt" true "${skipping[@]}"
for name in exits_77 says_skipped left_disabled; do expect "$name did not run"; done
run 0 "$work/none.txt" false "${skipping[@]}"
expect "would fail the run under CI=true"
run 0 "$work/none.txt" true -R '^passes$'
refuse "ctest-checked: [a-z_0-9]* did not run"
run 8 "$work/all.txt" true
run 1 "$work/malformed.txt" true "${skipping[@]}"
expect "not 'test | runs | reason'"
echo "ctest-checked: all cases hold"
