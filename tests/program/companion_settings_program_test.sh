#!/usr/bin/env bash
# The built program end to end: sections 2 to 4 of the report from the companion product's
# settings files, and without them.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy: the program's libraries may write below its configuration folder (a sound daemon's
# runtime link), and the source tree is never written.
cp -R "$2" "$dir/fixtures"
fixtures=$dir/fixtures
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST

# Sections 2 to 4 of a report: from the line after the header to the next section's banner.
companion_sections() {
  sed -n '/^\*\*\*\*\* Quellar II Settings/,$p' "$1" |
    sed '/^\*\*\*\*\* \(Sound Card Mixer\|Computer Profile\)/,$d'
}

run_report() {  # configuration root, output folder
  mkdir -p "$2"
  XDG_CONFIG_HOME=$1 "$program" --report --name Jane --problem Crashes --output-dir "$2"
}

check() {  # name, report, expected bytes (printf format)
  printf "$3" > "$dir/expected"
  companion_sections "$2" > "$dir/actual"
  cmp "$dir/actual" "$dir/expected" || {
    echo "$1: sections 2 to 4 differ"; diff <(cat -A "$dir/actual") <(cat -A "$dir/expected"); exit 1; }
}

report=$(run_report "$fixtures" "$dir/with")
check "with settings" "$report" '***** Quellar II Settings ******\r
\r
\r
Version\t2.0.3\r
SoundCardName\tSB Live! Wave Device\r
RecordPath\tC:\\Quellar\\Takes\r
soundcardname\tNot a sound card setting\r
Comment\tfirst\\x09second\r
\r
\r
***** Quellar II Sound Card Settings ******\r
\r
\r
SampleRate\t44100\r
Channels\t2\r
Notes\tline one\\x0D\\x0Aline two\r
\r
\r
***** Quellar 1.x Settings ******\r
\r
\r
Treg\tQL1-4471-2209\r
Skin\tClassic\r
LastFile\tC:\\My Documents\\song.qlr\r
\r
\r
'

mkdir "$dir/empty-config"
report=$(run_report "$dir/empty-config" "$dir/without")
check "without settings" "$report" '***** Quellar II Settings ******\r
\r
\r
\r
\r
***** Quellar 1.x Settings ******\r
\r
\r
Not present.\r
\r
\r
'
echo "companion settings program: ok"
