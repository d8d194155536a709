#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on an X display with a window manager (openbox) and an
accessibility bus, as a user and a screen reader meet it. Run under
xvfb-run and dbus-run-session: desktop_test.py PROGRAM.

Checks the frame the window asks for and where it stands, the window at
twice the design density, what AT-SPI reports (roles, names, descriptions,
states), the typical road driven through AT-SPI, the French edit menu on a
right click, that a held key is filtered once, at its release, that a
character refused by a length limit is not announced, and that whatever
the window manager does to them (a message window minimised, the window
minimised), the program's windows stay within reach: back by themselves,
through the taskbar (tint2) or Alt+Tab."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib
from Xlib import X, display

from x_display import (TIMEOUT, ask_window_manager, check, click, close_window, find_window, key, poll, report,
                       start_window_manager, wait_for)
SCREEN = (1024, 768)
HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_TASK = (75, SCREEN[1] - 15)  # the first task button of the taskbar (tint2rc)


# --- X11 -------------------------------------------------------------------

def cardinals(disp, window, name):
    prop = window.get_full_property(disp.intern_atom(name), X.AnyPropertyType)
    return list(prop.value) if prop is not None else None


def enable_assistive_technology():
    """Says on the accessibility bus that a screen reader runs, as one does."""
    pyatspi.Registry.getDesktop(0)  # starts the accessibility bus
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    value = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set", value,
                  None, Gio.DBusCallFlags.NONE, -1, None)


def start_program(program, **env):
    return subprocess.Popen([program], env=dict(os.environ, **env))


# openbox's frame in its default theme takes 2 × 21 px (one pixel of border
# each side, a title bar over the top). Worked out by hand from the design
# (client 374 × 358, outer 380–382 × 380–385, both doubled at scale 2) and
# the 1024 × 768 screen:
#   scale 1: outer 376 × 379, held at the minimum 380 × 380 → client 378 × 359,
#            frame at (1024 − 380) / 2 = 322, (768 − 380) / 2 = 194;
#   scale 2: outer 750 × 737, held at the minimum 760 × 760 → client 758 × 739,
#            frame at 132, 4.
OPENBOX_FRAME = (2, 21)
CLIENT = {1: (378, 359), 2: (758, 739)}
FRAME_AT = {1: (322, 194), 2: (132, 4)}


def check_frame(disp, window, scale):
    """Hints, size limits through the real frame, outer frame centred."""
    motif = cardinals(disp, window, "_MOTIF_WM_HINTS")
    check(motif is not None and motif[:3] == [3, 0x24, 0x0A],
          f"indications Motif : déplacer et fermer, bordure et titre attendus, lu {motif}")
    kind = cardinals(disp, window, "_NET_WM_WINDOW_TYPE")
    check(kind == [disp.intern_atom("_NET_WM_WINDOW_TYPE_UTILITY")], f"type de fenêtre {kind}")
    left, right, top, bottom = wait_for(lambda: cardinals(disp, window, "_NET_FRAME_EXTENTS"), "pas de cadre")
    check((left + right, top + bottom) == OPENBOX_FRAME, f"cadre d'openbox {left + right}×{top + bottom}")
    geometry = window.get_geometry()
    origin = window.translate_coords(disp.screen().root, 0, 0)
    check((geometry.width, geometry.height) == CLIENT[scale],
          f"zone client {geometry.width}×{geometry.height}, attendue {CLIENT[scale]}")
    frame_at = (-origin.x - left, -origin.y - top)
    check(frame_at == FRAME_AT[scale], f"cadre en {frame_at}, attendu en {FRAME_AT[scale]}")


# --- AT-SPI ----------------------------------------------------------------

def application_of(process):
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid and app.childCount > 0:
                return app
        return None
    return wait_for(found, "le programme n'apparaît pas sur le bus d'accessibilité")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def windows_of(app, role):
    """The application's top-level windows of `role`; one that closes while
    the list is read (its object gone from the bus) is left out."""
    found = []
    for window in app:
        try:
            if window is not None and window.getRoleName() == role:
                found.append(window)
        except GLib.GError:
            continue
    return found


def named(app, role, name):
    return [n for n in descendants(app) if n.getRoleName() == role and n.name == name]


def one(app, role, name, index=0):
    nodes = named(app, role, name)
    if len(nodes) <= index:
        raise SystemExit(f"échec : pas de {role} « {name} »")
    return nodes[index]


def has_state(node, state):
    return node.getState().contains(state)


