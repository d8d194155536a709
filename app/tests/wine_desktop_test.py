#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program, lignomat.exe, under wine on an X display with a
window manager (openbox), driven as a user drives it: keys and clicks
through XTEST, field texts read back through the clipboard (select all,
copy). Run under xvfb-run with WINEPREFIX set:

    wine_desktop_test.py PROGRAM.exe SCREENSHOT.png

Checks the caption and the panel shown at start, the window's button on the
taskbar, the keystroke filter (a letter typed, then removed at its release)
and the caret rule, the typical
road (120 calls × 180 s → "6,000" with the decimal comma of the wine user's
locale, copied into the lines panel, 13 lines at 1 %), a refusal in the
"Informations" window dismissed with Enter, and the window closing with
exit code 0.

The pauses after each group of keys and clicks are fixed on purpose. Waiting
instead for a round trip through the program's event loop (_NET_WM_PING,
which wine answers) and polling each field for its expected text made the
test 2.5 times faster on an idle machine, but under load keys then reached
the program out of order (a release before its character, which the
keystroke filter answers by putting the caret back too early): wine answers
the ping once it has read the input from X, not once the program has
handled it, and nothing outside the program shows that it has (no
accessibility tree under wine)."""
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

from x_display import (TIMEOUT, WINE_CLIENT_OFFSET, check, click, close_window, find_window, key, net_wm_state, report,
                       type_text, wait_for)

# Centres of the controls in the client area, from the layout (the two
# panels at y = 145 below the help band and the button bar).
CALLS, DURATION, TRAFFIC_RESULT, TRAFFIC_OK = (31, 223), (31, 265), (31, 306), (320, 197)
FIELD_LEFT, FIELD_RIGHT = 21 + 1, 21 + 89 - 1
SHOW_LINES, LOSS, LINES, LINES_OK = (292, 118), (31, 263), (31, 303), (320, 197)


def chord(disp, *names):
    """Keys held together; xdotool's, which wine reads reliably with their modifiers."""
    disp.sync()
    subprocess.run(["xdotool", "key", "+".join(names)], check=True)
    time.sleep(0.2)


def select_field(disp, origin, point):
    """Selects the whole text of the field at `point` by dragging across it.
    (Select-all by keyboard cannot be used: every key release in a field runs
    the keystroke filter, which puts the caret back and selects nothing.)"""
    y = origin[1] + point[1]
    xtest.fake_input(disp, X.MotionNotify, x=origin[0] + FIELD_LEFT, y=y)
    xtest.fake_input(disp, X.ButtonPress, 1)
    xtest.fake_input(disp, X.MotionNotify, x=origin[0] + FIELD_RIGHT, y=y)
    xtest.fake_input(disp, X.ButtonRelease, 1)
    disp.sync()
    time.sleep(0.2)


def field_text(disp, origin, point):
    """The text of the field at `point`: selected, copied, read back."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=False)
    select_field(disp, origin, point)
    chord(disp, "ctrl", "c")
    time.sleep(0.3)
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout


def type_into(disp, origin, point, text):
    select_field(disp, origin, point)
    type_text(disp, text)
    time.sleep(0.3)


def client_origin(window, disp):
    """The client area's top left on the screen, WINE_CLIENT_OFFSET into the
    X window (a frame of 8 × 24 px in all). The outer size keeps to its
    limits, 380–382 × 380–385: 374 + 8 = 382 wide, 358 + 24 = 382 high, the
    design's client of 374 × 358 at 96 dpi."""
    geometry = window.get_geometry()
    position = window.translate_coords(disp.screen().root, 0, 0)
    check((geometry.width, geometry.height) == (382, 382),
          f"taille extérieure {geometry.width}×{geometry.height} au lieu de 382×382")
    side, top = WINE_CLIENT_OFFSET
    print(f"fenêtre X {geometry.width}×{geometry.height} : bord {side} px, légende et bord {top} px")
    return -position.x + side, -position.y + top


def check_taskbar_button(disp, window):
    """The window has its button on the taskbar (wine leaves a tool window
    off the taskbar unless it asks to be there, as on Windows)."""
    names = net_wm_state(disp, window)
    check("_NET_WM_STATE_SKIP_TASKBAR" not in names, f"la fenêtre n'est pas dans la barre des tâches : {names}")


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    disp = display.Display()
    manager = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    process = subprocess.Popen(["wine", program])
    try:
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre Lignomat n'apparaît pas")
        time.sleep(1.0)
        origin = client_origin(window, disp)
        check_taskbar_button(disp, window)
        text = field_text(disp, origin, CALLS)
        check(text == "", f"le champ des appels n'est pas vide au départ : « {text} »")

        # The filter: a letter is removed at its release; the caret stays at
        # the saved index, not corrected for the removed character.
        type_into(disp, origin, CALLS, "12")
        key(disp, "Home", X.KeyPress)
        key(disp, "Home", X.KeyRelease)
        type_text(disp, "a9")
        time.sleep(0.3)
        text = field_text(disp, origin, CALLS)
        check(text == "192", f"filtre ou règle du curseur : « {text} »")

        type_into(disp, origin, CALLS, "120")
        type_into(disp, origin, DURATION, "180")
        click(disp, (origin[0] + TRAFFIC_OK[0], origin[1] + TRAFFIC_OK[1]))
        time.sleep(0.5)
        text = field_text(disp, origin, TRAFFIC_RESULT)
        check(text == "6,000", f"trafic de 120 appels de 180 s : « {text} »")
        subprocess.run(["import", "-window", "root", screenshot], check=False)

        click(disp, (origin[0] + SHOW_LINES[0], origin[1] + SHOW_LINES[1]))
        time.sleep(0.3)
        type_into(disp, origin, LOSS, "1")
        click(disp, (origin[0] + LINES_OK[0], origin[1] + LINES_OK[1]))
        time.sleep(0.5)
        text = field_text(disp, origin, LINES)
        check(text == "13", f"13 lignes pour 6 erlang à 1 % : « {text} »")

        type_into(disp, origin, LOSS, "0")
        click(disp, (origin[0] + LINES_OK[0], origin[1] + LINES_OK[1]))
        wait_for(lambda: find_window(disp, "Informations"), "pas de fenêtre « Informations »")
        key(disp, "Return", X.KeyPress)
        key(disp, "Return", X.KeyRelease)
        wait_for(lambda: find_window(disp, "Informations") is None, "« Informations » reste ouverte après Entrée")
        check(field_text(disp, origin, LINES) == "13", "le refus a changé un champ")

        close_window(disp, window)
        code = process.wait(TIMEOUT)
        check(code == 0, f"code de sortie {code}")
    finally:
        if process.poll() is None:
            process.kill()
        manager.terminate()
    report("lignomat.exe sous wine : légende, filtre, curseur, chemin typique, refus, fermeture : tout est bon")


if __name__ == "__main__":
    main()
