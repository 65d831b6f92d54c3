// How another program's window looks to the window system, from what X says of it. Its style
// comes from its type, frame, allowed actions and state: a normal window with a minimise action
// has WS_MINIMIZEBOX; dialogs, utilities, splash screens and override-redirect windows are
// popups, and so is a transient window without a type; hidden or unmapped is iconic; a window
// without frame extents (client-side decorations) has no caption. Its rectangle is its frame.
#pragma once

#include <xcb/xcb_ewmh.h>

#include <cstdint>

#include "platform/win_types.h"
#include "platform/x11/client_properties.h"

namespace lg {

// The frame extents around a caption the window manager draws; all 0 for a window without one.
xcb_ewmh_get_extents_reply_t CaptionExtents(const ClientProperties& client);
// GWL_STYLE bits, WS_VISIBLE always among them.
std::uint32_t ClientStyle(const ClientProperties& client, const xcb_ewmh_connection_t& ewmh);
// The whole window on the screen: the client and the frame around its caption.
Rect FrameRect(const ClientProperties& client);

}  // namespace lg
