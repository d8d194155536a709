#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes batch cases for lignomat-cli --batch, one per line:
MODE<TAB>FIELD1<TAB>FIELD2.

    tools/gen_cases.py [--separator=C] [--count=N] [--seed=S] > cases.tsv

Every mode gets the corner texts of its fields (bounds, just outside them,
fractions of lines, texts that are not numbers, values beyond the double and
extended ranges) crossed with each other, then N random cases per mode with
numbers written the way a user types them. Numbers use the given decimal
separator ("." by default), so the same file tests both settings. The output
depends only on the arguments: runs on different machines compare byte for
byte.
"""

import argparse
import random

CORNERS = {
    "traffic": [
        "120", "180", "0", "1", "3600", "999", "3603", "5000", "-60", "27", "9", "7", "1E4930", "1E999",
        "3.6E-996", "0.0075", "abc", "", " 12 ", "1.5", "1E", "1E-4999", "1,5", "-0",
    ],
    "lines": [
        "6", "6.000", "1", "0.01", "0.009", "180", "180.0000000000001", "181", "0", "99.99", "99.991",
        "100", "0.0099", "20", "40", "6.25", "50", "1E999", "abc", "", "4.45", "1.39E003", "-5",
    ],
    "loss": [
        "6", "1", "10", "0.01", "0.009", "180", "181", "0", "7", "3", "100", "227", "10.5", "180.5",
        "1E004", "1E999", "abc", "", " 5 ",
    ],
    "erlang": [
        "10", "1", "22", "11", "180", "0", "181", "180.5", "10.5", "0.5", "99.99", "99.991", "0.01",
        "0.0099", "4.7", "4.8", "50", "20", "abc", "", "1E999",
    ],
}

# Ranges of the random numbers per mode and field; the upper ends go a little
# beyond what the calculations accept, so refusals stay frequent.
RANGES = {
    "traffic": [(0, 10000), (0, 1000)],
    "lines": [(0, 200), (0, 110)],
    "loss": [(0, 200), (0, 200)],
    "erlang": [(0, 200), (0, 99.999)],
}


def typed_number(rng, low, high):
    """A number as a user would type it: whole, or with up to four decimals."""
    value = rng.uniform(low, high)
    decimals = rng.choice([0, 0, 1, 2, 3, 4])
    if decimals == 0:
        return str(int(value))
    return f"{value:.{decimals}f}"


def random_field(rng, mode, index):
    draw = rng.random()
    if draw < 0.05:
        return rng.choice(CORNERS[mode])
    low, high = RANGES[mode][index]
    if mode in ("loss", "erlang") and index == (1 if mode == "loss" else 0) and draw < 0.9:
        return str(rng.randint(1, 180))  # a line count
    return typed_number(rng, low, high)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--separator", default=".")
    parser.add_argument("--count", type=int, default=1500)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = []
    for mode, corners in CORNERS.items():
        for first in corners:
            for second in corners:
                lines.append((mode, first, second))
    for _ in range(args.count):
        for mode in CORNERS:
            lines.append((mode, random_field(rng, mode, 0), random_field(rng, mode, 1)))
    out = []
    for mode, first, second in lines:
        out.append("\t".join((mode, first.replace(".", args.separator), second.replace(".", args.separator))))
    print("\n".join(out))


if __name__ == "__main__":
    main()
