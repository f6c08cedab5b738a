#!/usr/bin/env bash
# Where computer-profiler finds the window program it hands over to: beside itself (the build
# folder) first, then ../libexec/computer-profiler/ (the installed layout). Stand-in window
# programs say which one ran.
# Usage: window_lookup_program_test.sh PROGRAM
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy, not a link: the program finds its folder through /proc/self/exe, which resolves links.
mkdir -p "$dir/bin" "$dir/libexec/computer-profiler"
cp "$program" "$dir/bin/computer-profiler"
beside="$dir/bin/computer-profiler-window"
installed="$dir/libexec/computer-profiler/computer-profiler-window"

stand_in() {  # stand_in PATH WORD: a window program that prints WORD
  printf '#!/bin/sh\necho %s\n' "$2" >"$1"
  chmod +x "$1"
}

failures=0
# case name | stand-ins present | expected exit | expected output (stdout, or a part of stderr)
while IFS='|' read -r name present code expected; do
  rm -f "$beside" "$installed"
  case $present in
    *beside*) stand_in "$beside" beside ;;
  esac
  case $present in
    *installed*) stand_in "$installed" installed ;;
  esac
  case $present in
    *unrunnable*) printf 'not a program\n' >"$beside" && chmod -x "$beside" ;;
  esac
  set +e
  out=$(env -u WAYLAND_DISPLAY DISPLAY=:99 QT_QPA_PLATFORM=offscreen "$dir/bin/computer-profiler" \
    2>"$dir/err")
  got=$?
  set -e
  err=$(cat "$dir/err")
  if [ "$got" -ne "$code" ] || { [ "$out" != "$expected" ] && ! grep -qF -- "$expected" <<<"$err"; }; then
    echo "$name: exit $got, stdout '$out', stderr '$err'; expected exit $code with '$expected'"
    failures=$((failures + 1))
  fi
done <<'EOF'
build folder|beside|0|beside
installed layout|installed|0|installed
build folder first|beside installed|0|beside
neither|none|1|cannot start
unrunnable beside is not skipped|unrunnable installed|1|Permission denied
EOF

# An X display nothing answers on is said, with what to do instead, before the window program
# (Qt would abort there); the exit status is that of no display at all. The window program
# started by hand, without the launcher, says it too.
stand_in "$beside" beside
window_program=$(dirname "$program")/computer-profiler-window
for number in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
done
for started in "$dir/bin/computer-profiler" "$window_program"; do
  for platform in "" xcb; do
    set +e
    out=$(env -u WAYLAND_DISPLAY DISPLAY=":$number" QT_QPA_PLATFORM="$platform" \
      timeout 20 "$started" 2>"$dir/err")
    got=$?
    set -e
    if [ "$got" -ne 2 ] || [ -n "$out" ] ||
      ! grep -qF "the display :$number cannot be opened" "$dir/err" ||
      ! grep -qF "computer-profiler --report" "$dir/err"; then
      echo "unreachable display ($(basename "$started"), platform '$platform'): exit $got," \
        "stdout '$out', stderr '$(cat "$dir/err")'"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "window lookup: ok"
