// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "window_manager.h"

namespace lignomat {

namespace {

// Talks to the X server over the connection Qt already holds, to hint at a window's frame, measure
// that frame and ask whether a key is down. The three public functions fetch the connection first
// and fall back to Qt's knowledge, or do nothing, when there is none. Replies are read
// synchronously and freed through one owning pointer type. Frame measuring is a conversation: find
// the root window, check that the window manager supports the request, send it, then poll the
// window's property for the answer.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands over replies allocated with malloc, so they must go to free, not delete. A null reply
// may be wrapped too: callers test for it, and no deleter runs.
template <class Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

// Null when Qt runs on a platform other than X11, which callers take as the sign to fall back.
xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms this file speaks, interned once for the program's connection:
// every request sent before the first reply is read.
struct Atoms {
  // The order must match the names in AtomsOf, which fills this struct by position.
  xcb_atom_t motifHints, windowType, utility, dialog, supported, requestExtents, frameExtents;
};

const Atoms& AtomsOf(xcb_connection_t* connection) {
  // Only the first call's connection is used; later calls get the same atoms back.
  static const Atoms atoms = [connection] {
    constexpr std::array names{"_MOTIF_WM_HINTS",
                               "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_UTILITY",
                               "_NET_WM_WINDOW_TYPE_DIALOG",
                               "_NET_SUPPORTED",
                               "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
      cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, names.size()> values{};
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto reply = Own(xcb_intern_atom_reply(connection, cookies[i], nullptr));
      // The requests create atoms that do not exist yet, so NONE here means that the request
      // itself failed.
      values[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return Atoms{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
  }();
  return atoms;
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
  const auto reply = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  return reply != nullptr ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the running window manager lists `atom` in _NET_SUPPORTED.
bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
  const auto reply = Own(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, AtomsOf(connection).supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  // A property that is not set comes back with format 0 and fails this test.
  if (reply == nullptr || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 40 bytes hold 10 atoms.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, atom) != atoms + count;
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents) {
  const auto reply = Own(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  // Four 32-bit values make 16 bytes; anything else, including a property not yet set, counts as
  // no answer.
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
    return std::nullopt;
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom: 1,
  // 2, 30, 4 becomes QMargins(1, 30, 2, 4).
  return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                  static_cast<int>(value[3]));
}

// The Motif hints a fixed frame asks for.
constexpr uint32_t kMotifFunctionsAndDecorations = 1U | 2U;
// Bit 0x01 must stay clear in both masks: it means "all", and turns the other bits into
// exceptions.
constexpr uint32_t kMotifMoveAndClose = 0x04U | 0x20U;
constexpr uint32_t kMotifBorderAndTitle = 0x02U | 0x08U;

}  // namespace

void RequestFixedFrame(QWidget* window, FrameRole role) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const Atoms& atoms = AtomsOf(connection);
  // The last two words, input mode and status, are ignored because the flags in the first word do
  // not announce them.
  const std::array<uint32_t, 5> hints{kMotifFunctionsAndDecorations, kMotifMoveAndClose, kMotifBorderAndTitle,
                                      0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.motifHints, atoms.motifHints, 32,
                      hints.size(), hints.data());
  const xcb_atom_t type = role == FrameRole::ToolWindow ? atoms.utility : atoms.dialog;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.windowType, XCB_ATOM_ATOM, 32, 1, &type);
  // xcb buffers requests; the flush sends the hints before the window is shown.
  xcb_flush(connection);
}

// Blocks the calling thread until the window manager answers or the deadline passes.
std::optional<QMargins> FrameExtents(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return FrameMarginsFromQt(window);  // another platform: offscreen, Wayland
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = RootOf(connection, id);
  const xcb_atom_t request = AtomsOf(connection).requestExtents;
  const xcb_atom_t extents = AtomsOf(connection).frameExtents;
  // Without this check, a window manager that does not know the request would cost the full wait.
  if (root == XCB_WINDOW_NONE || !Supports(connection, root, request)) return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  // Sent to the root with the substructure masks, the event reaches the window manager, which
  // listens there; the message's window field tells it which window is meant.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The window manager answers by setting the property; a quiet one is
  // given half a second.
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 500ms;
  do {
    if (auto margins = ReadFrameExtents(connection, id, extents)) return margins;
    std::this_thread::sleep_for(2ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

bool KeyStillDown(quint32 nativeScanCode) {
  xcb_connection_t* connection = Connection();
  // Key codes fit in 8 bits, and the key map has 32 bytes, so a larger code would index past its
  // end.
  if (connection == nullptr || nativeScanCode == 0 || nativeScanCode > 255) return false;
  const auto keymap = Own(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
  // One bit per key: code 38 is bit 6 of byte 4. The map shows the keyboard at the time of the
  // query, not of the event; a failed query counts as released, so the release is still reported.
  return keymap != nullptr && (keymap->keys[nativeScanCode / 8] & (1U << (nativeScanCode % 8))) != 0;
}

}  // namespace lignomat
