#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the real program on the X display of the environment (run it under
xvfb-run), finds the window "Lignomat", checks that it cannot be resized,
types into a field, closes the window as a window manager would and expects
exit code 0."""
import subprocess
import sys
import time

from Xlib import display

from x_display import TIMEOUT, click, close_window, find_window, type_text, wait_for


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program])
    try:
        disp = display.Display()
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre Lignomat n'apparaît pas")
        hints = window.get_wm_normal_hints()
        size = (hints.min_width, hints.min_height)
        if size != (hints.max_width, hints.max_height) or size[0] <= 0:
            raise SystemExit(f"échec : fenêtre redimensionnable {hints}")
        origin = window.translate_coords(disp.screen().root, 0, 0)
        left, top = -origin.x, -origin.y
        # The calls field of the traffic panel, shown at start.
        click(disp, (left + 21 + 10, top + 145 + 69 + 9))
        type_text(disp, "12a0")
        time.sleep(0.3)
        if process.poll() is not None:
            raise SystemExit(f"échec : le programme s'est arrêté ({process.returncode})")

        close_window(disp, window)
        code = process.wait(TIMEOUT)
        if code != 0:
            raise SystemExit(f"échec : code de sortie {code}")
        print(f"fenêtre {size[0]}×{size[1]} fixe, saisie acceptée, fermeture avec le code 0")
    finally:
        if process.poll() is None:
            process.kill()


if __name__ == "__main__":
    main()
