#include "platform/qt/window_manager_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace lg {

namespace {

constexpr std::uint32_t kMoveResizeMove = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kFromApplication = 1;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Whether the window manager lists _NET_WM_MOVERESIZE in the root's _NET_SUPPORTED.
bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t moveResize) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    bool found = false;
    if (reply) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = atoms[i] == moveResize;
    }
    std::free(reply);
    return found;
}

}  // namespace

bool StartWindowManagerMove(QWidget& window, QPoint pressedAt) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static std::optional<xcb_atom_t> moveResize;
    static bool supported = false;
    if (!moveResize) {
        moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
        supported = *moveResize != XCB_NONE && Supported(connection, root, *moveResize);
    }
    if (!supported) return false;

    // The press point in device pixels, as the window manager counts.
    const qreal ratio = window.devicePixelRatioF();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = *moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(qRound(pressedAt.x() * ratio));
    message.data.data32[1] = static_cast<std::uint32_t>(qRound(pressedAt.y() * ratio));
    message.data.data32[2] = kMoveResizeMove;
    message.data.data32[3] = kLeftButton;
    message.data.data32[4] = kFromApplication;
    // The button's own grab goes, so that the window manager can take the pointer.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

}  // namespace lg
