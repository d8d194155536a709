#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lignomat-cli records on 10 million call records (about 1 GB of CSV made
# once by tools/gen_records.py, in random order: about a year of 1,200
# calls an hour), summary and hourly table, beside DuckDB on one thread
# (bench/duckdb, its own npm lock file: for this benchmark only) on the same
# file: a bare scan (count, sum of billsec) and the hourly table. CPU time
# (user + system) and peak memory of each run, in one table. Goals: records
# under 30 s of CPU, memory flat (under 256 MB), records --group (five
# groups) within 1.1 times the CPU of records, and records --hourly within
# 1.2 times the CPU of DuckDB's bare scan.
#   cmake --preset release && cmake --build --preset release --target lignomat-cli
#   bench/records_bench.sh build/release/cli/lignomat-cli [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
program="$1"
count="${2:-10000000}"
data="build/records-bench/cdr-$count.csv"
if [ ! -s "$data" ]; then
  mkdir -p build/records-bench
  echo "génération de $count tickets dans $data…"
  python3 tools/gen_records.py --count="$count" --rate=1200 --start=2026-01-01 --seed=7 --shuffle >"$data.tmp"
  mv "$data.tmp" "$data"
fi
if [ ! -d bench/duckdb/node_modules/@duckdb/node-api ]; then
  (cd bench/duckdb && npm ci --no-audit --no-fund >&2)
fi
echo "$(wc -c <"$data") octets, $count tickets"
times="$(mktemp)"
trap 'rm -f "$times"' EXIT
# measure NAME COMMAND…: one line of the table, CPU seconds and peak memory.
measure() {
  local name="$1"
  shift
  /usr/bin/time -o "$times" -f "%U %S %M" "$@" >/dev/null
  read -r user system peak <"$times"
  cpu="$(awk "BEGIN { print $user + $system }")"
  printf '%-32s %8.2f s %8d Mio\n' "$name" "$cpu" "$((peak / 1024))"
}
printf '%-32s %10s %12s\n' "" "CPU" "mémoire"
measure "lignomat-cli records" "$program" records --duration=billsec "$data"
plain="$cpu"
measure "lignomat-cli records --hourly" "$program" records --duration=billsec --hourly "$data"
hourly="$cpu"
# Five groups of ten extensions each (src 200 to 249: 20 to 24).
measure "lignomat-cli records --group" "$program" records --duration=billsec --group='src:{2?}?' "$data"
grouped="$cpu"
measure "DuckDB, lecture seule" node bench/duckdb/records.mjs scan "$data"
scan="$cpu"
measure "DuckDB, table heure par heure" node bench/duckdb/records.mjs hourly "$data"
echo "records --group / records : $(awk "BEGIN { printf \"%.2f\", $grouped / $plain }") (but : 1,1 au plus)"
echo "records --hourly / lecture seule de DuckDB : $(awk "BEGIN { printf \"%.2f\", $hourly / $scan }") (but : 1,2 au plus)"
