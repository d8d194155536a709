#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs another build's lignomat-cli --batch on the cases of tools/gen_cases.py
# (both separators; under Erlang B, then with retries, with few sources, with
# callers who wait and with callers who hang up),
# records on three days of generated call records (summary, hourly, daily,
# by group, with blocked calls and their bandwidth), the bandwidth table and
# overflow routes of several sizes, and compares its
# bytes with those of the reference: the native Linux x86 build
# build/dev/cli/lignomat-cli, which the caller builds.
# Exits 1 on the first difference.
#   scripts/compare-batch.sh DIR COMMAND...     (files go to DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
reference=build/dev/cli/lignomat-cli
echo "référence : $reference ; comparé : $*"
for separator in . ,; do
  cases="$dir/cases$separator.tsv"
  python3 tools/gen_cases.py --separator="$separator" --count=1500 >"$cases"
  for model in "" --retry=40 --sources=300 "--wait=20 --holding=180" "--patience=120 --holding=180"; do
    "$@" --separator="$separator" $model --batch <"$cases" >"$dir/other$separator.tsv"
    "$reference" --separator="$separator" $model --batch <"$cases" >"$dir/x86$separator.tsv"
    cmp "$dir/other$separator.tsv" "$dir/x86$separator.tsv"
    echo "séparateur $separator ${model:-(Erlang B)} : $(wc -l <"$cases") cas, mêmes octets qu'avec Linux x86"
  done
done
records="$dir/records.csv"
python3 tools/gen_records.py --days=3 --seed=3 --shuffle >"$records"
set -f  # the options' patterns are the program's, not the shell's
for options in "--hourly" "--loss=1" "--daily" "--group=src:{2?}? --hourly" \
               "--group=src:{2?}? --blocked=dst=*7 --loss=1 --codec=g729 --link=ppp --crtp"; do
  "$@" --separator=, --retry=40 records --duration=billsec $options - <"$records" >"$dir/other-records.txt"
  "$reference" --separator=, --retry=40 records --duration=billsec $options - <"$records" >"$dir/x86-records.txt"
  cmp "$dir/other-records.txt" "$dir/x86-records.txt"
  echo "records $options : $(wc -l <"$records") tickets, mêmes octets qu'avec Linux x86"
done
set +f
# Each call's own arguments, as the shell splits them.
plans=("bandwidth --opus=24 --srtp 120" "bandwidth --link=mlppp --crtp --ptime=40 7"
       "overflow --loss=1 10 12 8,5 10" "overflow --loss=0,1 0,5 1 45,25 50 120 118 3000 2950"
       "overflow --loss=5 200 150 2 9")
for plan in "${plans[@]}"; do
  "$@" --separator=, $plan >"$dir/other-plan.txt"
  "$reference" --separator=, $plan >"$dir/x86-plan.txt"
  cmp "$dir/other-plan.txt" "$dir/x86-plan.txt"
  echo "$plan : mêmes octets qu'avec Linux x86"
done
