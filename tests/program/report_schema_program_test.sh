#!/usr/bin/env bash
# JSON format 2 against its schema: a corpus mixed as the field sends it (generated samples of
# every form, real reports of this machine in three locales, one with personal details hidden,
# and a captured Windows report in its ANSI code page) goes through --read; every line is checked
# against docs/report-json.schema.json by a real validator (python3-jsonschema), and each member
# has one JSON type across the whole corpus (null aside).
# Usage: report_schema_program_test.sh PROGRAM SAMPLE_REPORTS SCHEMA WINDOWS_REPORT
set -euo pipefail
program=$1
generator=$2
schema=$3
windows_report=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
source "$(dirname "$0")/../support/refused_port.sh"
PROFILER_PUBLIC_IP_HOST=127.0.0.1:$(refused_port)
export PROFILER_PUBLIC_IP_HOST
fail() { echo "report schema: $*"; exit 1; }
python3 -c 'import jsonschema' 2>/dev/null || fail "python3-jsonschema is missing (scripts/packages.txt)"

corpus=$dir/corpus
mkdir "$corpus"
"$generator" 300 "$corpus" >/dev/null || fail "the generator failed"
# Real reports of this machine: each locale's separators in its memory figures.
n=0
for locale in C en_US.UTF-8 de_DE.UTF-8; do
  n=$((n + 1))
  out=$dir/real$n
  mkdir "$out"
  LC_ALL=$locale LANG=$locale timeout 60 "$program" --report --name "Tester $n" --problem Crashes \
    --output-dir "$out" >/dev/null 2>&1 || fail "the report in $locale was not written"
  for report in "$out"/*_Trouble.txt; do cp "$report" "$corpus/real_${n}_$(basename "$report")"; done
done
out=$dir/private
mkdir "$out"
timeout 60 "$program" --report --private --name "Tester" --problem Crashes --output-dir "$out" \
  >/dev/null 2>&1 || fail "the private report was not written"
cp "$out"/*_Trouble.txt "$corpus/real_private_Trouble.txt"
cp "$windows_report" "$corpus/windows_xp_Trouble.txt"

timeout 300 "$program" --read "$corpus" --format jsonl >"$dir/corpus.jsonl" 2>"$dir/err" ||
  fail "--read failed: $(head -5 "$dir/err")"

python3 - "$schema" "$dir/corpus.jsonl" <<'PY' || fail "the corpus does not match the schema"
import collections, json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
lines = open(sys.argv[2]).read().splitlines()
assert len(lines) == 305, len(lines)
errors = []
types = collections.defaultdict(lambda: collections.defaultdict(list))
def walk(path, value, file):
    kind = "null" if value is None else type(value).__name__
    types[path][kind].append(file)
    if isinstance(value, dict):
        for key, member in value.items():
            walk(path + "/" + key, member, file)
    elif isinstance(value, list):
        for member in value:
            walk(path + "/[]", member, file)
kinds = collections.Counter()
for line in lines:
    doc = json.loads(line)
    for error in validator.iter_errors(doc):
        errors.append(f"{doc['File']}: {'/'.join(map(str, error.path))}: {error.message}")
    walk("", doc, doc["File"])
    head = doc["Veldmark Problem Report"]
    kinds["hidden" if "Hidden" in head else "plain"] += 1
    kinds["format %d" % doc["Report Format"]] += 1
    kinds["with BIOS" if doc["BIOS"] else "no BIOS"] += 1
assert not errors, "\n".join(errors[:20])
mixed = [f"{path}: " + ", ".join(f"{kind} in {files[0]}" for kind, files in seen.items())
         for path, seen in types.items() if len(set(seen) - {"null"}) > 1]
assert not mixed, "\n".join(mixed[:20])
# The corpus holds what it should: both formats, hidden and plain reports, BIOS sections, and
# the members that earlier took several types, each with a value somewhere.
assert kinds["format 1"] >= 1 and kinds["format 2"] >= 300 and kinds["hidden"] >= 2, kinds
assert kinds["with BIOS"] >= 2, kinds
for path in ["/System Info/Number of Processors", "/BIOS/Serial Number",
             "/Computer Profile/Number Fractional Digits", "/Computer Profile/Digit Grouping",
             "/System Info/Number of Running Programs", "/System Info/Total Paging File Size Bytes",
             "/Computer Profile/Computer Up-Time", "/BIOS/Release Date", "/Machine Key"]:
    assert set(types[path]) - {"null"}, (path, dict(types[path]))
PY
