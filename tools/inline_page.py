#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes SITE/lignomat.html: SITE/index.html as one file that works when
opened from disk. The style sheet and the scripts go inline, the
WebAssembly and the records reader's worker compressed with gzip, in
base64 (the script unpacks them, hands the WebAssembly to the core instead
of fetching it and starts the worker from a blob), and the
content security policy names each inline block by its hash, lets workers
start from blobs only and the page fetch nothing at all.

    tools/inline_page.py SITE
"""

import base64
import gzip
import hashlib
import pathlib
import re
import sys


def packed(data):
    """A block's bytes as the script unpacks them: gzip, then base64."""
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode()


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main():
    site = pathlib.Path(sys.argv[1])
    page = (site / "index.html").read_text(encoding="utf-8")
    style = (site / "lignomat.css").read_text(encoding="utf-8")
    scripts = [(site / name).read_text(encoding="utf-8") for name in ("lignomat-core.js", "lignomat.js")]
    wasm = packed((site / "lignomat-core.wasm").read_bytes())
    worker = packed((site / "lignomat-records-worker.js").read_bytes())
    icon = base64.b64encode((site / "lignomat.svg").read_bytes()).decode()
    records_wasm = packed((site / "lignomat-records.wasm").read_bytes())
    for text in [style, *scripts]:
        if "</" in text:
            sys.exit("inline_page.py : « </ » dans un bloc à mettre en ligne")

    replacements = [
        ('<link rel="stylesheet" href="lignomat.css">', f"<style>\n{style}</style>"),
        # From disk, the page is one file: no manifest, the icon inline.
        ('<link rel="manifest" href="lignomat.webmanifest">\n', ""),
        ('<link rel="icon" href="lignomat.svg" type="image/svg+xml">',
         f'<link rel="icon" href="data:image/svg+xml;base64,{icon}">'),
        ('<script src="lignomat-core.js" defer></script>\n<script src="lignomat.js" defer></script>',
         f'<script type="application/octet-stream" id="lignomat-core-wasm">{wasm}</script>\n'
         f"<script>\n{scripts[0]}</script>"),
        # The page's script runs once the page above it is read; the records
        # reader (its worker's script, started from a blob, and its
        # WebAssembly, handed to it) comes after, so that reading it does
        # not delay the start.
        ("</footer>\n",
         f"</footer>\n<script>\n{scripts[1]}</script>\n"
         f'<script type="application/octet-stream" id="lignomat-records-worker">{worker}</script>\n'
         f'<script type="application/octet-stream" id="lignomat-records-wasm">{records_wasm}</script>\n'),
    ]
    for old, new in replacements:
        if page.count(old) != 1:
            sys.exit(f"inline_page.py : « {old} » introuvable dans index.html")
        page = page.replace(old, new)

    blocks = re.findall(r"<script>(.*?)</script>", page, re.S)
    styles = re.findall(r"<style>(.*?)</style>", page, re.S)
    policy = ("default-src 'none'; script-src " + " ".join(map(csp_hash, blocks)) + " 'wasm-unsafe-eval'; "
              "worker-src blob:; style-src " + " ".join(map(csp_hash, styles)) + "; img-src data:")
    page, count = re.subn(r'(http-equiv="Content-Security-Policy" content=")[^"]*', lambda m: m.group(1) + policy, page)
    if count != 1:
        sys.exit("inline_page.py : pas de Content-Security-Policy dans index.html")
    (site / "lignomat.html").write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
