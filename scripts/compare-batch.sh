#!/usr/bin/env bash
# Runs another build's lignomat-cli --batch on the cases of tools/gen_cases.py
# (both separators) and compares its bytes with the Linux x86 build's
# (build/dev, built by the caller). Exits 1 on the first difference.
#   scripts/compare-batch.sh DIR COMMAND...     (files go to DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
for separator in . ,; do
  cases="$dir/cases$separator.tsv"
  python3 tools/gen_cases.py --separator="$separator" --count=1500 >"$cases"
  "$@" --separator="$separator" --batch <"$cases" >"$dir/other$separator.tsv"
  build/dev/cli/lignomat-cli --separator="$separator" --batch <"$cases" >"$dir/x86$separator.tsv"
  cmp "$dir/other$separator.tsv" "$dir/x86$separator.tsv"
  echo "séparateur $separator : $(wc -l <"$cases") cas, mêmes octets qu'avec Linux x86"
done
