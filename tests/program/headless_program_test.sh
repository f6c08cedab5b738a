#!/usr/bin/env bash
# The built program end to end: the worked example's first lines, byte for byte.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The user's own stored settings must not change what this test expects.
export XDG_CONFIG_HOME="$dir/config"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

# The date is taken before and after the run: a run across midnight names either day.
before=$(date +%y%m%d)
path=$("$program" --report --name "Jane Q Doe" --problem Crashes --triggers Start --output-dir "$dir")
after=$(date +%y%m%d)
expected="$dir/${before}_Jane_Q_Doe_Trouble.txt"
[ "$path" = "$expected" ] || [ "$path" = "$dir/${after}_Jane_Q_Doe_Trouble.txt" ] ||
  { echo "printed '$path', expected '$expected'"; exit 1; }
printf '***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\nDescription:\tCrashes\r\nTriggers:\tStart\r\n\r\n\r\n***** Quellar II Settings ******\r\n\r\n\r\n' > "$dir/expected"
head -c "$(stat -c %s "$dir/expected")" "$path" | cmp - "$dir/expected"

# Wrong usage exits 2, a folder that cannot hold the report exits 1 and names the reason.
set +e
"$program" --report --name x </dev/null >/dev/null 2>&1; [ $? -eq 2 ] || { echo "usage: not 2"; exit 1; }
err=$("$program" --report --name x --problem y --output-dir "$dir/missing" 2>&1 >/dev/null); code=$?
set -e
[ "$code" -eq 1 ] || { echo "missing folder: exit $code"; exit 1; }
grep -q "No such file or directory" <<<"$err" || { echo "no reason in: $err"; exit 1; }
[ ! -e "$dir/missing" ]

# --version names the program and the version the project declares.
[ "$("$program" --version)" = "computer-profiler 1.0.2" ] || { echo "--version: $("$program" --version)"; exit 1; }

# Without a display and without --report it points to --report.
set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1); code=$?
set -e
[ "$code" -eq 2 ] && grep -q -- "--report" <<<"$err" || { echo "no-display: $code $err"; exit 1; }
echo "headless program: ok"
