#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks lignomat-cli under --retry, --sources, --wait and --patience
against the 50-digit reference of tools/model_reference.py, on random
cells:

  lines E P   the count n reaches the target and n - 1 lines do not;
  erlang N P  the capacity c (thousandths) reaches it and c + 1 does not
              (nor does any traffic of S erlang or more under Engset, of
              N or more under Erlang C);
  loss E N    the loss in % to 3 significant digits, as the reference
              rounds it (cells within 1e-9 of a rounding boundary skipped).

    tools/check_models.py PROGRAM [CELLS] [SEED]

The cells: a model each (a retry share of 0.1 to 99 % in tenths, 1 to 400
sources, a wait of 0 to 120 s, a fifth of them 0, or a patience of 10 to
600 s, for calls of 10 to 600 s; targets of at most 50 % with a patience), traffics up to 300 erlang in hundredths (below S under Engset, below
the lines for the loss under Erlang C), 1 to 300 lines, targets of 0.001 to 99.99 % in thousandths, with a quarter
of the targets below 1 %. Prints how many cells of each kind were checked
and exits 1 on the first wrong one. (With no retries, lignomat-cli takes the
window's lines search, as its Erlang B tables do; a test compares those.)"""
import random
import subprocess
import sys

from mpmath import floor, log10, mpf

import model_reference as reference


def random_model(chance):
    """A model and its parameter as the reference takes it."""
    pick = chance.random()
    if pick < 1 / 4:
        return "retry", f"{chance.randint(1, 990) / 10:g}"
    if pick < 2 / 4:
        return "sources", str(chance.randint(1, 400))
    if pick < 3 / 4:
        wait = 0 if chance.random() < 0.2 else chance.randint(1, 120)
        return "wait", f"{wait}/{chance.randint(10, 600)}"
    return "patience", f"{chance.randint(10, 600)}/{chance.randint(10, 600)}"


def random_cell(chance):
    model, parameter = random_model(chance)
    kind = chance.choice(["lines", "erlang", "loss"])
    lines = str(chance.randint(1, 300))
    top = 30000
    if model == "sources":
        top = min(top, int(parameter) * 100 - 1)
    elif model == "wait" and kind == "loss":
        top = int(lines) * 100 - 1
    traffic = f"{max(1, chance.randint(1, top)) / 100:g}"
    low = chance.random() < 0.25
    target = f"{chance.randint(1, 999 if low else 50000 if model == 'patience' else 99990) / 1000:g}"
    fields = {"lines": (traffic, target), "erlang": (lines, target), "loss": (traffic, lines)}[kind]
    return model, parameter, kind, fields


def scientific(percent):
    """3 significant digits as 2.09E-23, or None near a tie."""
    exponent = int(floor(log10(percent)))
    scaled = percent / mpf(10) ** exponent * 100
    if abs(scaled - floor(scaled) - mpf("0.5")) < scaled * mpf("1e-9"):
        return None
    digits = int(floor(scaled + mpf("0.5")))
    if digits >= 1000:
        digits, exponent = digits // 10, exponent + 1
    text = str(digits)
    return f"{text[0]}.{text[1:]}E-{-exponent}"


def three_digits(percent):
    """The text of a loss in % to 3 significant digits (at most 18 decimals,
    the scientific form below), or None near a tie."""
    if percent == 0:
        return "0"
    decimals = 0
    while percent * 10 ** decimals < 100 and decimals < 18:
        decimals += 1
    if percent * 10 ** decimals < 100:
        return scientific(percent)
    if percent * 10 ** decimals >= mpf("999.5") and decimals > 0:
        decimals -= 1
    scaled = percent * 10 ** decimals
    if abs(scaled - floor(scaled) - mpf("0.5")) < scaled * mpf("1e-9"):
        return None
    digits = str(int(floor(scaled + mpf("0.5"))))
    if decimals == 0:
        return digits
    digits = digits.rjust(decimals + 1, "0")
    return digits[:-decimals] + "." + digits[-decimals:]


def wrong(model, parameter, kind, fields, answer):
    """A description of what is wrong with the answer, or None."""
    value = parameter
    if kind == "lines":
        traffic, target = mpf(fields[0]), mpf(fields[1]) / 100
        n = int(answer)
        if not reference.within(model, value, traffic, n, target):
            return f"{n} lignes n'atteignent pas l'objectif"
        if n > 1 and reference.within(model, value, traffic, n - 1, target):
            return f"{n - 1} lignes suffisent"
    elif kind == "erlang":
        lines, target = int(fields[0]), mpf(fields[1]) / 100
        k = int(answer.replace(".", ""))
        if k > 0 and not reference.within(model, value, mpf(k) / 1000, lines, target):
            return "la capacité dépasse l'objectif"
        top = int(parameter) * 1000 if model == "sources" else lines * 1000 if model == "wait" else None
        beyond = top is not None and k + 1 >= top
        if not beyond and reference.within(model, value, mpf(k + 1) / 1000, lines, target):
            return "un millième de plus tient encore"
    else:
        percent = reference.loss(model, value, mpf(fields[0]), int(fields[1])) * 100
        expected = three_digits(percent)
        vanished = answer == "0" and percent < mpf("1e-300")  # below the double range
        if expected is not None and answer != expected and not vanished:
            return f"perte attendue {expected}"
    return None


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    chance = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    checked = {"lines": 0, "erlang": 0, "loss": 0}
    for _ in range(count):
        model, parameter, kind, fields = random_cell(chance)
        options = [f"--{model}={parameter}"]
        if model in ("wait", "patience"):
            first, holding = parameter.split("/")
            options = [f"--{model}={first}", f"--holding={holding}"]
        command = [program, "--separator=.", *options, kind, *fields]
        answer = subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()
        problem = wrong(model, parameter, kind, fields, answer)
        if problem:
            print(f"faux : {' '.join(command[1:])} → {answer} : {problem}")
            sys.exit(1)
        checked[kind] += 1
    print(f"{count} cases conformes à la référence à 50 chiffres : {checked['lines']} lines, "
          f"{checked['erlang']} erlang, {checked['loss']} loss")


if __name__ == "__main__":
    main()
