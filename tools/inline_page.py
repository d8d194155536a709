#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes SITE/lignomat.html: SITE/index.html as one file that works when
opened from disk. The style sheet and the scripts go inline, the
WebAssembly in base64 (the script hands it to the core instead of fetching
it), the records reader's worker as text (started from a blob), and the
content security policy names each inline block by its hash, lets workers
start from blobs only and the page fetch nothing at all.

    tools/inline_page.py SITE
"""

import base64
import hashlib
import pathlib
import re
import sys


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main():
    site = pathlib.Path(sys.argv[1])
    page = (site / "index.html").read_text(encoding="utf-8")
    style = (site / "lignomat.css").read_text(encoding="utf-8")
    scripts = [(site / name).read_text(encoding="utf-8") for name in ("lignomat-core.js", "lignomat.js")]
    wasm = base64.b64encode((site / "lignomat-core.wasm").read_bytes()).decode()
    worker = (site / "lignomat-records-worker.js").read_text(encoding="utf-8")
    icon = base64.b64encode((site / "lignomat.svg").read_bytes()).decode()
    records_wasm = base64.b64encode((site / "lignomat-records.wasm").read_bytes()).decode()
    for text in [style, *scripts, worker]:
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
         # The records reader: its worker's script, started from a blob, and
         # its WebAssembly, handed to it.
         f'<script type="text/plain" id="lignomat-records-worker">{worker}</script>\n'
         f'<script type="application/octet-stream" id="lignomat-records-wasm">{records_wasm}</script>\n'
         # The blocks run as the page is read, after what they need: the
         # script waits for the document, then starts.
         f"<script>\n{scripts[0]}</script>\n"
         f"<script>\ndocument.addEventListener('DOMContentLoaded', () => {{\n{scripts[1]}}});\n</script>"),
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
