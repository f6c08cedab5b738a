#!/usr/bin/env bash
# --email end to end: the built program hands the written report through the real xdg-email to a
# stand-in Thunderbird (which records its arguments), says so when that mail program fails, also
# late, and without a mail program names the path and opens its folder through a stand-in
# xdg-open. A stand-in xdg-email gives the answers of a machine without a mail program.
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
mkdir -p "$dir/bin" "$dir/opener-only" "$dir/out folder" "$dir/out \\c, 'folder'"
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

# The opener is started in the background: wait for it, with a bound.
await() { for _ in $(seq 1 200); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }

# The real xdg-email, in a desktop set-up of the test's own where the default mailto: handler is
# a thunderbird.desktop running the stand-in: xdg-email then builds Thunderbird's -compose string.
[ -x /usr/bin/xdg-email ] || fail "xdg-utils is not installed"
mkdir -p "$dir/tb" "$dir/home" "$dir/data/applications" "$dir/system-data" "$dir/system-config" \
  "$dir/runtime" "$XDG_CONFIG_HOME"
cat >"$dir/tb/thunderbird" <<'STANDIN'
#!/bin/sh
printf '%s\0' "$@" > "$TB_LOG.part" && /bin/mv "$TB_LOG.part" "$TB_LOG"
[ -z "$TB_PAUSE" ] || sleep "$TB_PAUSE"
exit "${TB_EXIT:-0}"
STANDIN
chmod +x "$dir/tb/thunderbird"
printf '[Desktop Entry]\nType=Application\nName=Stand-in\nExec=%s %%u\n' "$dir/tb/thunderbird" \
  >"$dir/data/applications/thunderbird.desktop"
printf '[Default Applications]\nx-scheme-handler/mailto=thunderbird.desktop\n' \
  >"$XDG_CONFIG_HOME/mimeapps.list"
export TB_LOG="$dir/tb.argv"
with_thunderbird() {
  env -u MAILER -u BROWSER -u DISPLAY -u WAYLAND_DISPLAY -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u KDE_SESSION_VERSION -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID \
    -u XDG_UTILS_DEBUG_LEVEL HOME="$dir/home" XDG_DATA_HOME="$dir/data" \
    XDG_DATA_DIRS="$dir/system-data" XDG_CONFIG_DIRS="$dir/system-config" \
    XDG_RUNTIME_DIR="$dir/runtime" XDG_CURRENT_DESKTOP=X-Generic \
    PATH="$dir/opener-only:$system_path" "$@"
}
# What the recorded -compose string means to Thunderbird: name=value pairs apart at commas, a value
# quoted right after its '=' up to that quote before a comma or the end, taken as it is, any other
# value percent-decoded; the attachment a comma-separated list of paths or file: URLs. Prints the
# field named by $2, the attachment as one file a line.
compose_field() {
  python3 - "$1" "$2" <<'PY'
import sys, urllib.parse
argv = open(sys.argv[1], "rb").read().split(b"\0")[:-1]
if len(argv) != 2 or argv[0] != b"-compose":
    sys.exit("not called as Thunderbird is: %r" % argv)
text, fields, at = argv[1].decode(), {}, 0
while at < len(text):
    equals, comma = text.find("=", at), text.find(",", at)
    if equals < 0 or 0 <= comma < equals:
        at = len(text) if comma < 0 else comma + 1
        continue
    name, start = text[at:equals], equals + 1
    if text[start:start + 1] in ("'", '"'):
        close = start + 1
        while close < len(text) and not (text[close] == text[start]
                                         and text[close + 1:close + 2] in ("", ",")):
            close += 1
        fields[name], at = text[start + 1:close], close + 2
    else:
        end = text.find(",", start)
        end = len(text) if end < 0 else end
        fields[name], at = urllib.parse.unquote(text[start:end], errors="strict"), end + 1
value = fields.get(sys.argv[2], "")
if sys.argv[2] == "attachment":
    value = "\n".join(urllib.parse.unquote(f[7:]) if f.startswith("file://") else f
                      for f in value.split(","))
sys.stdout.write(value)
PY
}

