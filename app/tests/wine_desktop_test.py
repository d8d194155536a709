#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program, lignomat.exe, under wine on an X display with a
window manager (openbox), driven as a user drives it: keys and clicks
through XTEST, field texts read back through the clipboard (select all,
copy). Run under xvfb-run with WINEPREFIX set:

    wine_desktop_test.py PROGRAM.exe SCREENSHOT.png

Checks the caption and the panel shown at start, the keystroke filter (a
letter typed, then removed at its release) and the caret rule, the typical
road (120 calls × 180 s → "6,000" with the decimal comma of the wine user's
locale, copied into the lines panel, 13 lines at 1 %), a refusal in the
"Informations" window dismissed with Enter, and the window closing with
exit code 0."""
import subprocess
import sys

from Xlib import X, display
from Xlib.ext import xtest

from x_display import (TIMEOUT, Pinger, check, click, close_window, find_window, key, poll, report,
                       start_window_manager, wait_for)

# Centres of the controls in the client area, from the layout (the two
# panels at y = 145 below the help band and the button bar).
CALLS, DURATION, TRAFFIC_RESULT, TRAFFIC_OK = (31, 223), (31, 265), (31, 306), (320, 197)
FIELD_LEFT, FIELD_RIGHT = 21 + 1, 21 + 89 - 1
SHOW_LINES, LOSS, LINES, LINES_OK = (292, 118), (31, 263), (31, 303), (320, 197)


class User:
    """Keys and clicks into the window at its client area's `origin`, each
    group of them followed by a round trip through the program's event loop
    (_NET_WM_PING, which wine answers), so that the next starts once wine has
    taken the previous."""

    def __init__(self, disp, window, origin):
        self.disp, self.origin = disp, origin
        self.pinger = Pinger(window.id)

    def settle(self):
        self.disp.sync()
        if self.pinger.round_trip(TIMEOUT) is None:
            raise SystemExit(f"échec : lignomat.exe ne répond plus en {TIMEOUT} s")

    def at(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def click(self, point):
        click(self.disp, self.at(point))
        self.settle()

    def chord(self, *names):
        """Keys held together; xdotool's, which wine reads reliably with their modifiers."""
        self.disp.sync()
        subprocess.run(["xdotool", "key", "+".join(names)], check=True)
        self.settle()

    def press_and_release(self, name):
        """One key, each of its two events taken before the next is sent: a
        release sent at once can reach the program before the character."""
        key(self.disp, name, X.KeyPress)
        self.settle()
        key(self.disp, name, X.KeyRelease)
        self.settle()

    def keys(self, text):
        for char in text:
            self.press_and_release(char)

    def select_field(self, point):
        """Selects the whole text of the field at `point` by dragging across it.
        (Select-all by keyboard cannot be used: every key release in a field runs
        the keystroke filter, which puts the caret back and selects nothing.)"""
        y = self.origin[1] + point[1]
        xtest.fake_input(self.disp, X.MotionNotify, x=self.origin[0] + FIELD_LEFT, y=y)
        xtest.fake_input(self.disp, X.ButtonPress, 1)
        xtest.fake_input(self.disp, X.MotionNotify, x=self.origin[0] + FIELD_RIGHT, y=y)
        xtest.fake_input(self.disp, X.ButtonRelease, 1)
        self.settle()

    def type_into(self, point, text):
        self.select_field(point)
        self.keys(text)

    def copy_field(self, point):
        """The text of the field at `point`: selected, copied, read back (an
        empty field copies nothing: "" once nothing came for a second)."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=False)
        self.select_field(point)
        self.chord("ctrl", "c")
        return poll(clipboard, 1.0) or ""

    def field_text(self, point, expected):
        """The text of the field at `point` once it shows `expected`, or the
        last text read when it does not within TIMEOUT seconds."""
        seen = [None]

        def shows_expected():
            seen[0] = self.copy_field(point)
            return seen[0] == expected

        poll(shows_expected, TIMEOUT)
        return seen[0]


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout


def outer_size(window):
    geometry = window.get_geometry()
    return geometry.width, geometry.height


def client_origin(window, disp):
    """The client area's top left on the screen. Wine draws the tool
    window's frame itself, inside the X window: 4 px borders and a 20 px
    caption with its border (8 × 24 in all). The outer size keeps to its
    limits, 380–382 × 380–385: 374 + 8 = 382 wide, 358 + 24 = 382 high, the
    design's client of 374 × 358 at 96 dpi."""
    poll(lambda: outer_size(window) == (382, 382), TIMEOUT)  # wine maps first, then sizes
    width, height = outer_size(window)
    position = window.translate_coords(disp.screen().root, 0, 0)
    check((width, height) == (382, 382), f"taille extérieure {width}×{height} au lieu de 382×382")
    side, top = 4, 20
    print(f"fenêtre X {width}×{height} : bord {side} px, légende et bord {top} px")
    return -position.x + side, -position.y + top


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    disp = display.Display()
    manager = start_window_manager(disp)
    process = subprocess.Popen(["wine", program])
    try:
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre Lignomat n'apparaît pas")
        user = User(disp, window, client_origin(window, disp))
        text = user.field_text(CALLS, "")
        check(text == "", f"le champ des appels n'est pas vide au départ : « {text} »")

        # The filter: a letter is removed at its release; the caret stays at
        # the saved index, not corrected for the removed character.
        user.type_into(CALLS, "12")
        user.press_and_release("Home")
        user.keys("a9")
        text = user.field_text(CALLS, "192")
        check(text == "192", f"filtre ou règle du curseur : « {text} »")

        user.type_into(CALLS, "120")
        user.type_into(DURATION, "180")
        user.click(TRAFFIC_OK)
        text = user.field_text(TRAFFIC_RESULT, "6,000")
        check(text == "6,000", f"trafic de 120 appels de 180 s : « {text} »")
        subprocess.run(["import", "-window", "root", screenshot], check=False)

        user.click(SHOW_LINES)
        user.type_into(LOSS, "1")
        user.click(LINES_OK)
        text = user.field_text(LINES, "13")
        check(text == "13", f"13 lignes pour 6 erlang à 1 % : « {text} »")

        user.type_into(LOSS, "0")
        click(disp, user.at(LINES_OK))  # the message box keeps the window from answering until it closes
        wait_for(lambda: find_window(disp, "Informations"), "pas de fenêtre « Informations »")
        key(disp, "Return", X.KeyPress)
        key(disp, "Return", X.KeyRelease)
        wait_for(lambda: find_window(disp, "Informations") is None, "« Informations » reste ouverte après Entrée")
        check(user.field_text(LINES, "13") == "13", "le refus a changé un champ")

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
