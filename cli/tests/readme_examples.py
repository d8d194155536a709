#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every lignomat-cli example of the README as written, in the C.UTF-8
and fr_FR.UTF-8 locales, and compares what it prints with what the README
shows below it (where the README elides rows with "…", the rows before and
after), from the README's folder (the examples read docs/examples/). The
examples give --separator wherever a separator appears, so both locales
print the same.

    readme_examples.py README.md PROGRAM"""
import os
import subprocess
import sys

SHOWN = "build/run/cli/lignomat-cli"


def examples(readme):
    """(command, shown output lines) for each "$ …lignomat-cli…" line."""
    lines = open(readme, encoding="utf-8").read().splitlines()
    found = []
    for i, line in enumerate(lines):
        if line.startswith("$ ") and SHOWN in line:
            shown = []
            for following in lines[i + 1:]:
                if following.startswith("$ ") or following.startswith("```"):
                    break
                shown.append(following)
            found.append((line[2:].split("  #")[0].strip(), shown))
    return found


def matches(printed, shown):
    if "…" not in shown:
        return printed == shown
    cut = shown.index("…")
    before, after = shown[:cut], shown[cut + 1:]
    return printed[:len(before)] == before and (not after or printed[-len(after):] == after)


def main():
    readme, program = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = 0
    found = examples(readme)
    for command, shown in found:
        for locale in ("C.UTF-8", "fr_FR.UTF-8"):
            run = subprocess.run(["sh", "-c", command.replace(SHOWN, program)], capture_output=True,
                                 text=True, env=dict(os.environ, LC_ALL=locale),
                                 cwd=os.path.dirname(os.path.abspath(readme)))
            if run.returncode != 0 or not matches(run.stdout.splitlines(), shown):
                failures += 1
                print(f"échec ({locale}, code {run.returncode}) : {command}\n{run.stdout}{run.stderr}")
    print(f"{len(found)} exemples du README, {len(found) * 2 - failures} passed, {failures} failed")
    sys.exit(1 if failures or not found else 0)


if __name__ == "__main__":
    main()
