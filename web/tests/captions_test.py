#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page shows the window's texts: every caption, button text and help
text of the window's layout table (app/layout_data.cpp) is the text of the
page's element of the same name (for a radio button, of its label,
NAME-caption), exactly, spaces and line ends included.

    captions_test.py LAYOUT_DATA INDEX_HTML"""
import html.parser
import re
import sys

ROW = re.compile(r'\{"(\w+)",\s*(Panel|Edit|Radio|Label|Button|Memo),(.*?)\n\s*\{', re.S)
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def window_texts(source):
    """(element id, text) of each control that shows a text."""
    for name, kind, rest in ROW.findall(source):
        literals = LITERAL.findall(rest)
        if not rest.lstrip().startswith("kWindowName"):
            literals = literals[1:]  # the parent's name
        text = "".join(literals).replace("\\n", "\n")
        if kind in ("Edit", "Panel") or not text:
            continue
        yield (f"{name}-caption" if kind == "Radio" else name), text


class Texts(html.parser.HTMLParser):
    """The text of every element that has an id."""

    def __init__(self):
        super().__init__()
        self.open = []  # [id, text] of the elements being read
        self.texts = {}

    def handle_starttag(self, tag, attrs):
        if tag in ("input", "meta", "link", "br", "circle"):
            return
        self.open.append([dict(attrs).get("id"), ""])

    def handle_endtag(self, tag):
        if tag in ("input", "meta", "link", "br", "circle"):
            return
        element, text = self.open.pop()
        if element:
            self.texts[element] = text
        if self.open:
            self.open[-1][1] += text

    def handle_data(self, data):
        if self.open:
            self.open[-1][1] += data


def main():
    source = open(sys.argv[1], encoding="utf-8").read()
    page = Texts()
    page.feed(open(sys.argv[2], encoding="utf-8").read())
    expected = list(window_texts(source))
    wrong = [(element, text, page.texts.get(element)) for element, text in expected
             if page.texts.get(element) != text]
    for element, text, shown in wrong:
        print(f"{element} : la fenêtre dit {text!r}, la page {shown!r}")
    print(f"{len(expected) - len(wrong)} textes de la fenêtre sur {len(expected)} à l'identique dans la page")
    return 1 if wrong or len(expected) < 13 else 0


if __name__ == "__main__":
    sys.exit(main())
