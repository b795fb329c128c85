/*
 * Adds two states to the list an X11 window already carries. The connection comes from Qt, the
 * server gives the atoms for the names, and the present list is read, completed and written back
 * whole. Without an X11 connection, or for a widget that is not a window, nothing happens.
 */
#include "platform/gui/TaskbarHint.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_connection_t* X11Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::vector<xcb_atom_t> States(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  std::vector<xcb_atom_t> states;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
  if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes, so 8 bytes make two atoms; they are copied because the reply is
    // freed below.
    states.assign(atoms, atoms + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
  }
  std::free(reply);
  return states;
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window.isWindow()) return;
  const auto id = xcb_window_t(window.winId());
  const xcb_atom_t property = Atom(connection, "_NET_WM_STATE");
  std::vector<xcb_atom_t> states = States(connection, id, property);
  // The write below replaces the whole property, so the states found stay in the list and only
  // absent ones join it.
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
    if (const xcb_atom_t skip = Atom(connection, name); std::find(states.begin(), states.end(), skip) == states.end())
      states.push_back(skip);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                      uint32_t(states.size()), states.data());
  // xcb buffers its requests; without the flush the change could still be waiting when the window
  // is shown.
  xcb_flush(connection);
}
