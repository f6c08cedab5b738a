#!/usr/bin/env bash
# Support at scale in PostgreSQL: generated reports go through --read FOLDER --format jsonl into a
# private PostgreSQL 15 cluster (initdb and pg_ctl as an account that is not root, data and its
# Unix socket in a temporary folder, no TCP at all), loaded as docs/support-at-scale.md shows;
# every query the document gives is run in both of its dialects, on PostgreSQL and on SQLite, and
# each gives the same rows.
# Usage: support_postgres_program_test.sh PROGRAM SAMPLE_REPORTS DOCUMENT
set -euo pipefail
program=$1
generator=$2
document=$3
fail() { echo "support postgres: $*"; exit 1; }
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || fail "PostgreSQL 15 is missing (scripts/packages.txt: postgresql)"
command -v psql >/dev/null || fail "psql is missing"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing"
dir=$(mktemp -d)
chmod 755 "$dir"
# The server refuses to run as root: as root, it runs as nobody.
as_server() { "$@"; }
[ "$(id -u)" -eq 0 ] && as_server() { runuser -u nobody -- "$@"; }
cluster=$dir/cluster
run=$dir/run
mkdir "$cluster" "$run"
[ "$(id -u)" -eq 0 ] && chown nobody "$cluster" "$run"
stop() {
  as_server "$bin/pg_ctl" -D "$cluster" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT

reports=$dir/reports
mkdir "$reports"
"$generator" 500 "$reports" >/dev/null || fail "the generator failed"
timeout 120 "$program" --read "$reports" --format jsonl >"$dir/reports.jsonl" ||
  fail "--read failed"

as_server "$bin/initdb" -D "$cluster" -A trust -U support -E UTF8 --locale=C --no-sync \
  >"$dir/initdb.log" 2>&1 || fail "initdb: $(tail -5 "$dir/initdb.log")"
as_server "$bin/pg_ctl" -D "$cluster" -w -t 60 -l "$run/server.log" \
  -o "-c listen_addresses='' -k $run -c fsync=off" start >/dev/null ||
  fail "the server did not start: $(tail -5 "$run/server.log")"
pg() { psql -X -q -v ON_ERROR_STOP=1 -h "$run" -U support -d postgres "$@"; }

# The load, as the document shows it (its file name aside).
load=$(python3 - "$document" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
block = re.search(r"## PostgreSQL\n.*?```sh\npsql support <<'EOF'\n(.*?)EOF\n```", text, re.S)
print(block.group(1).replace("'reports.jsonl'", "'@JSONL@'"), end="")
PY
) || fail "the document shows no PostgreSQL load"
pg <<<"${load//@JSONL@/$dir/reports.jsonl}" || fail "the JSON Lines did not load into PostgreSQL"
rows=$(pg -At -c 'SELECT count(*) FROM reports')
[ "$rows" -eq 500 ] || fail "$rows rows in PostgreSQL for 500 reports"

sqlite3 "$dir/reports.db" <<EOF || fail "the JSON Lines did not load into SQLite"
CREATE TABLE reports (doc TEXT NOT NULL CHECK (json_valid(doc)));
.mode ascii
.separator "\037" "\n"
.import $dir/reports.jsonl reports
EOF

# Every query of the document in both dialects: the same rows, as CSV with a header.
python3 - "$document" "$dir" <<'PY' || fail "the document's queries are not in pairs"
import re, sys
text = open(sys.argv[1]).read()
d = sys.argv[2]
sqlite = re.findall(r"```sql sqlite\n(.*?)```", text, re.S)
postgres = re.findall(r"```sql postgresql\n(.*?)```", text, re.S)
assert len(sqlite) == len(postgres) >= 5, (len(sqlite), len(postgres))
for n, (a, b) in enumerate(zip(sqlite, postgres)):
    open(f"{d}/q{n}.sqlite.sql", "w").write(a)
    open(f"{d}/q{n}.postgres.sql", "w").write(b)
PY
queries=$(find "$dir" -maxdepth 1 -name 'q*.sqlite.sql' | wc -l)
for ((n = 0; n < queries; n++)); do
  sqlite3 -bail -csv -header "$dir/reports.db" <"$dir/q$n.sqlite.sql" >"$dir/q$n.sqlite.csv" ||
    fail "query $n fails in SQLite"
  pg --csv -f "$dir/q$n.postgres.sql" >"$dir/q$n.postgres.csv" || fail "query $n fails in PostgreSQL"
  [ "$(wc -l <"$dir/q$n.sqlite.csv")" -ge 2 ] || fail "query $n gives no row: $(cat "$dir/q$n.sqlite.sql")"
  # The two programs quote CSV fields differently: the rows are compared as read back.
  python3 - "$dir/q$n.sqlite.csv" "$dir/q$n.postgres.csv" >"$dir/q$n.diff" <<'PY' ||
import csv, sys
sqlite, postgres = (list(csv.reader(open(path, newline=""))) for path in sys.argv[1:])
for a, b in zip(sqlite, postgres):
    if a != b:
        print(f"SQLite {a}\nPostgreSQL {b}")
if len(sqlite) != len(postgres):
    print(f"{len(sqlite)} rows in SQLite, {len(postgres)} in PostgreSQL")
sys.exit(1 if sqlite != postgres else 0)
PY
    fail "query $n differs between SQLite and PostgreSQL:
$(head -20 "$dir/q$n.diff")"
done
echo "support postgres program: $queries queries agree"