def text_of(node):
    return node.queryText().getText(0, -1)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(next(i for i, name in enumerate(names) if name.lower() in ("press", "toggle", "click")))


def centre_of(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def check_tree(app):
    window = next(n for n in app if n is not None)
    check((window.getRoleName(), window.name) == ("frame", "Lignomat"), f"fenêtre : {window.getRoleName()}")
    for name in ("Calcul lignes / erlang", "Calcul erlang / trafic", "Choix du calcul", "Aide"):
        check(len(named(app, "panel", name)) == 1, f"panneau « {name} »")
    check(not [n for n in descendants(app) if n.getRoleName() == "frame" and n is not window],
          "un panneau se présente comme une fenêtre")
    descriptions = {n.description for n in named(app, "push button", "OK")}
    check(len(descriptions) == 2 and "" not in descriptions, f"boutons OK : {descriptions}")
    for name in ("Aide du calcul lignes / erlang", "Aide du calcul erlang / trafic",
                 "Aide pour dimensionner un nombre de lignes"):
        check(len(named(app, "text", name)) == 1, f"zone d'aide « {name} »")
    for name in ("Erlang (valeur entre 0.1 et 180)", "Probabilité de perte (valeur % de  0.01 à 99.99)",
                 "Nb Lignes ( de 1 à 180)", "Nombre d'appels par heure", "Durée moyenne des appels en secondes"):
        check(len(named(app, "text", name)) >= 1, f"champ « {name} »")
    result = one(app, "text", "Erlang (valeur entre 0.1 et 180)", 1)
    check(has_state(result, pyatspi.STATE_READ_ONLY) and not has_state(result, pyatspi.STATE_EDITABLE),
          "le champ du résultat se dit modifiable")
    check(has_state(one(app, "radio button", "Nb Lignes ( de 1 à 180)"), pyatspi.STATE_CHECKED),
          "« Nb Lignes » n'est pas coché")


def check_information_alert(disp, app):
    """Bad input answers with a modal alert whose icon is named, in a fixed
    dialog frame."""
    press(one(app, "push button", "Calcul erlang / trafic"))
    one(app, "text", "Nombre d'appels par heure").queryEditableText().setTextContents("")
    press(one(app, "push button", "OK", 1))
    alert = wait_for(lambda: next(iter(windows_of(app, "alert")), None), "pas de fenêtre « Informations » en alerte")
    check(alert.name == "Informations" and has_state(alert, pyatspi.STATE_MODAL), "alerte non modale")
    window = wait_for(lambda: find_window(disp, "Informations"), "pas de fenêtre X « Informations »")
    motif = cardinals(disp, window, "_MOTIF_WM_HINTS")
    check(motif is not None and motif[:3] == [3, 0x24, 0x0A], f"cadre de « Informations » : {motif}")
    kind = cardinals(disp, window, "_NET_WM_WINDOW_TYPE")
    check(kind == [disp.intern_atom("_NET_WM_WINDOW_TYPE_DIALOG")], f"type de « Informations » : {kind}")
    check([n for n in descendants(alert) if n.getRoleName() in ("image", "label") and n.name == "Information"],
          "icône de l'alerte sans nom")
    check(any(n.getRoleName() == "label" and n.name == "Saisie de valeur incorrecte !" for n in descendants(alert)),
          "texte de l'alerte absent")
    press(one(alert, "push button", "OK"))
    wait_for(lambda: not windows_of(app, "alert"), "l'alerte ne se ferme pas")


def check_typical_road(app):
    press(one(app, "push button", "Calcul erlang / trafic"))
    one(app, "text", "Nombre d'appels par heure").queryEditableText().setTextContents("120")
    one(app, "text", "Durée moyenne des appels en secondes").queryEditableText().setTextContents("90")
    press(one(app, "push button", "OK", 1))
    result = one(app, "text", "Erlang (valeur entre 0.1 et 180)", 1)
    wait_for(lambda: text_of(result) == "3.000", "le trafic calculé n'est pas lu")
    try:
        result.queryEditableText().setTextContents("9")
    except NotImplementedError:
        pass
    check(text_of(result) == "3.000", "le champ du résultat accepte un texte écrit par l'accessibilité")
    press(one(app, "push button", "Calcul lignes / erlang"))
    radio = one(app, "radio button", "Probabilité de perte (valeur % de  0.01 à 99.99)")
    press(radio)
    wait_for(lambda: has_state(radio, pyatspi.STATE_CHECKED), "le bouton radio ne se coche pas")
    one(app, "text", "Nb Lignes ( de 1 à 180)").queryEditableText().setTextContents("5")
    press(one(app, "push button", "OK", 0))
    loss = one(app, "text", "Probabilité de perte (valeur % de  0.01 à 99.99)")
    wait_for(lambda: text_of(loss) != "", "la perte calculée n'est pas lue")
    check(text_of(loss) == "11.00", f"perte pour 3 erlang sur 5 lignes : {text_of(loss)}")


# --- menus and events ------------------------------------------------------

def popup_windows(disp):
    found = []
    for window in disp.screen().root.query_tree().children:
        try:
            attributes = window.get_attributes()
            if (attributes.map_state == X.IsViewable and attributes.override_redirect
                    and window.get_wm_class() == ("lignomat", "lignomat")):
                found.append(window)
        except Exception:  # a window can vanish while the tree is read
            continue
    return found


def pump_events(milliseconds):
    """Lets the accessibility events that have arrived reach their listeners."""
    loop = GLib.MainLoop()
    GLib.timeout_add(milliseconds, loop.quit)
    loop.run()


def check_edit_menu(disp, app):
    """A right click opens the field's menu, in French. Qt lists no popup menu
    among the application's windows: its items are read from the one that
    takes the focus when the arrow key enters the menu."""
    before = len(popup_windows(disp))
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "menu item":
            focused.append(event.source)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    click(disp, centre_of(one(app, "text", "Nombre d'appels par heure")), 3)
    wait_for(lambda: len(popup_windows(disp)) > before, "pas de menu contextuel")
    key(disp, "Down", X.KeyPress)
    key(disp, "Down", X.KeyRelease)
    pump_events(500)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    menu = focused[-1].parent if focused else []
    items = [n.name.split("\t")[0].replace("&", "") for n in menu if n is not None and n.getRoleName() == "menu item"]
    check(items[:3] == ["Annuler", "Rétablir", "Couper"] and "Tout sélectionner" in items, f"menu : {items}")
    key(disp, "Escape", X.KeyPress)
    key(disp, "Escape", X.KeyRelease)
    wait_for(lambda: len(popup_windows(disp)) == before, "le menu contextuel ne se ferme pas")


def check_refused_key_not_announced(disp, app):
    """A character the length limit refuses is not announced as inserted."""
    press(one(app, "push button", "Calcul lignes / erlang"))
    lines = one(app, "text", "Nb Lignes ( de 1 à 180)")
    lines.queryEditableText().setTextContents("")
    inserted = []

    def on_insert(event):
        if event.source is not None and event.source.name == lines.name:
            inserted.append(event.any_data)

    pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
    wait_for(lambda: has_state(lines, pyatspi.STATE_SHOWING), "le panneau des lignes ne s'affiche pas")
    lines.queryComponent().grabFocus()
    wait_for(lambda: has_state(lines, pyatspi.STATE_FOCUSED), "le champ des lignes ne prend pas le focus")
    for digit in "1234":
        key(disp, digit, X.KeyPress)
        key(disp, digit, X.KeyRelease)
    pump_events(700)
    pyatspi.Registry.deregisterEventListener(on_insert, "object:text-changed:insert")
    check(text_of(lines) == "123", f"champ limité à 3 caractères : « {text_of(lines)} »")
    check(inserted == ["1", "2", "3"], f"insertions annoncées : {inserted}")


def check_held_key(disp, app):
    calls = one(app, "text", "Nombre d'appels par heure")
    calls.queryEditableText().setTextContents("")
    click(disp, centre_of(calls))
    key(disp, "a", X.KeyPress)
    time.sleep(1.2)  # the server repeats the key meanwhile
    held = text_of(calls)
    key(disp, "a", X.KeyRelease)
    check(len(held) > 2 and set(held) == {"a"}, f"touche tenue : « {held} » pendant l'appui")
    wait_for(lambda: text_of(calls) == "", "le filtre ne passe pas au relâchement")


# --- the window manager --------------------------------------------------

NORMAL, ICONIC = 1, 3


def wm_state(disp, window):
    prop = window.get_full_property(disp.intern_atom("WM_STATE"), X.AnyPropertyType)
    return prop.value[0] if prop is not None and len(prop.value) else None


def shown(disp, window):
    return wm_state(disp, window) == NORMAL and window.get_attributes().map_state == X.IsViewable


def minimise(disp, window):
    """Asks the window manager to minimise the window, as its minimise button does."""
    ask_window_manager(disp, window, "WM_CHANGE_STATE", [ICONIC, 0, 0, 0, 0])


def after_minimise(disp, window, seconds):
    """What becomes of the window within `seconds` of a minimise request: the
    unmaps and maps seen, in order."""
    window.change_attributes(event_mask=X.StructureNotifyMask)
    minimise(disp, window)
    seen = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while disp.pending_events():
            event = disp.next_event()
            if event.type in (X.UnmapNotify, X.MapNotify) and event.window.id == window.id:
                seen.append("unmap" if event.type == X.UnmapNotify else "map")
        time.sleep(0.02)
    return seen


def check_kept_within_reach(disp, app, window, process):
    """A message window minimised comes back at once with the window, its OK
    focused; the window minimised comes back from the taskbar and Alt+Tab;
    a close request then ends the program."""
    press(one(app, "push button", "Calcul erlang / trafic"))
    one(app, "text", "Nombre d'appels par heure").queryEditableText().setTextContents("")
    press(one(app, "push button", "OK", 1))
    box = wait_for(lambda: find_window(disp, "Informations"), "pas de fenêtre « Informations »")
    seen = after_minimise(disp, box, 1)
    check(seen[:2] == ["unmap", "map"], f"« Informations » réduite puis rendue ? vu : {seen}")
    check(shown(disp, box) and shown(disp, window),
          f"après réduction, « Informations » {wm_state(disp, box)}, fenêtre {wm_state(disp, window)}")
    alert = wait_for(lambda: next(iter(windows_of(app, "alert")), None), "l'alerte a disparu")
    ok = one(alert, "push button", "OK")
    check(poll(lambda: has_state(ok, pyatspi.STATE_FOCUSED), 1), "OK n'a pas le focus au retour")
    key(disp, "Return", X.KeyPress)
    key(disp, "Return", X.KeyRelease)
    wait_for(lambda: not windows_of(app, "alert"), "Entrée ne ferme pas")
    for way, bring_back in (("la barre des tâches", lambda: click(disp, FIRST_TASK)),
                            ("Alt+Tab", lambda: alt_tab(disp))):
        minimise(disp, window)
        wait_for(lambda: wm_state(disp, window) == ICONIC, "la fenêtre ne se réduit pas")
        bring_back()
        check(poll(lambda: shown(disp, window), 2), f"la fenêtre réduite ne revient pas par {way}")
    close_window(disp, window)
    check(process.wait(TIMEOUT) == 0, f"code de sortie {process.returncode} après la demande de fermeture")


def alt_tab(disp):
    key(disp, "Alt_L", X.KeyPress)
    key(disp, "Tab", X.KeyPress)
    key(disp, "Tab", X.KeyRelease)
    time.sleep(0.2)
    key(disp, "Alt_L", X.KeyRelease)


def start_taskbar(disp):
    """tint2, once its panel is on the screen."""
    panel = subprocess.Popen(["tint2", "-c", os.path.join(HERE, "tint2rc")], stderr=subprocess.DEVNULL)
    wait_for(lambda: find_window(disp, "tint2"), "tint2 ne démarre pas")
    return panel


def main():
    program = sys.argv[1]
    disp = display.Display()
    manager = start_window_manager(disp)
    taskbar = start_taskbar(disp)
    enable_assistive_technology()
    process = start_program(program)
    try:
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre Lignomat n'apparaît pas")
        check_frame(disp, window, 1)
        app = application_of(process)
        check_tree(app)
        check_edit_menu(disp, app)
        check_held_key(disp, app)
        check_refused_key_not_announced(disp, app)
        check_information_alert(disp, app)
        check_typical_road(app)
        check_kept_within_reach(disp, app, window, process)

        process = start_program(program, QT_ENABLE_HIGHDPI_SCALING="0", QT_FONT_DPI="192")
        window = wait_for(lambda: find_window(disp, "Lignomat"), "la fenêtre à 192 dpi n'apparaît pas")
        check_frame(disp, window, 2)
        app = application_of(process)
        size = tuple(one(app, "text", "Nombre d'appels par heure").queryComponent().getSize())
        check(size == (178, 38), f"champ à 192 dpi : {size}")
    finally:
        if process.poll() is None:
            process.kill()
        taskbar.kill()
        manager.kill()
    report("cadre, densité, accessibilité, menu, touche tenue et fenêtres à portée : conformes")


if __name__ == "__main__":
    main()
