#!/usr/bin/env bash
# Support at scale, end to end: 2,000 generated reports with damaged, truncated, binary, empty and
# far too large files among them go through --read FOLDER --format jsonl into a real SQLite
# database (the sqlite3 program); the bad files are named on standard error and left out, every
# good one is a row, and the queries of docs/support-at-scale.md give the generator's counts.
# Usage: support_at_scale_program_test.sh PROGRAM SAMPLE_REPORTS
set -euo pipefail
program=$1
generator=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "support at scale: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 program is missing (scripts/packages.txt)"

reports=$dir/reports
mkdir "$reports"
"$generator" 2000 "$reports" >/dev/null || fail "the generator failed"
good=$(find "$reports" -name '*_Trouble.txt' | wc -l)
[ "$good" -eq 2000 ] || fail "the generator wrote $good reports"

# The bad files, named as reports are. A good report is copied to make most of them.
sample=$(find "$reports" -name '*_00007_Trouble.txt')
bad=()
{ printf 'Fwd: my report\r\n\r\n'; cat "$sample"; } >"$reports/000000_damaged_Trouble.txt"
bad+=(000000_damaged_Trouble.txt)
# Cut in the middle of a line: the rest of the report is missing.
truncated=$reports/zz_truncated_Trouble.txt
head -c $(($(stat -c %s "$sample") / 2)) "$sample" >"$truncated"
[ -n "$(tail -c 1 "$truncated" | tr -d '\n')" ] || printf 'x' >>"$truncated"
bad+=(zz_truncated_Trouble.txt)
# A line of the System Info section lost its TAB on the way.
sed 's/^Total RAM:\t/Total RAM /' "$sample" >"$reports/zz_damaged_line_Trouble.txt"
cmp -s "$sample" "$reports/zz_damaged_line_Trouble.txt" && fail "no damaged line made"
bad+=(zz_damaged_line_Trouble.txt)
{ head -c 100 "$sample"; head -c 4096 /dev/urandom; printf '\0'; } >"$reports/mm_binary_Trouble.txt"
bad+=(mm_binary_Trouble.txt)
: >"$reports/mm_empty_Trouble.txt"
bad+=(mm_empty_Trouble.txt)
truncate -s 40M "$reports/mm_huge_Trouble.txt"
bad+=(mm_huge_Trouble.txt)
# Not reports by their names: never read.
printf 'notes\n' >"$reports/readme.txt"
cp "$sample" "$reports/copy_Trouble.txt.bak"

status=0
timeout 300 "$program" --read "$reports" --format jsonl >"$dir/reports.jsonl" 2>"$dir/err" ||
  status=$?
[ "$status" -eq 1 ] || fail "exit status $status with bad files among the reports, wanted 1"
for name in "${bad[@]}"; do
  grep -q "^computer-profiler: skipped $reports/$name: " "$dir/err" ||
    fail "$name is not named as skipped: $(head -c 3000 "$dir/err")"
