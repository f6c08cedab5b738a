#!/usr/bin/env bash
# The manual page and --help name the same options, and the manual page's synopsis shows every
# way --help gives to run the program: the two cannot drift apart.
# Usage: manual_page_program_test.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1
page=$2
# --name and --output-dir as --help writes them; the page writes \-\-name, \-\-output\-dir.
from_help=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
from_page=$(sed 's/\\-/-/g' "$page" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
failures=0
missing=$(comm -23 <(echo "$from_help") <(echo "$from_page"))
extra=$(comm -13 <(echo "$from_help") <(echo "$from_page"))
if [ -n "$missing" ]; then
  echo "the manual page lacks what --help names:" $missing
  failures=1
fi
if [ -n "$extra" ]; then
  echo "the manual page names what --help does not:" $extra
  failures=1
fi
# Every value --format takes, in both.
for value in $("$program" --help | grep -oE -- '--format [a-z|]+' | sed 's/--format //' | tr '|' '\n' | sort -u); do
  sed 's/\\-/-/g' "$page" | grep -qw -- "$value" || { echo "the manual page lacks --format $value"; failures=1; }
done
# The page's synopsis: one line for each way of running the program that --help shows.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page" | sed 's/\\-/-/g')
for mode in --report --read --help --version; do
  grep -qF -- "$mode" <<<"$synopsis" || { echo "the synopsis lacks $mode"; failures=1; }
done
# groff reads the page without a warning.
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$page" 2>&1 || true)
  [ -z "$warnings" ] || { echo "groff: $warnings"; failures=1; }
fi
[ "$failures" -eq 0 ] || exit 1
echo "manual page: ok"
