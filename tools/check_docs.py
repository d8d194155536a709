#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file and every symbol the documents name in `code` exists: a path
(a tracked top-level folder first, or a file with its extension) is a file
or folder of the source tree, or a header under its room's include/ folder,
or the end of a path written in full elsewhere (src/loss_recursion.h of
calc/); a name in the style of code (CamelCase of two words or more, after
one capital letter or not, as QLineEdit; or kConstant) is a word of some
source. Prints each name not found, with its
document and line, and exits 1 if there is one.

    check_docs.py SOURCE_DIR"""

import os
import re
import sys

SKIPPED = {".git", "build", "node_modules"}
SOURCES = (".cpp", ".h", ".js", ".mjs", ".py", ".sh", ".cmake", ".json", ".html", ".in")
# Names of other systems the documents cite: not ours to define.
FOREIGN = {"PropertyNotify"}  # X11's event, in docs/ARCHITECTURE.md

PATH = re.compile(r"[\w.\-/]+")
SYMBOL = re.compile(r"(k[A-Z]\w+|[A-Z]?[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+)(\(\))?")


def tree(root):
    """The files and folders of the source tree, relative to it."""
    files, folders = set(), set()
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [name for name in subfolders if name not in SKIPPED]
        relative = os.path.relpath(folder, root)
        if relative != ".":
            folders.add(relative)
        files.update(os.path.normpath(os.path.join(relative, name)) for name in names)
    return files, folders


def path_problem(token, files, folders, tops):
    path = token.rstrip("/")
    first, _, _ = path.partition("/")
    if path.startswith(("build/", "/", "-", ".")) or not (first in tops or "." in path.rsplit("/", 1)[-1]):
        return None  # a place outside the tree, a date, a media type
    if path in files or path in folders or f"{first}/include/{path}" in files:
        return None
    if any(known.endswith("/" + path) for known in files | folders):
        return None
    return f"fichier {token} introuvable"


def main():
    root = sys.argv[1]
    files, folders = tree(root)
    tops = {folder for folder in folders if "/" not in folder}
    words = set()
    for name in files:
        if name.endswith(SOURCES) or os.path.basename(name) == "CMakeLists.txt":
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as source:
                words.update(re.findall(r"\w+", source.read()))
    problems = []
    for doc in sorted(name for name in files if name.endswith(".md")):
        with open(os.path.join(root, doc), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                for token in re.findall(r"`([^`\s]+)`", line):
                    problem = None
                    if "/" in token and PATH.fullmatch(token):
                        problem = path_problem(token, files, folders, tops)
                    elif SYMBOL.fullmatch(token) and token.rstrip("()") not in words | FOREIGN:
                        problem = f"nom {token} absent des sources"
                    if problem:
                        problems.append(f"{doc}:{number} : {problem}")
    print("\n".join(problems) if problems else "documents : chaque fichier et chaque nom cités existent")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
