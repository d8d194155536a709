#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lignomat-cli records on 10 million call records (about 1 GB of CSV made
# once by tools/gen_records.py, in random order: about a year of 1,200
# calls an hour), summary and hourly table: CPU time and peak memory of each
# run. Goals: under 30 s of CPU, memory flat (under 256 MB).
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
echo "$(wc -c <"$data") octets, $count tickets"
for mode in "" --hourly; do
  /usr/bin/time -f "records $mode : %U s utilisateur, %S s système, %M Kio au plus" \
    "$program" records --duration=billsec $mode "$data" >/dev/null
done
