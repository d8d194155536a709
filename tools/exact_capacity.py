#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Capacities of groups of lines computed with exact rational Erlang B,
independently of the program: for each line count N and loss target P %,
the largest k such that B(k / 1000, N) <= P / 100, with B the Erlang B loss
as an exact fraction. Prints one tab-separated row per case:

    N  P  k  B(k/1000, N) in %  B((k+1)/1000, N) in %

    tools/exact_capacity.py 17:2 500:1 ...      (N:P, P as a decimal with ".")
"""
import sys
from fractions import Fraction


def inverse_loss(k, n):
    """1/B(k/1000, n) as an exact fraction, by 1/B(n) = 1 + (n/T) 1/B(n-1)."""
    traffic = Fraction(k, 1000)
    inverse = Fraction(1)
    for i in range(1, n + 1):
        inverse = 1 + i / traffic * inverse
    return inverse


def within(k, n, target):
    return k == 0 or 1 / inverse_loss(k, n) <= target


def capacity(n, target):
    low, high = 0, 1000
    while within(high, n, target):
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        if within(middle, n, target):
            low = middle
        else:
            high = middle
    return low


def percent(k, n):
    return float(100 / inverse_loss(k, n)) if k > 0 else 0.0


def main():
    for case in sys.argv[1:]:
        lines, loss = case.split(":")
        n, target = int(lines), Fraction(loss) / 100
        k = capacity(n, target)
        print(f"{n}\t{loss}\t{k}\t{percent(k, n):.6g}\t{percent(k + 1, n):.6g}")


if __name__ == "__main__":
    main()
