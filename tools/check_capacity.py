#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the capacity table of lignomat-cli against exact rational Erlang B:
for every cell k (thousandths of an erlang) of `table lines`, the loss of
k / 1000 erlang on N lines must be at most the target and the loss of
(k + 1) / 1000 erlang above it, both decided in integers:

    B(k/1000, N) <= P   <=>   p * A(N) >= q * k^N   (P = p / q),
    A(0) = 1,  A(n) = k^n + 1000 n A(n-1).

    tools/check_capacity.py build/release/cli/lignomat-cli [RANDOM_CELLS] [SEED]

The cells: every line count from 1 to 200 at eleven targets from 0.001 % to
99.99 %, then RANDOM_CELLS (default 200) random line counts up to 3000 at
random targets of up to three decimals. Prints the number of cells checked
and exits 1 on the first wrong one."""
import random
import subprocess
import sys
from fractions import Fraction

TARGETS = ["0.001", "0.01", "0.1", "0.5", "1", "2", "5", "10", "20", "50", "99.99"]


def within(k, lines, target):
    if k == 0:
        return True
    total, power = 1, 1
    for n in range(1, lines + 1):
        power *= k
        total = power + 1000 * n * total
    return target.numerator * total >= target.denominator * power


def table(program, lines, targets):
    out = subprocess.run([program, "--separator=.", "table", "lines", *lines, "loss", *targets],
                         check=True, capture_output=True, text=True).stdout
    rows = [row.split("\t") for row in out.splitlines()[1:]]
    return [(int(row[0]), target, cell) for row in rows for target, cell in zip(targets, row[1:])]


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    chance = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    cells = table(program, ["1:200:1"], TARGETS)
    for _ in range(count):
        target = f"{chance.randint(1, 99989) / 1000:.3f}".rstrip("0").rstrip(".")
        cells += table(program, [str(chance.randint(1, 3000))], [target])
    for lines, target, cell in cells:
        k = int(cell.replace(".", ""))
        fraction = Fraction(target) / 100
        if not within(k, lines, fraction) or within(k + 1, lines, fraction):
            print(f"faux : {lines} lignes à {target} % : {cell}")
            sys.exit(1)
    print(f"{len(cells)} cases exactes (capacité atteinte, un millième de plus la dépasse)")


if __name__ == "__main__":
    main()
