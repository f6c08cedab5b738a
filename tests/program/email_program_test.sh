#!/usr/bin/env bash
# --email end to end: the built program hands the written report to a stand-in xdg-email (which
# records its arguments), and without a mail program names the path and opens its folder through a
# stand-in xdg-open.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST
export PROFILER_SUPPORT_EMAIL=help@quellar.example
fail() { echo "email program: $*" >&2; exit 1; }

# The stand-ins write each argument followed by a NUL; xdg-email ends with $MAIL_EXIT.
mkdir -p "$dir/bin" "$dir/opener-only" "$dir/out folder"
cat >"$dir/bin/xdg-email" <<'STANDIN'
#!/bin/sh
printf '%s\0' "$@" > "$MAIL_LOG"
exit "${MAIL_EXIT:-0}"
STANDIN
cat >"$dir/bin/xdg-open" <<'STANDIN'
#!/bin/sh
printf '%s\0' "$@" > "$OPEN_LOG.part" && /bin/mv "$OPEN_LOG.part" "$OPEN_LOG"
STANDIN
cp "$dir/bin/xdg-open" "$dir/opener-only/"
chmod +x "$dir/bin/"* "$dir/opener-only/"*
export MAIL_LOG="$dir/mail.argv" OPEN_LOG="$dir/open.argv"
system_path=$PATH

# Argument N (1-based) of a recorded call.
arg() {
  local -a recorded
  mapfile -d '' recorded <"$1"
  printf '%s' "${recorded[$(($2 - 1))]}"
}
count() { tr -cd '\0' <"$1" | wc -c; }
# The opener is started in the background: wait for it, with a bound.
await() { for _ in $(seq 1 200); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }

# 1. A mail program takes it: exit 0, the exact arguments.
name='Jane "Q" $(touch pwned) -x Ünïcode'
set +e
path=$(cd "$dir" && PATH="$dir/bin:$system_path" "$program" --report --name "$name" \
  --problem $'Crashes at start\nsecond line' --output-dir "$dir/out folder" --email 2>"$dir/err")
code=$?
set -e
[ "$code" -eq 0 ] || fail "exit $code: $(cat "$dir/err")"
[ -f "$path" ] || fail "no report at '$path'"
[ "$(count "$MAIL_LOG")" -eq 8 ] || fail "not 8 arguments: $(tr '\0' '|' <"$MAIL_LOG")"
[ "$(arg "$MAIL_LOG" 1)" = --utf8 ] && [ "$(arg "$MAIL_LOG" 2)" = --subject ] &&
  [ "$(arg "$MAIL_LOG" 4)" = --body ] && [ "$(arg "$MAIL_LOG" 6)" = --attach ] ||
  fail "options: $(tr '\0' '|' <"$MAIL_LOG")"
subject=$(arg "$MAIL_LOG" 3)
case "$subject" in
  "Computer Profiler for Troubleshooting: problem report from $name, "20[0-9][0-9]-[01][0-9]-[0-3][0-9]) ;;
  *) fail "subject: $subject" ;;
esac
[ "$(arg "$MAIL_LOG" 7)" = "$path" ] || fail "attachment: $(arg "$MAIL_LOG" 7), report: $path"
[ "$(arg "$MAIL_LOG" 8)" = help@quellar.example ] || fail "to: $(arg "$MAIL_LOG" 8)"
grep -qF "Problem: Crashes at start" <<<"$(arg "$MAIL_LOG" 5)" || fail "no problem line"
[ ! -e "$dir/pwned" ] && [ ! -e pwned ] || fail "a shell ran the name"
grep -q "handed to your e-mail program" "$dir/err" || fail "no success line: $(cat "$dir/err")"
[ ! -e "$OPEN_LOG" ] || fail "the folder was opened although the mail program took the report"

# 2. No mail program (xdg-email exit 3), and 3. no xdg-email at all: exit 3, the path named on
# standard error, the folder opened.
for run in "exit 3" "missing"; do
  rm -f "$MAIL_LOG" "$OPEN_LOG"
  if [ "$run" = "exit 3" ]; then run_path="$dir/bin"; else run_path="$dir/opener-only"; fi
  set +e
  path=$(PATH="$run_path" MAIL_EXIT=3 "$program" --report --name Jane --problem Crashes \
    --output-dir "$dir/out folder" --email 2>"$dir/err")
  code=$?
  set -e
  [ "$code" -eq 3 ] || fail "$run: exit $code: $(cat "$dir/err")"
  [ -f "$path" ] || fail "$run: no report"
  grep -qF "$path" "$dir/err" || fail "$run: the path is not named: $(cat "$dir/err")"
  grep -q "The report was written" "$dir/err" || fail "$run: $(cat "$dir/err")"
  if [ "$run" = missing ]; then grep -q "not installed" "$dir/err" || fail "$(cat "$dir/err")"; fi
  await "$OPEN_LOG" || fail "$run: the folder was not opened"
  [ "$(tr -d '\0' <"$OPEN_LOG")" = "$dir/out folder" ] || fail "$run: opened $(cat "$OPEN_LOG")"
done

# 4. A support address that would read as an option never reaches xdg-email.
rm -f "$MAIL_LOG" "$OPEN_LOG"
set +e
PATH="$dir/bin:$system_path" PROFILER_SUPPORT_EMAIL=--help "$program" --report --name Jane \
  --problem Crashes --output-dir "$dir/out folder" --email >/dev/null 2>"$dir/err"
code=$?
set -e
[ "$code" -eq 3 ] || fail "option address: exit $code"
[ ! -e "$MAIL_LOG" ] || fail "xdg-email was run with the address --help"
grep -q PROFILER_SUPPORT_EMAIL "$dir/err" || fail "$(cat "$dir/err")"
await "$OPEN_LOG" || fail "option address: the folder was not opened"
echo "email program: ok"
