#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts a Windows build of the window under wine on the X display of the
environment, waits for the window "Lignomat", closes it as a window manager
would and expects exit code 0.

    wine_window_starts.py PROGRAM.exe
    wine_window_starts.py start /wait /unix SHORTCUT.lnk      (the rest: what wine runs)"""
import subprocess
import sys

from Xlib import display

from x_display import TIMEOUT, close_window, find_window, wait_for


def main():
    process = subprocess.Popen(["wine", *sys.argv[1:]])
    try:
        disp = display.Display()
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre Lignomat n'apparaît pas")
        close_window(disp, window)
        code = process.wait(TIMEOUT)
        if code != 0:
            raise SystemExit(f"échec : code de sortie {code}")
        print("fenêtre Lignomat ouverte puis fermée avec le code 0")
    finally:
        if process.poll() is None:
            process.kill()


if __name__ == "__main__":
    main()
