#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks lignomat-cli overflow against a 50-digit reference (mpmath) on
random cases: one to four high-usage groups (0.5 to 200 erlang in
hundredths, 1 to 250 lines), a target loss for the final group.

  each group's and the sum's mean, variance and peakedness, the equivalent
  random group (Wilkinson) and Rapp's estimate: the 3 decimals printed are
  the reference's, rounded to the nearest (values within 1e-9 of a
  rounding boundary skipped);
  the final group's lines by Wilkinson's, Rapp's and Fredericks and
  Hayward's methods: the reference's fewest lines, except where its loss
  lies within 1e-12 (relative) of the target, where either count passes.

Erlang B of a real number x of lines is A^x e^-A / Γ(x + 1, A), the upper
incomplete gamma function. Prints how many cases were checked and exits 1
on the first wrong one.

    tools/check_overflow.py PROGRAM [CASES] [SEED]"""
import random
import re
import subprocess
import sys

from mpmath import exp, floor, gammainc, mp, mpf

mp.dps = 50
TIE = mpf("1e-12")


def erlang_b(lines, traffic):
    return traffic ** lines * exp(-traffic) / gammainc(lines + 1, traffic)


def overflow(traffic, lines):
    mean = traffic * erlang_b(lines, traffic)
    return mean, mean * (1 - mean + traffic / (lines + 1 + mean - traffic))


def bisection(increasing, goal, low, high, steps):
    """Where increasing(x) reaches goal between low and high."""
    for _ in range(steps):
        middle = (low + high) / 2
        low, high = (middle, high) if increasing(middle) < goal else (low, middle)
    return (low + high) / 2


def lines_overflowing(traffic, mean):
    """The real n whose overflow from `traffic` has that mean, to 2^-90 of
    its bracket (below 1e-24)."""
    high = mpf(1)
    while traffic * erlang_b(high, traffic) > mean:
        high *= 2
    return bisection(lambda n: -traffic * erlang_b(n, traffic), -mean, mpf(0), high, 90)


def equivalent(mean, variance):
    def spread(traffic):
        return overflow(traffic, lines_overflowing(traffic, mean))[1]
    high = variance + 3 * (variance / mean) ** 2 + 10
    while spread(high) < variance:
        high *= 2
    traffic = bisection(spread, variance, mean, high, 80)
    return traffic, lines_overflowing(traffic, mean)


def rapp(mean, variance):
    z = variance / mean
    traffic = variance + 3 * z * (z - 1)
    return traffic, traffic * (mean + z) / (mean + z - 1) - mean - 1


def fewest(loss_of, goal):
    """The fewest whole N with loss_of(N) <= goal, and whether a count
    next to it lies within TIE of the goal."""
    n = 0
    while loss_of(n) > goal:
        n += 1
    near = any(abs(loss_of(k) - goal) <= TIE * goal for k in (n - 1, n) if k >= 0)
    return n, near


def expected(groups, target):
    """The lines the reference prints, and the line counts: (count, near)."""
    texts, mean, variance = [], mpf(0), mpf(0)
    for traffic, lines in groups:
        m, v = overflow(traffic, lines)
        mean, variance = mean + m, variance + v
        texts += [m, v, v / m]
    texts += [mean, variance, variance / mean]
    a, n = equivalent(mean, variance)
    ra, rn = rapp(mean, variance)
    texts += [a, n, ra, rn]
    goal = target / 100
    counts = [
        fewest(lambda k: a * erlang_b(n + k, a) / mean, goal),
        fewest(lambda k: ra * erlang_b(max(rn, 0) + k, ra) / mean, goal),
        fewest(lambda k: erlang_b(k / (variance / mean), mean / (variance / mean)), goal),
    ]
    return texts, counts


def agrees(printed, value):
    rounded = floor(value * 1000 + mpf("0.5"))
    if abs(value * 1000 - floor(value * 1000) - mpf("0.5")) < mpf("1e-6"):
        return True  # at a rounding boundary
    return printed == f"{int(rounded) // 1000}.{int(rounded) % 1000:03d}"


def main():
    program = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    chance = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    for case in range(cases):
        groups = []
        for _ in range(chance.randint(1, 4)):
            traffic = chance.randint(50, 20000) / 100
            groups.append((traffic, max(1, min(250, round(traffic * chance.uniform(0.5, 1.6))))))
        target = chance.choice(["0.1", "0.5", "1", "2", "5", "10"])
        args = [program, "--separator=.", "overflow", f"--loss={target}"]
        for traffic, lines in groups:
            args += [f"{traffic:g}", str(lines)]
        out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
        numbers = re.findall(r"\d+\.\d{3}", out)
        counts = [int(c) for c in re.findall(r"(\d+) \((?:Wilkinson|Rapp|Fredericks et Hayward)\)", out)]
        texts, wanted = expected([(mpf(str(t)), mpf(l)) for t, l in groups], mpf(target))
        if len(numbers) != len(texts) or len(counts) != 3:
            sys.exit(f"cas {case} : sortie inattendue pour {' '.join(args[2:])} :\n{out}")
        for printed, value in zip(numbers, texts):
            if not agrees(printed, value):
                sys.exit(f"cas {case} : {printed} au lieu de {mp.nstr(value, 20)} pour {' '.join(args[2:])}\n{out}")
        for got, (count, near) in zip(counts, wanted):
            if got != count and not (near and abs(got - count) == 1):
                sys.exit(f"cas {case} : {got} lignes au lieu de {count} pour {' '.join(args[2:])}\n{out}")
    print(f"{cases} cas de débordement conformes à la référence à 50 chiffres")


if __name__ == "__main__":
    main()
