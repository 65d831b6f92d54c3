#include "x_session.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace lg::test {

namespace {

constexpr int kServerStartMs = 10000;

std::string ReadDisplayNumber(int fd, int timeoutMs) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

std::string LeakSuppressions() {
    const char* options = getenv("LSAN_OPTIONS");
    return std::string("LSAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
           "suppressions=" + LINEGLOW_SOURCE_DIR + "/tests/e2e/lsan.supp";
}

XSession::XSession() {
    for (const char* program : {"Xvfb", "openbox", "xterm", "xdotool"}) {
        if (!OnPath(program)) {
            missing_ = std::string(program) + " is not installed (scripts/bootstrap --tests)";
            return;
        }
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        missing_ = "no pipe for -displayfd";
        return;
    }
    children_.push_back(std::make_unique<RunningProgram>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, dir_.file("xvfb.log"), pipeFds[1]));
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0], kServerStartMs);
    close(pipeFds[0]);
    if (number.empty()) {
        missing_ = "Xvfb did not start: " + dir_.read("xvfb.log");
        return;
    }
    display_ = ":" + number;
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        missing_ = "cannot connect to " + display_;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    start({"openbox"});
    const bool managed = waitFor([this] {
        return !property(root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
    });
    if (!managed) missing_ = "openbox did not start: " + log("openbox");
}

XSession::~XSession() {
    // The programs first, the X server last.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->stop(3000);
    if (connection_) xcb_disconnect(connection_);
}

RunningProgram& XSession::start(const std::vector<std::string>& argv,
                                std::vector<std::string> environment) {
    environment.push_back("DISPLAY=" + display_);
    environment.push_back(LeakSuppressions());
    children_.push_back(std::make_unique<RunningProgram>(
        argv, std::move(environment),
        dir_.file(argv.front().substr(argv.front().rfind('/') + 1) + ".log")));
    return *children_.back();
}

int XSession::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunToEnd(argv, {"DISPLAY=" + display_});
}

bool XSession::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

xcb_atom_t XSession::atom(const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return result;
}

std::vector<std::uint32_t> XSession::property(xcb_window_t window, xcb_atom_t name,
                                              xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1 << 16), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::vector<std::uint32_t> XSession::cardinals(xcb_window_t window, const std::string& name) {
    return property(window, atom(name), XCB_ATOM_CARDINAL);
}

std::vector<std::uint32_t> XSession::words(xcb_window_t window, const std::string& name) {
    return property(window, atom(name), XCB_GET_PROPERTY_TYPE_ANY);
}

std::vector<xcb_atom_t> XSession::atoms(xcb_window_t window, const std::string& name) {
    return property(window, atom(name), XCB_ATOM_ATOM);
}

std::vector<xcb_window_t> XSession::clients() {
    return property(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
}

std::vector<xcb_window_t> XSession::stacking() {
    return property(root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

xcb_window_t XSession::activeWindow() {
    const auto active = property(root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? XCB_NONE : active.front();
}

std::string XSession::nameOf(xcb_window_t window) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return name;
}

xcb_window_t XSession::clientNamed(const std::string& prefix) {
    for (xcb_window_t window : clients()) {
        if (nameOf(window).rfind(prefix, 0) == 0) return window;
    }
    return XCB_NONE;
}

std::vector<xcb_window_t> XSession::captionOverlays() {
    std::vector<xcb_window_t> found;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (nameOf(children[i]) != "lineglow caption") continue;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            found.push_back(children[i]);
        }
        std::free(attributes);
    }
    std::free(tree);
    return found;
}

Rect XSession::clientRect(xcb_window_t window) {
    Rect rect;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    if (geometry && origin) {
        rect = Rect{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
                    origin->dst_y + geometry->height};
    }
    std::free(geometry);
    std::free(origin);
    return rect;
}

Rect XSession::frameRect(xcb_window_t window) {
    Rect rect = clientRect(window);
    const auto extents = cardinals(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    if (extents.size() == 4) {
        rect.left -= static_cast<int>(extents[0]);
        rect.right += static_cast<int>(extents[1]);
        rect.top -= static_cast<int>(extents[2]);
        rect.bottom += static_cast<int>(extents[3]);
    }
    return rect;
}

Image XSession::screenshot(const Rect& area) {
    Image image(area.width(), area.height());
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
                      static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), 0xFFFFFFFF),
        nullptr);
    if (!reply) return Image{};
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    const int count = xcb_get_image_data_length(reply) / 4;
    for (int i = 0; i < count && i < area.width() * area.height(); ++i) {
        const std::uint32_t p = pixels[i];
        image.pixels[static_cast<std::size_t>(i)] =
            RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p));
    }
    std::free(reply);
    return image;
}

}  // namespace lg::test
