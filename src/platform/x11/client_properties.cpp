#include "platform/x11/client_properties.h"

#include <cstring>

namespace lg {

namespace {

// The first 32-bit value of a property; 0 when it has none.
std::uint32_t FirstValue(const Freed<xcb_get_property_reply_t>& property) {
    std::uint32_t value = 0;
    if (property && xcb_get_property_value_length(property.reply) >= 4) {
        std::memcpy(&value, xcb_get_property_value(property.reply), 4);
    }
    return value;
}

}  // namespace

// Every request goes out before the first reply is awaited.
ClientProperties::ClientProperties(xcb_connection_t* connection, xcb_ewmh_connection_t& ewmh,
                                   xcb_window_t root, xcb_atom_t wmState, xcb_window_t client)
    : attributes(nullptr),
      geometry(nullptr),
      origin(nullptr),
      transient_(nullptr),
      wmState_(nullptr) {
    auto attributesCookie = xcb_get_window_attributes(connection, client);
    auto geometryCookie = xcb_get_geometry(connection, client);
    auto originCookie = xcb_translate_coordinates(connection, client, root, 0, 0);
    auto pidCookie = xcb_ewmh_get_wm_pid(&ewmh, client);
    auto extentsCookie = xcb_ewmh_get_frame_extents(&ewmh, client);
    auto typeCookie = xcb_ewmh_get_wm_window_type(&ewmh, client);
    auto stateCookie = xcb_ewmh_get_wm_state(&ewmh, client);
    auto actionsCookie = xcb_ewmh_get_wm_allowed_actions(&ewmh, client);
    auto transientCookie =
        xcb_get_property(connection, 0, client, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    auto wmStateCookie = xcb_get_property(connection, 0, client, wmState, wmState, 0, 1);

    attributes.reply = xcb_get_window_attributes_reply(connection, attributesCookie, nullptr);
    geometry.reply = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
    origin.reply = xcb_translate_coordinates_reply(connection, originCookie, nullptr);
    std::uint32_t processId = 0;
    if (xcb_ewmh_get_wm_pid_reply(&ewmh, pidCookie, &processId, nullptr)) pid = processId;
    xcb_ewmh_get_extents_reply_t frame{};
    if (xcb_ewmh_get_frame_extents_reply(&ewmh, extentsCookie, &frame, nullptr)) extents = frame;
    typed = xcb_ewmh_get_wm_window_type_reply(&ewmh, typeCookie, &types, nullptr);
    stated = xcb_ewmh_get_wm_state_reply(&ewmh, stateCookie, &states, nullptr);
    allowed = xcb_ewmh_get_wm_allowed_actions_reply(&ewmh, actionsCookie, &actions, nullptr);
    transient_.reply = xcb_get_property_reply(connection, transientCookie, nullptr);
    wmState_.reply = xcb_get_property_reply(connection, wmStateCookie, nullptr);
}

ClientProperties::~ClientProperties() {
    if (typed) xcb_ewmh_get_atoms_reply_wipe(&types);
    if (stated) xcb_ewmh_get_atoms_reply_wipe(&states);
    if (allowed) xcb_ewmh_get_atoms_reply_wipe(&actions);
}

xcb_window_t ClientProperties::transientFor() const {
    return FirstValue(transient_);
}

std::uint32_t ClientProperties::iccmState() const {
    return FirstValue(wmState_);
}

}  // namespace lg
