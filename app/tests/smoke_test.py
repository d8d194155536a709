#!/usr/bin/python3
"""Starts the real program on the X display of the environment (run it under
xvfb-run), finds the window "Lignomat", checks that it cannot be resized,
types into a field, closes the window as a window manager would and expects
exit code 0."""
import subprocess
import sys
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

TIMEOUT = 15


def find_window(disp, title):
    root = disp.screen().root
    pending = [root]
    while pending:
        window = pending.pop()
        try:
            name = window.get_wm_name()
            if isinstance(name, bytes):
                name = name.decode("utf-8", "replace")
            if name == title and window.get_attributes().map_state == X.IsViewable:
                return window
            pending.extend(window.query_tree().children)
        except Exception:  # a window can vanish while the tree is read
            continue
    return None


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise SystemExit(f"échec : {what}")


def click(disp, x, y):
    xtest.fake_input(disp, X.MotionNotify, x=x, y=y)
    xtest.fake_input(disp, X.ButtonPress, 1)
    xtest.fake_input(disp, X.ButtonRelease, 1)
    disp.sync()


def type_text(disp, text):
    for char in text:
        keycode = disp.keysym_to_keycode(XK.string_to_keysym(char))
        xtest.fake_input(disp, X.KeyPress, keycode)
        xtest.fake_input(disp, X.KeyRelease, keycode)
    disp.sync()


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
        click(disp, left + 21 + 10, top + 145 + 69 + 9)
        type_text(disp, "12a0")
        time.sleep(0.3)
        if process.poll() is not None:
            raise SystemExit(f"échec : le programme s'est arrêté ({process.returncode})")

        delete = disp.intern_atom("WM_DELETE_WINDOW")
        protocols = disp.intern_atom("WM_PROTOCOLS")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        disp.sync()
        code = process.wait(TIMEOUT)
        if code != 0:
            raise SystemExit(f"échec : code de sortie {code}")
        print(f"fenêtre {size[0]}×{size[1]} fixe, saisie acceptée, fermeture avec le code 0")
    finally:
        if process.poll() is None:
            process.kill()


if __name__ == "__main__":
    main()
