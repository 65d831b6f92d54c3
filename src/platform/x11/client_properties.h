// What the X server and the window manager say of one client window, asked for in one round
// trip: its attributes, geometry and origin on the root, its process, frame extents, window
// types, states and allowed actions (EWMH), the window it is transient for and its WM_STATE
// (ICCCM). Each part is missing when the window does not have it or is gone.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <optional>

#include "platform/x11/xcb_reply.h"

namespace lg {

class ClientProperties {
  public:
    ClientProperties(xcb_connection_t* connection, xcb_ewmh_connection_t& ewmh, xcb_window_t root,
                     xcb_atom_t wmState, xcb_window_t client);
    ~ClientProperties();
    ClientProperties(const ClientProperties&) = delete;
    ClientProperties& operator=(const ClientProperties&) = delete;

    // Enough is known to describe the window.
    bool complete() const { return attributes && geometry && origin; }
    // The window the client is transient for; XCB_NONE when it is for none.
    xcb_window_t transientFor() const;
    // ICCCM's state (3: iconic); 0 when the window has none.
    std::uint32_t iccmState() const;

    Freed<xcb_get_window_attributes_reply_t> attributes;
    Freed<xcb_get_geometry_reply_t> geometry;
    Freed<xcb_translate_coordinates_reply_t> origin;
    std::optional<std::uint32_t> pid;
    std::optional<xcb_ewmh_get_extents_reply_t> extents;
    // Each list only where its flag says it came.
    xcb_ewmh_get_atoms_reply_t types{}, states{}, actions{};
    bool typed = false, stated = false, allowed = false;

  private:
    Freed<xcb_get_property_reply_t> transient_;
    Freed<xcb_get_property_reply_t> wmState_;
};

}  // namespace lg
