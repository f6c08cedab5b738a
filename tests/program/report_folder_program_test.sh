#!/usr/bin/env bash
# Where an installed program's report goes, on a real run as a throwaway account: the program's
# own folder is not writable, so the report goes to the XDG documents folder when the account has
# one, and to the home folder when it has none.
# Usage: report_folder_program_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
source "$(dirname "$0")/../support/throwaway_account.sh"
account="zqdocs$((RANDOM % 90000 + 10000))"
dir=$(mktemp -d /tmp/report-folder.XXXXXX)
chmod 755 "$dir"
home="$dir/home"
cleanup() {
  remove_throwaway_account "$account"
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "report folder: $*"; exit 1; }
status=0
throwaway_account "$account" "$home" || status=$?
[ "$status" = 0 ] || exit "$status"
mkdir -p "$dir/installed"
# The installed program: in a folder only root may write.
cp "$program" "$dir/installed/computer-profiler"

run() {
  as_account "$account" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 PROFILER_PUBLIC_IP_HOST=127.0.0.1:9 \
    "$dir/installed/computer-profiler" --report --name Jane --problem Crashes 2>/dev/null
}

# No user-dirs.dirs: the home folder.
path=$(run) || fail "the run without a documents folder failed"
[ "$(dirname "$path")" = "$home" ] || fail "without a documents folder it went to $path"
[ -s "$path" ] || fail "nothing at $path"

# A documents folder named in user-dirs.dirs: there.
mkdir -p "$home/.config" "$home/Papers"
printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$home/.config/user-dirs.dirs"
chown -R "$account:" "$home"
path=$(run) || fail "the run with a documents folder failed"
[ "$(dirname "$path")" = "$home/Papers" ] || fail "with a documents folder it went to $path"
[ -s "$path" ] || fail "nothing at $path"
[ -z "$(ls -A "$dir/installed" | grep -v '^computer-profiler$')" ] ||
  fail "the program's folder was written: $(ls -A "$dir/installed")"
echo "report folder: documents folder, else home folder"