# 1. A mail program takes it: exit 0; the name, the problem line and the report arrive as they are
# meant, whatever their characters (echo's backslashes, quotes and commas of the -compose syntax,
# the URI's own characters), control characters shown as the report shows them.
name="Eve\\cTRUNC CORP\\carol \"Q\" \$(touch pwned) O'Brien, a&b=%41 -x Ünïcode"
out="$dir/out \\c, 'folder'"
set +e
path=$(cd "$dir" && with_thunderbird "$program" --report --name "$name" \
  --problem $'Crashes\tat start\e[1m\nsecond line' --output-dir "$out" --email 2>"$dir/err")
code=$?
set -e
[ "$code" -eq 0 ] || fail "exit $code: $(cat "$dir/err")"
[ -f "$path" ] || fail "no report at '$path'"
subject=$(compose_field "$TB_LOG" subject) || fail "$(tr '\0' '|' <"$TB_LOG")"
case "$subject" in
  "Computer Profiler for Troubleshooting: problem report from $name, "20[0-9][0-9]-[01][0-9]-[0-3][0-9]) ;;
  *) fail "subject: $subject" ;;
esac
body=$(compose_field "$TB_LOG" body | tr -d '\r') || fail "body: $(tr '\0' '|' <"$TB_LOG")"
grep -qxF 'Problem: Crashes\x09at start\x1B[1m' <<<"$body" || fail "problem line: $body"
grep -qxF "$name" <<<"$body" || fail "no name line: $body"
[ "$(compose_field "$TB_LOG" attachment)" = "$(readlink -f "$path")" ] ||
  fail "attachment: $(compose_field "$TB_LOG" attachment), report: $path"
to=$(compose_field "$TB_LOG" to)
[ "$to" = "help@quellar.example," ] || fail "to: $to"
[ ! -e "$dir/pwned" ] && [ ! -e pwned ] || fail "a shell ran the name"
grep -q "handed to your e-mail program" "$dir/err" || fail "no success line: $(cat "$dir/err")"
[ ! -e "$OPEN_LOG" ] || fail "the folder was opened although the mail program took the report"

# 1a. The PROFILER_TITLE setting names the program in the subject.
rm -f "$TB_LOG"
PROFILER_TITLE="Zorp Helper" with_thunderbird "$program" --report --name Jane --problem Crashes \
  --output-dir "$dir/out folder" --email >/dev/null 2>"$dir/err" || fail "title: $(cat "$dir/err")"
subject=$(compose_field "$TB_LOG" subject) || fail "title: $(tr '\0' '|' <"$TB_LOG")"
case "$subject" in
  "Zorp Helper: problem report from Jane, "20[0-9][0-9]-[01][0-9]-[0-3][0-9]) ;;
  *) fail "title: subject: $subject" ;;
esac

# 1b. The mail program fails after a while, later than the window would wait: exit 3, the failure
# named, the folder opened.
rm -f "$TB_LOG" "$OPEN_LOG"
set +e
path=$(TB_PAUSE=4 TB_EXIT=1 with_thunderbird "$program" --report --name Jane --problem Crashes \
  --output-dir "$dir/out folder" --email 2>"$dir/err")
code=$?
set -e
[ "$code" -eq 3 ] || fail "late failure: exit $code: $(cat "$dir/err")"
[ -e "$TB_LOG" ] || fail "late failure: the stand-in Thunderbird was not run"
grep -q "exit status 4" "$dir/err" || fail "late failure: $(cat "$dir/err")"
grep -qF "$path" "$dir/err" || fail "late failure: the path is not named: $(cat "$dir/err")"
await "$OPEN_LOG" || fail "late failure: the folder was not opened"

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
