#!/usr/bin/env bash
# Text that the ANSI code page lacks, end to end under Wine, in a Wine prefix of the test's own
# (the user's locale and the volume labels belong to a prefix, which the other tests share):
# - a Turkish user (LANG=tr_TR.UTF-8): the report's Computer Profile names the currency "₺", and
#   the report is UTF-8 with a byte-order mark, since no ANSI code page holds that sign;
# - drive C: labelled "Système Ω" (Wine reads a drive's label from .windows-label in its root):
#   the drive service names it with every character (it was "Système O" through the ANSI call).
# Usage: wide_text_program_win32_test.sh PROGRAM.exe TESTS.exe EMULATOR ARCH PREFIX
set -euo pipefail
program=$1 tests=$2
shift 2
emulator=("$@")
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=/usr/lib/wine/wineserver32
dir=$(mktemp -d)
export PROFILER_WINEPREFIX="$dir/prefix"
cleanup() {
  WINEPREFIX="$PROFILER_WINEPREFIX" timeout 20 "$server" -k 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "wide text under Wine: $*"; exit 1; }
windir="Z:${dir//\//\\}"
source "$(dirname "$0")/../support/refused_port.sh"
export PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)

# The prefix, and a Turkish UTF-8 locale for the C library Wine runs on (it takes the user's
# locale from LANG); neither touches the machine's own.
PROFILER_WINE_TIMEOUT=180 "${emulator[@]}" wineboot -i </dev/null >/dev/null 2>&1 ||
  fail "the Wine prefix was not made"
WINEPREFIX="$PROFILER_WINEPREFIX" timeout 60 "$server" -w || true
printf 'Syst\xc3\xa8me \xce\xa9' >"$PROFILER_WINEPREFIX/drive_c/.windows-label"
mkdir -p "$dir/locales"
localedef -i tr_TR -f UTF-8 "$dir/locales/tr_TR.UTF-8" 2>/dev/null ||
  [ -d "$dir/locales/tr_TR.UTF-8" ] || fail "localedef made no tr_TR.UTF-8"

mkdir -p "$dir/out"
LOCPATH="$dir/locales" LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 "${emulator[@]}" "$program" --report \
  --name Jane --problem P --output-dir "$windir\\out" >/dev/null 2>"$dir/messages" ||
  fail "the Turkish run failed: $(cat "$dir/messages")"
report=$(ls "$dir"/out/*_Trouble.txt)
[ "$(head -c 3 "$report" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] ||
  fail "the report has no byte-order mark"
line() { grep -a "^$1 " "$report" | tr -d '\r'; }
[ "$(line Currency)" = "Currency                  = ₺" ] || fail "currency: '$(line Currency)'"
[ "$(line Country)" = "Country                   = Turkey" ] || fail "country: '$(line Country)'"
grep -a -q "= Şubat" "$report" || fail "February's name is not Şubat"

LANG=C.UTF-8 PROFILER_TEST_LABEL_OF_C="Système Ω" "${emulator[@]}" "$tests" \
  --gtest_filter='Win32DriveInfo.*' >"$dir/drives" 2>&1 || fail "$(cat "$dir/drives")"
grep -q "PASSED.*2 tests" "$dir/drives" || fail "the drive tests did not run: $(cat "$dir/drives")"
echo "wide text under Wine: the Turkish report keeps ₺ (UTF-8 with a BOM), C: is 'Système Ω'"
