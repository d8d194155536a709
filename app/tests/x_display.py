# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests that run the real program on an X display share: checks
that go on after a failure, waiting for a condition, finding the program's
window, openbox, a round trip through the program's event loop, and the
mouse and keyboard as the XTEST extension drives them."""
import select
import subprocess
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

TIMEOUT = 15
# Wine draws the frame of the program's tool window itself, inside its X
# window: borders of 4 px, and a caption of 20 px with its border. The client
# area starts that far into the X window.
WINE_CLIENT_OFFSET = (4, 20)
FAILURES = []


def check(condition, what):
    """Records and prints a failed check; the test goes on."""
    if not condition:
        FAILURES.append(what)
        print(f"échec : {what}", flush=True)


def report(success):
    """Ends the test: the number of failed checks, or `success` when none."""
    if FAILURES:
        raise SystemExit(f"{len(FAILURES)} échec(s)")
    print(success)


def poll(condition, seconds):
    """The first true result of `condition`, polled for `seconds`; None when
    there is none by then."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    return None


def wait_for(condition, what):
    """The first true result of `condition`, polled for TIMEOUT seconds."""
    result = poll(condition, TIMEOUT)
    if result is None:
        raise SystemExit(f"échec : {what}")
    return result


def start_window_manager(disp):
    """openbox, once it manages the screen."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    check_atom = disp.intern_atom("_NET_SUPPORTING_WM_CHECK")
    wait_for(lambda: disp.screen().root.get_full_property(check_atom, X.AnyPropertyType),
             "openbox ne démarre pas")
    return manager


def find_window(disp, title):
    """The viewable window of that title, or None."""
    pending = [disp.screen().root]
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


def click(disp, point, button=1):
    xtest.fake_input(disp, X.MotionNotify, x=point[0], y=point[1])
    xtest.fake_input(disp, X.ButtonPress, button)
    xtest.fake_input(disp, X.ButtonRelease, button)
    disp.sync()


def key(disp, name, event):
    """Presses (X.KeyPress) or lets go of (X.KeyRelease) the key of a keysym name."""
    xtest.fake_input(disp, event, disp.keysym_to_keycode(XK.string_to_keysym(name)))
    disp.sync()


def type_text(disp, text):
    for char in text:
        key(disp, char, X.KeyPress)
        key(disp, char, X.KeyRelease)


def ask_window_manager(disp, window, name, data):
    """A request about `window` to the window manager (a client message to
    the root window), as its title-bar buttons and taskbars make it."""
    message = protocol.event.ClientMessage(window=window, client_type=disp.intern_atom(name), data=(32, data))
    disp.screen().root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    disp.sync()


def net_wm_state(disp, window):
    """The names of the window's _NET_WM_STATE: "_NET_WM_STATE_HIDDEN"…"""
    state = window.get_full_property(disp.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
    return {disp.get_atom_name(atom) for atom in (state.value if state is not None else [])}


def close_window(disp, window):
    """Asks the window to close, as a window manager's close button does."""
    delete = disp.intern_atom("WM_DELETE_WINDOW")
    protocols = disp.intern_atom("WM_PROTOCOLS")
    window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                   data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    disp.sync()


class Pinger:
    """Round trips through a program's event loop: the window manager's
    _NET_WM_PING, which the program answers from its event loop by sending
    the message back to the root window (Qt and wine each with their own
    event mask: both are selected). On a connection of its own, so
    that it can wait while another one drives the program."""

    def __init__(self, window_id):
        self.disp = display.Display()
        self.root = self.disp.screen().root
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.window = self.disp.create_resource_object("window", window_id)
        self.protocols = self.disp.intern_atom("WM_PROTOCOLS")
        self.ping = self.disp.intern_atom("_NET_WM_PING")
        self.serial = 0

    def round_trip(self, timeout):
        """Seconds until the program answered, or None after `timeout`."""
        self.serial += 1
        sent = time.monotonic()
        self.window.send_event(protocol.event.ClientMessage(
            window=self.window, client_type=self.protocols,
            data=(32, [self.ping, self.serial, self.window.id, 0, 0])))
        self.disp.flush()
        while True:
            while self.disp.pending_events():
                event = self.disp.next_event()
                if (event.type == X.ClientMessage and event.client_type == self.protocols
                        and list(event.data[1][:2]) == [self.ping, self.serial]):
                    return time.monotonic() - sent
            left = sent + timeout - time.monotonic()
            if left <= 0:
                return None
            select.select([self.disp], [], [], min(left, 0.05))
