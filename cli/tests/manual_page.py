#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual pages against the program: lignomat-cli(1), in French and in
English, names every option that lignomat-cli --help names and no other,
every mode and table word (the French words too), and groff reads every
page without a warning.

    manual_page.py PROGRAM MANPAGE_DIR"""
import re
import subprocess
import sys


def main():
    program, folder = sys.argv[1], sys.argv[2]
    pages = [f"{folder}/lignomat-cli.1", f"{folder}/en/lignomat-cli.1", f"{folder}/lignomat.1"]
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options = set(re.findall(r"--[a-z][a-z-]*", help_text))
    names = set(options)
    names |= set(re.findall(r"^  ([a-z]+) [A-Z]", help_text, re.MULTILINE))
    names |= {" ".join(words) for words in re.findall(r"^  (table) ([a-z]+) ", help_text, re.MULTILINE)}
    french = re.search(r"en français aussi : ([a-z, ]+)\)", help_text)
    names |= set(french.group(1).split(", ")) if french else {"(les mots français)"}
    missing = []
    for path in pages[:2]:
        page = re.sub(r"\\f[BIPR]", "", open(path, encoding="utf-8").read().replace("\\-", "-"))
        missing += [f"{name} ({path})" for name in sorted(names) if name not in page]
        missing += [f"{name} ({path}, inconnue de --help)" for name in sorted(set(re.findall(r"--[a-z][a-z-]*", page)) - options)]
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