done
skipped=$(grep -c '^computer-profiler: skipped ' "$dir/err")
[ "$skipped" -eq ${#bad[@]} ] || fail "$skipped files named as skipped: $(head -c 3000 "$dir/err")"
grep -q 'readme.txt\|\.bak' "$dir/err" && fail "a file that is no report by its name was read"
lines=$(wc -l <"$dir/reports.jsonl")
[ "$lines" -eq "$good" ] || fail "$lines lines for $good good reports"

# Into SQLite: one row a line, each row a valid JSON document (the CHECK refuses any other).
db=$dir/reports.db
sqlite3 "$db" <<EOF || fail "the JSON Lines did not load into SQLite"
CREATE TABLE reports (doc TEXT NOT NULL CHECK (json_valid(doc)));
.mode ascii
.separator "\037" "\n"
.import $dir/reports.jsonl reports
EOF
query() { sqlite3 -bail -json "$db" "$1"; }
rows=$(sqlite3 "$db" 'SELECT count(*) FROM reports')
[ "$rows" -eq "$good" ] || fail "$rows rows in the database for $good good reports"
files=$(sqlite3 "$db" "SELECT count(DISTINCT json_extract(doc, '$.File')) FROM reports
                       WHERE json_extract(doc, '$.File') LIKE '%\_Trouble.txt' ESCAPE '\\'")
[ "$files" -eq "$good" ] || fail "$files distinct report files in the database"

# The five queries of docs/support-at-scale.md.
query "SELECT json_extract(doc, '$.\"Quellar II Settings\".SoundCardName') AS card,
              count(*) AS reports
       FROM reports WHERE card IS NOT NULL GROUP BY card ORDER BY reports DESC, card" \
  >"$dir/cards.json"
query "SELECT count(*) AS reports FROM reports
       WHERE json_extract(doc, '$.\"Sound Card Mixer Settings\".Destinations[0].Muted') = 1" \
  >"$dir/muted.json"
query "SELECT json_extract(doc, '$.\"System Info\".\"Operating System\"') AS os,
              count(*) AS reports,
              sum(json_extract(doc, '$.\"Veldmark Problem Report\".Description') LIKE '%crash%')
                AS crashes
       FROM reports GROUP BY os ORDER BY reports DESC, os" >"$dir/systems.json"
query "SELECT p.value AS program, count(DISTINCT r.rowid) AS reports
       FROM reports AS r, json_each(r.doc, '$.\"Running Processes\".Processes') AS p
       WHERE json_extract(r.doc, '$.\"Veldmark Problem Report\".Description') LIKE '%crash%'
       GROUP BY program ORDER BY reports DESC, program" >"$dir/programs.json"
query "SELECT count(*) AS reports FROM reports
       WHERE json_extract(doc, '$.\"Veldmark Problem Report\".Description') LIKE '%crash%'" \
  >"$dir/crashes.json"
query "SELECT json_extract(f.value, '$.Rule') AS rule, json_extract(f.value, '$.Level') AS level,
              count(*) AS findings, count(DISTINCT r.rowid) AS reports
       FROM reports AS r, json_each(r.doc, '$.Findings') AS f
       GROUP BY rule, level ORDER BY findings DESC, rule" >"$dir/findings.json"

python3 - "$reports/sample-counts.json" "$dir" <<'PY' || fail "a query differs from the generator's counts"
import json, sys
counts = json.load(open(sys.argv[1]))
d = sys.argv[2]
def rows(name):
    return json.load(open(f"{d}/{name}.json"))
def table(name, key):
    return {row[key]: row["reports"] for row in rows(name)}
problems = []
def check(what, got, want):
    if got != want:
        problems.append(f"{what}: the database says {got}, the generator {want}")
check("reports per Quellar II sound card", table("cards", "card"), counts["Quellar II Sound Card"])
check("reports with a muted master", rows("muted")[0]["reports"], counts["Muted Master"])
check("reports by operating system", table("systems", "os"), counts["Operating System"])
check("crash reports by operating system",
      {row["os"]: row["crashes"] for row in rows("systems")},
      counts["Crash Reports By Operating System"])
check("reports that mention a crash", rows("crashes")[0]["reports"], counts["Crash Reports"])
check("programs in crash reports", table("programs", "program"),
      counts["Programs In Crash Reports"])
check("findings by rule", {row["rule"]: row["findings"] for row in rows("findings")},
      counts["Findings By Rule"])
check("reports by finding rule", table("findings", "rule"), counts["Reports By Finding Rule"])
# The counts must say something: a generator that wrote one kind only would prove little.
for key in ("Quellar II Sound Card", "Operating System", "Programs In Crash Reports", "Forms",
            "Findings By Rule"):
    if len(counts[key]) < 3:
        problems.append(f"{key}: only {counts[key]}")
for key in ("Muted Master", "Crash Reports"):
    if not 0 < counts[key] < counts["Reports"]:
        problems.append(f"{key}: {counts[key]} of {counts['Reports']}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
PY

# The Windows program's reports (Windows-1252, CR LF) and LF-only ones are among the rows, their
# typed names read as the same characters as in the UTF-8 ones.
names=$(sqlite3 "$db" "SELECT count(*) FROM reports
                       WHERE json_extract(doc, '$.\"Veldmark Problem Report\".Name') = 'Zoë Müller'
                         AND json_extract(doc, '$.File') LIKE '%1\\_Trouble.txt' ESCAPE '\\'")
[ "$names" -gt 0 ] || fail "no Windows-1252 report of Zoë Müller reads as UTF-8 in the database"

# A reader that goes away early ends the run at once (no hang, no signal) and is no failure of
# its own: the status is that of the reports read until then (the damaged one, first by name,
# was left out), and standard error says nothing of the output.
set +e
timeout 60 "$program" --read "$reports" --format jsonl 2>"$dir/err" | head -n 3 >/dev/null
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 1 ] || fail "a reader that stops early: status $status"
grep -q "skipped .*000000_damaged_Trouble.txt" "$dir/err" ||
  fail "a reader that stops early: the damaged report is not named: $(head -c 2000 "$dir/err")"
! grep -q "standard output" "$dir/err" ||
  fail "a reader that stops early is taken for a failure: $(head -c 2000 "$dir/err")"
echo "support at scale program: ok"
