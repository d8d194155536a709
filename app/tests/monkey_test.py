#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random real input into the real program on an X display with a window
manager (openbox): clicks of every button anywhere on the window, drags,
typed text and keys, held keys, pastes of empty, huge, Unicode and invalid
texts, an X selection or clipboard that nobody owns, fields copied and read
back, dialogs closed by their close box, the window manager's title-bar
buttons (minimise, maximise, shade, where it offers them) on any of the
program's windows, and the taskbar's click that brings the window back.
Run under xvfb-run:

    monkey_test.py PROGRAM [--seed N] [--seconds S | --actions N] [--locale L]
    monkey_test.py PROGRAM --replay LOG
    monkey_test.py PROGRAM --reduce LOG

PROGRAM is lignomat, or lignomat.exe (started with wine). Every action is
written to the log before it is sent; after each one the program must answer
a round trip through its event loop (the window manager's ping) within
10 s. A crash, a hang, a sanitizer report or an exit code other than 0 once
the window is closed is a failure, which prints the log's path. --replay
sends a log's actions again; --reduce shrinks a failing log to a shortest
sequence that still fails and writes it beside the original."""
import argparse
import json
import os
import random
import re
import subprocess
import tempfile
import time

import Xlib.error
from Xlib import X, display
from Xlib.ext import xtest
from Xlib.protocol import request

from x_display import (WINE_CLIENT_OFFSET, Pinger, ask_window_manager, close_window, find_window, net_wm_state, poll,
                       start_window_manager)

ANSWER = 10  # seconds the program has to answer each round trip
CLIENT = (374, 358)  # the design's client area; the frame adds a few px
TEXTS = {  # what a paste or a drop may bring, by name
    "rien": b"",
    "nombre": b"120",
    "virgule": b"6,5",
    "neufs": b"9" * 10_000,
    "mega": b"9" * 1_000_000,
    "unicode": "é€😀\u200f\u0301日本\u00a0½".encode(),
    "invalide": b"\xff\xfe\xc3(\x80 9",
    "lignes": b"1\r\n2\n3\t4",
}
KEYS = ["Tab", "shift+Tab", "Return", "KP_Enter", "Escape", "space", "BackSpace", "Delete", "Left",
        "Right", "Up", "Down", "Home", "End", "shift+End", "Menu", "ctrl+a", "ctrl+c", "ctrl+x",
        "ctrl+v", "shift+Insert", "ctrl+z", "ctrl+y", "Insert", "F1", "alt+o", "KP_Decimal"]
TYPED = "0123456789,.-+eE aéz€ü%½\u00a0"
SANITIZER = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer:DEADLYSIGNAL")


def random_actions(seed):
    """An endless stream of actions, the same for the same seed."""
    rng = random.Random(seed)
    point = lambda: (rng.randint(-8, CLIENT[0] + 8), rng.randint(-8, CLIENT[1] + 8))
    makers = [
        (30, lambda: dict(kind="click", at=point(), button=rng.choice([1, 1, 1, 2, 3]))),
        (5, lambda: dict(kind="drag", at=point(), to=point())),
        (18, lambda: dict(kind="type", text="".join(rng.choice(TYPED) for _ in range(rng.randint(1, 8))))),
        (25, lambda: dict(kind="key", key=rng.choice(KEYS))),
        (4, lambda: dict(kind="hold", key=rng.choice(["9", "a", "ctrl+v", "BackSpace", "Return"]),
                         seconds=round(rng.uniform(0.2, 2.5), 1))),
        (7, lambda: dict(kind="selection", selection=rng.choice(["clipboard", "primary"]),
                         text=rng.choice(list(TEXTS) + [None]))),
        (4, lambda: dict(kind="read", row=rng.randint(0, 2))),
        (3, lambda: dict(kind="close_dialogs")),
        (3, lambda: dict(kind="title_bar", window=rng.randint(0, 2),
                         button=rng.choice(["minimise", "maximise", "shade"]))),
        (2, lambda: dict(kind="activate")),
    ]
    weights = [weight for weight, _ in makers]
    while True:
        yield rng.choices(makers, weights)[0][1]()


def under_wine(program):
    """Whether the program is the Windows build, which wine runs."""
    return program.endswith(".exe")


class Session:
    """The program on the display, and the means to drive it."""

    def __init__(self, program, locale, workdir):
        self.disp = display.Display()
        self.under_wine = under_wine(program)
        command = ["wine", program] if self.under_wine else [program]
        env = dict(os.environ, LC_ALL=locale, LANG=locale)
        self.stderr_path = os.path.join(workdir, "stderr.txt")
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(command, env=env, stderr=stderr)
        self.owners = {}
        self.window = poll(lambda: find_window(self.disp, "Lignomat"), 60)
        if self.window is None:
            ended = self.process.poll()
            self.abandon()
            state = "en cours" if ended is None else f"arrêté, code {ended}"
            raise Failure(f"la fenêtre n'apparaît pas en 60 s (programme {state})")
        self.pinger = Pinger(self.window.id)
        self.slowest = 0.0

    def origin(self):
        """The client area's top left on the screen."""
        at = self.window.translate_coords(self.disp.screen().root, 0, 0)
        offset = WINE_CLIENT_OFFSET if self.under_wine else (0, 0)
        return -at.x + offset[0], -at.y + offset[1]

    def alive(self):
        """Fails unless the program is running and answers within ANSWER s."""
        started = time.monotonic()
        while time.monotonic() - started < ANSWER:
            if self.process.poll() is not None:
                raise Failure(f"le programme s'est arrêté (code {self.process.returncode})")
            if self.pinger.round_trip(0.25) is not None:
                self.slowest = max(self.slowest, time.monotonic() - started)
                return
        raise Failure(f"le programme ne répond plus depuis {ANSWER} s")

    # --- the actions -------------------------------------------------------

    def send(self, action):
        getattr(self, "do_" + action["kind"])(action)

    def move(self, point):
        left, top = self.origin()
        xtest.fake_input(self.disp, X.MotionNotify, x=left + point[0], y=top + point[1])

    def do_click(self, action):
        self.move(action["at"])
        xtest.fake_input(self.disp, X.ButtonPress, action["button"])
        xtest.fake_input(self.disp, X.ButtonRelease, action["button"])
        self.disp.sync()

    def do_drag(self, action):
        self.move(action["at"])
        xtest.fake_input(self.disp, X.ButtonPress, 1)
        self.disp.sync()
        self.move(action["to"])
        xtest.fake_input(self.disp, X.ButtonRelease, 1)
        self.disp.sync()

    def do_type(self, action):
        self.disp.sync()
        subprocess.run(["xdotool", "type", "--delay", "12", "--", action["text"]], check=True)

    def do_key(self, action):
        self.disp.sync()
        subprocess.run(["xdotool", "key", "--delay", "12", "--", action["key"]], check=True)

    def do_hold(self, action):
        """The key held down while the program is asked to answer, as the
        X server repeats it."""
        self.disp.sync()
        subprocess.run(["xdotool", "keydown", "--", action["key"]], check=True)
        try:
            end = time.monotonic() + action["seconds"]
            while time.monotonic() < end:
                self.alive()
        finally:
            subprocess.run(["xdotool", "keyup", "--", action["key"]], check=True)

    def do_selection(self, action):
        """Sets the X selection or clipboard to a text, or leaves it to nobody."""
        name = action["selection"]
        atom = self.disp.intern_atom(name.upper())
        if name in self.owners:
            self.owners.pop(name).kill()
        if action["text"] is None:
            request.SetSelectionOwner(display=self.disp.display, window=X.NONE, selection=atom,
                                      time=X.CurrentTime)
            self.disp.sync()
            return
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", name, "-i"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(TEXTS[action["text"]])
        owner.stdin.close()
        self.owners[name] = owner
        poll(lambda: self.disp.get_selection_owner(atom) != X.NONE, 5)

    def do_read(self, action):
        """Selects the field of that row in the panel shown by dragging across
        it, copies it and reads the clipboard: a field holds one line, within
        its length limit."""
        if self.under_wine:
            # After a context menu, a read under wine sometimes copies a help
            # box's text instead of the field's (there the press that closes a
            # menu goes no further): fields are read back on Linux only.
            return
        if not self.in_view():
            return  # the drag would select nothing, the copy take the focused help text
        self.do_selection(dict(selection="clipboard", text=None))
        y = 145 + (70, 110, 151)[action["row"]] + 9
        # A press that closes a context menu goes no further: the menus are
        # closed first, by Escape, and the field clicked, or the copy would
        # take the text still selected where a menu was.
        for _ in range(3):
            if not poll(lambda: not self.windows(override_redirect=True), 0.5):
                self.do_key(dict(key="Escape"))
                self.alive()
        self.do_click(dict(at=(22, y), button=1))
        self.alive()
        self.do_drag(dict(at=(22, y), to=(109, y)))
        self.do_key(dict(key="ctrl+c"))
        self.alive()
        read = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              timeout=ANSWER)
        text = read.stdout.decode("utf-8", "replace")
        if "\n" in text or len(text) > 32767:
            raise Failure(f"champ lu de {len(text)} caractères : {text[:40]!r}")

    def do_title_bar(self, action):
        """A title-bar button of one of the program's windows (the window, then
        its dialogs, counted round), when the window manager offers it: the
        request that openbox's button makes."""
        windows = [self.window] + self.dialogs()
        window = windows[action["window"] % len(windows)]
        offered = self.buttons_offered(window)
        atom = self.disp.intern_atom
        toggle = 2  # _NET_WM_STATE's "toggle", from a user's click (source 1)
        if action["button"] == "minimise" and "_NET_WM_ACTION_MINIMIZE" in offered:
            ask_window_manager(self.disp, window, "WM_CHANGE_STATE", [3, 0, 0, 0, 0])
        elif action["button"] == "maximise" and "_NET_WM_ACTION_MAXIMIZE_HORZ" in offered:
            ask_window_manager(self.disp, window, "_NET_WM_STATE", [toggle, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                                    atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0])
        elif action["button"] == "shade" and "_NET_WM_ACTION_SHADE" in offered:
            ask_window_manager(self.disp, window, "_NET_WM_STATE", [toggle, atom("_NET_WM_STATE_SHADED"), 0, 1, 0])

    def buttons_offered(self, window):
        """The actions of the buttons on the window's title bar. Under wine,
        those Windows draws for the window's style, as wine says them in its
        Motif hints (openbox's frame around wine's dialogs offers a minimise
        that wine, and Windows, never carry out)."""
        if self.under_wine:
            motif = window.get_full_property(self.disp.intern_atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
            functions = motif.value[1] if motif is not None and motif.value[0] & 1 else 0
            # Bit 1 ("all") turns the others into exceptions.
            return {name for bit, name in ((8, "_NET_WM_ACTION_MINIMIZE"), (16, "_NET_WM_ACTION_MAXIMIZE_HORZ"))
                    if bool(functions & bit) != bool(functions & 1)}
        allowed = window.get_full_property(self.disp.intern_atom("_NET_WM_ALLOWED_ACTIONS"), X.AnyPropertyType)
        return {self.disp.get_atom_name(atom) for atom in (allowed.value if allowed is not None else [])}

    def do_activate(self, _action):
        """The window brought forward as a taskbar's click brings it (minimised,
        shaded or behind)."""
        ask_window_manager(self.disp, self.window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0, 0, 0])

    def in_view(self):
        """Whether the window is shown whole: not minimised, not shaded."""
        return not net_wm_state(self.disp, self.window) & {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SHADED"}

    def do_close_dialogs(self, _action):
        """Closes the program's other windows (dialogs) by their close box."""
        for window in self.dialogs():
            close_window(self.disp, window)

    def dialogs(self):
        return [window for window in self.windows(override_redirect=False) if window.get_wm_name()]

    def windows(self, override_redirect):
        """The program's other viewable windows: its dialogs (framed by the
        window manager), or its menus and tips (override-redirect)."""
        found = []
        for window in self.disp.screen().root.query_tree().children:
            try:  # a window can vanish while the tree is read
                for candidate in [window] + list(window.query_tree().children):
                    attributes = candidate.get_attributes()
                    if (candidate.id != self.window.id and attributes.map_state == X.IsViewable
                            and bool(attributes.override_redirect) == override_redirect
                            and candidate.get_wm_class() == self.window.get_wm_class()):
                        found.append(candidate)
            except Xlib.error.XError:
                continue
        return found

    def finish(self):
        """Closes menus and dialogs, then the window: exit code 0, no
        sanitizer report."""
        for _ in range(10):
            self.do_key(dict(key="Escape"))
            self.do_close_dialogs(None)
            close_window(self.disp, self.window)
            try:
                self.process.wait(2)
                break
            except subprocess.TimeoutExpired:
                continue
        self.stop_owners()
        if self.process.poll() is None:
            self.process.kill()
            raise Failure("la fenêtre ne se ferme pas")
        with open(self.stderr_path, encoding="utf-8", errors="replace") as stderr:
            report = SANITIZER.search(stderr.read())
        if report:
            raise Failure(f"rapport de sanitizer : {report.group(0)} (voir {self.stderr_path})")
        if self.process.returncode != 0:
            raise Failure(f"code de sortie {self.process.returncode}")

    def stop_owners(self):
        """Ends the xclip processes that hold a selection for the test."""
        for owner in self.owners.values():
            owner.kill()

    def abandon(self):
        self.stop_owners()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Failure(Exception):
    pass


def run(program, locale, actions, log_path, workdir, deadline=None):
    """Sends the actions, each written to the log first; returns the failure
    (None when the run passed), the actions sent and the slowest answer."""
    try:
        session = Session(program, locale, workdir)
    except Failure as failure:
        return str(failure), [], 0.0
    sent = []
    with open(log_path, "w", encoding="utf-8") as log:
        log.write(json.dumps({"locale": locale}) + "\n")
        try:
            for action in actions:
                if deadline is not None and time.monotonic() > deadline:
                    break
                log.write(json.dumps(action, ensure_ascii=False) + "\n")
                log.flush()
                os.fsync(log.fileno())
                sent.append(action)
                session.send(action)
                session.alive()
            session.finish()
            return None, sent, session.slowest
        except (Failure, subprocess.SubprocessError) as failure:
            session.abandon()
            return str(failure), sent, session.slowest


def read_log(path):
    with open(path, encoding="utf-8") as log:
        lines = [json.loads(line) for line in log if line.strip()]
    return lines[0]["locale"], lines[1:]


def reduce(program, locale, actions, path, workdir):
    """Delta debugging: the shortest sublist of `actions` found that still fails."""
    trial = os.path.join(workdir, "essai.log")
    fails = lambda subset: run(program, locale, subset, trial, workdir)[0] is not None
    chunks = 2
    while len(actions) >= 2:
        size = (len(actions) + chunks - 1) // chunks
        parts = [actions[i:i + size] for i in range(0, len(actions), size)]
        for i in range(len(parts)):
            rest = [a for j, part in enumerate(parts) if j != i for a in part]
            if fails(parts[i]):
                actions, chunks = parts[i], 2
                break
            if fails(rest):
                actions, chunks = rest, max(chunks - 1, 2)
                break
        else:
            if chunks >= len(actions):
                break
            chunks = min(len(actions), chunks * 2)
    shortest = path + ".reduit"
    run(program, locale, actions, shortest, workdir)
    return shortest, len(actions)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--actions", type=int)
    parser.add_argument("--locale", default="C.UTF-8")
    parser.add_argument("--log", help="where the log goes (by default a new file in the temporary folder)")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--replay", metavar="LOG")
    group.add_argument("--reduce", metavar="LOG")
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="lignomat-monkey-")
    log_path = args.log or os.path.join(workdir, f"graine-{args.seed}.log")
    manager = start_window_manager(display.Display())
    try:
        if args.reduce:
            locale, actions = read_log(args.reduce)
            shortest, count = reduce(args.program, locale, actions, args.reduce, workdir)
            print(f"{count} action(s) échouent encore : {shortest}")
            return
        if args.replay:
            locale, actions = read_log(args.replay)
            deadline = None
        else:
            locale, deadline = args.locale, time.monotonic() + args.seconds
            actions = random_actions(args.seed)
            if args.actions is not None:
                actions, deadline = (next(actions) for _ in range(args.actions)), None
        started = time.monotonic()
        failure, sent, slowest = run(args.program, locale, actions, log_path, workdir, deadline)
    finally:
        manager.kill()
    counts = {}
    for action in sent:
        counts[action["kind"]] = counts.get(action["kind"], 0) + 1
    summary = ", ".join(f"{kind} {count}" for kind, count in sorted(counts.items()))
    unread = " ; champs non relus sous wine" if under_wine(args.program) else ""
    print(f"{len(sent)} actions en {time.monotonic() - started:.0f} s ({summary}) ; "
          f"réponse la plus lente {slowest * 1000:.0f} ms ; {locale}{unread}")
    if failure:
        raise SystemExit(f"échec après l'action {len(sent)} : {failure}\njournal : {log_path}")


if __name__ == "__main__":
    main()
