#include "platform/x11/client_style.h"

#include <algorithm>
#include <iterator>

#include "platform/messages.h"

namespace lg {

namespace {

constexpr std::uint32_t kWmStateIconic = 3;

bool Contains(const xcb_ewmh_get_atoms_reply_t& atoms, xcb_atom_t atom) {
    return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) !=
           atoms.atoms + atoms.atoms_len;
}

bool IsPopup(const ClientProperties& client, const xcb_ewmh_connection_t& ewmh) {
    const xcb_atom_t secondary[] = {
        ewmh._NET_WM_WINDOW_TYPE_DIALOG,        ewmh._NET_WM_WINDOW_TYPE_UTILITY,
        ewmh._NET_WM_WINDOW_TYPE_SPLASH,        ewmh._NET_WM_WINDOW_TYPE_TOOLBAR,
        ewmh._NET_WM_WINDOW_TYPE_MENU,          ewmh._NET_WM_WINDOW_TYPE_DOCK,
        ewmh._NET_WM_WINDOW_TYPE_DESKTOP,       ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
        ewmh._NET_WM_WINDOW_TYPE_TOOLTIP,       ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU,
        ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, ewmh._NET_WM_WINDOW_TYPE_COMBO,
        ewmh._NET_WM_WINDOW_TYPE_DND,
    };
    if (client.attributes->override_redirect != 0) return true;
    if (!client.typed || client.types.atoms_len == 0) {
        return client.transientFor() != XCB_NONE;  // a transient window without a type is a dialog
    }
    // The first type the window names that we know decides.
    for (std::uint32_t i = 0; i < client.types.atoms_len; ++i) {
        const xcb_atom_t type = client.types.atoms[i];
        if (type == ewmh._NET_WM_WINDOW_TYPE_NORMAL) return false;
        if (std::find(std::begin(secondary), std::end(secondary), type) != std::end(secondary)) {
            return true;
        }
    }
    return false;
}

std::uint32_t Boxes(const ClientProperties& client, const xcb_ewmh_connection_t& ewmh) {
    if (!client.allowed) return 0;
    std::uint32_t style = 0;
    if (Contains(client.actions, ewmh._NET_WM_ACTION_MINIMIZE)) style |= WS_MINIMIZEBOX;
    if (Contains(client.actions, ewmh._NET_WM_ACTION_MAXIMIZE_HORZ) &&
        Contains(client.actions, ewmh._NET_WM_ACTION_MAXIMIZE_VERT)) {
        style |= WS_MAXIMIZEBOX;
    }
    if (Contains(client.actions, ewmh._NET_WM_ACTION_RESIZE)) style |= WS_THICKFRAME;
    return style;
}

bool IsHidden(const ClientProperties& client, const xcb_ewmh_connection_t& ewmh) {
    return (client.stated && Contains(client.states, ewmh._NET_WM_STATE_HIDDEN)) ||
           client.iccmState() == kWmStateIconic ||
           client.attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

xcb_ewmh_get_extents_reply_t CaptionExtents(const ClientProperties& client) {
    if (client.extents && client.extents->top > 0 && !client.attributes->override_redirect) {
        return *client.extents;
    }
    return xcb_ewmh_get_extents_reply_t{};
}

std::uint32_t ClientStyle(const ClientProperties& client, const xcb_ewmh_connection_t& ewmh) {
    std::uint32_t style = IsPopup(client, ewmh) ? WS_POPUP : WS_OVERLAPPED;
    if (CaptionExtents(client).top > 0) style |= WS_CAPTION | WS_SYSMENU;
    style |= Boxes(client, ewmh);
    return style | WS_VISIBLE | (IsHidden(client, ewmh) ? WS_MINIMIZE : 0);
}

Rect FrameRect(const ClientProperties& client) {
    const xcb_ewmh_get_extents_reply_t extents = CaptionExtents(client);
    const int x = client.origin->dst_x;
    const int y = client.origin->dst_y;
    return Rect{x - static_cast<int>(extents.left), y - static_cast<int>(extents.top),
                x + client.geometry->width + static_cast<int>(extents.right),
                y + client.geometry->height + static_cast<int>(extents.bottom)};
}

}  // namespace lg
