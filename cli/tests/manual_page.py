#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual pages against the program: every option and every mode that
lignomat-cli --help names appears in lignomat-cli(1), in French and in
English, and groff reads every page without a warning.

    manual_page.py PROGRAM MANPAGE_DIR"""
import re
import subprocess
import sys


def main():
    program, folder = sys.argv[1], sys.argv[2]
    pages = [f"{folder}/lignomat-cli.1", f"{folder}/en/lignomat-cli.1", f"{folder}/lignomat.1"]
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    names = set(re.findall(r"--[a-z]+", help_text))
    names |= set(re.findall(r"^  ([a-z]+) [A-Z]", help_text, re.MULTILINE))
    names |= {" ".join(words) for words in re.findall(r"^  (table) ([a-z]+) ", help_text, re.MULTILINE)}
    missing = []
    for path in pages[:2]:
        page = open(path, encoding="utf-8").read().replace("\\-", "-").replace("\\fB", "").replace("\\fP", "")
        missing += [f"{name} ({path})" for name in sorted(names) if name not in page]
    warnings = subprocess.run(["groff", "-ww", "-z", "-man", "-K", "utf8", *pages], capture_output=True,
                              text=True).stderr
    print(f"{len(names)} options et modes de --help : {sorted(names)}")
    if missing:
        print(f"absents de lignomat-cli(1) : {missing}")
    if warnings:
        print(f"groff : {warnings}")
    sys.exit(1 if missing or warnings or len(names) < 10 else 0)


if __name__ == "__main__":
    main()
