#include "platform/x11/x11_desktop.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/image_blit.h"
#include "platform/core/window_geometry.h"
#include "platform/messages.h"
#include "platform/x11/client_style.h"
#include "platform/x11/xcb_reply.h"

namespace lg {

namespace {

constexpr std::size_t kMaxPieces = 16;

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Whether the screen's pixels are what CaptionOverlay writes: 24-bit true colour in 32-bit
// little-endian pixels.
bool TakesOurPixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen.root_depth != 24) {
        return false;
    }
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == 24) thirtyTwoBits = f.data->bits_per_pixel == 32;
    }
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id != screen.root_visual) continue;
            return thirtyTwoBits && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                   v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                   v.data->blue_mask == 0xFF;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Connect(const std::string& display) {
    int screen = 0;
    xcb_connection_t* connection =
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(connection, screen));
}

X11Desktop::X11Desktop(xcb_connection_t* connection, int screen) : connection_(connection) {
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen && roots.rem; ++i) xcb_screen_next(&roots);
    screen_ = roots.data;
    const char kWmState[] = "WM_STATE";
    Freed state(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, sizeof kWmState - 1, kWmState), nullptr));
    if (state) wmState_ = state->atom;
    canShow_ = screen_ && TakesOurPixels(connection_, *screen_);
    ownPid_ = static_cast<std::uint32_t>(getpid());
    if (screen_) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(connection_);
}

X11Desktop::~X11Desktop() {
    tracked_.clear();  // the overlays go with their windows
    xcb_flush(connection_);
    xcb_ewmh_connection_wipe(&ewmh_);
    xcb_disconnect(connection_);
}

int X11Desktop::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_);
}

void X11Desktop::processEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(*event);
        std::free(event);
    }
}

std::size_t X11Desktop::overlayCount() const {
    std::size_t count = 0;
    for (const auto& [handle, tracked] : tracked_) count += tracked.pieces.size();
    return count;
}

X11Desktop::Tracked* X11Desktop::find(HWND window) {
    auto found = tracked_.find(window);
    return found == tracked_.end() ? nullptr : &found->second;
}

X11Desktop::Tracked* X11Desktop::findClient(xcb_window_t window) {
    auto found = byClient_.find(window);
    if (found != byClient_.end()) return find(found->second);
    for (auto& [handle, tracked] : tracked_) {
        if (tracked.frame == window) return &tracked;
    }
    return nullptr;
}

HWND X11Desktop::track(xcb_window_t client) {
    if (auto found = byClient_.find(client); found != byClient_.end()) return found->second;
    while (tracked_.count(next_)) {
        next_ = next_ >= kLastForeignWindow ? kFirstForeignWindow : next_ + 1;
    }
    const HWND handle = next_;
    next_ = next_ >= kLastForeignWindow ? kFirstForeignWindow : next_ + 1;
    Tracked& tracked = tracked_[handle];
    tracked.client = client;
    byClient_[client] = handle;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, client, XCB_CW_EVENT_MASK, &mask);
    return handle;
}

void X11Desktop::forget(xcb_window_t client) {
    auto found = byClient_.find(client);
    if (found == byClient_.end()) return;
    tracked_.erase(found->second);
    byClient_.erase(found);
}

xcb_window_t X11Desktop::readActive() {
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(&ewmh_, xcb_ewmh_get_active_window(&ewmh_, 0), &active,
                                          nullptr)) {
        return XCB_NONE;
    }
    return active;
}

HWND X11Desktop::activeWindow() {
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
        handle(*event);
        std::free(event);
    }
    if (!screen_) return 0;
    if (!active_) active_ = readActive();
    if (*active_ == XCB_NONE || *active_ == screen_->root) return 0;
    const HWND handle = track(*active_);
    Tracked* tracked = find(handle);
    if (!tracked || !describe(*tracked)) return 0;
    return handle;
}

std::optional<ForeignWindowInfo> X11Desktop::window(HWND window) {
    Tracked* tracked = find(window);
    if (!tracked) return std::nullopt;
    return describe(*tracked);
}

const std::optional<ForeignWindowInfo>& X11Desktop::describe(Tracked& tracked) {
    if (!tracked.info && !tracked.own) tracked.info = read(tracked);
    return tracked.info;
}

std::optional<ForeignWindowInfo> X11Desktop::read(Tracked& tracked) {
    const ClientProperties client(connection_, ewmh_, screen_->root, wmState_, tracked.client);
    std::optional<ForeignWindowInfo> info;
    if (client.pid && *client.pid == ownPid_) {
        tracked.own = true;
    } else if (client.complete()) {
        info = interpret(tracked, client);
        findFrame(tracked);
    }
    xcb_flush(connection_);
    return info;
}

ForeignWindowInfo X11Desktop::interpret(Tracked& tracked, const ClientProperties& client) {
    ForeignWindowInfo info;
    info.style = ClientStyle(client, ewmh_);
    info.rect = FrameRect(client);
    tracked.captionTop = static_cast<int>(CaptionExtents(client).top);
    tracked.captionHeight = std::max(0, tracked.captionTop - 2);
    const xcb_window_t parent = client.transientFor();
    if (parent != XCB_NONE && parent != screen_->root) info.parent = track(parent);
    return info;
}

void X11Desktop::findFrame(Tracked& tracked) {
    // The frame: the window manager's window around the client, a child of the root.
    xcb_window_t frame = tracked.client;
    for (;;) {
        Freed tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr));
        if (!tree || tree->parent == screen_->root || tree->parent == XCB_NONE) break;
        frame = tree->parent;
    }
    if (frame != tracked.frame && frame != tracked.client) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, frame, XCB_CW_EVENT_MASK, &mask);
    }
    tracked.frame = frame;
}

void X11Desktop::drawIntoCaption(HWND window, const Rect& dest, const Image& image) {
    Tracked* tracked = find(window);
    if (!tracked || !canShow_) return;
    const auto& info = describe(*tracked);
    if (!info || !(info->style & WS_DLGFRAME) || (info->style & WS_MINIMIZE)) return;
    if (tracked->captionHeight <= 0 || dest.width() <= 0 || dest.height() <= 0) return;

    // The program draws into a caption of this platform's metrics; the real caption is the
    // frame's top extent, so the rows are fitted into it.
    const int programFrame =
        FixedSystemMetric((info->style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYBORDER);
    const int programBand = FixedSystemMetric(SM_CYCAPTION) - 2;
    const int band = tracked->captionHeight;
    const int top = 1 + (dest.top - programFrame) * band / programBand;
    const int height = std::max(1, (dest.height() * band + programBand / 2) / programBand);
    const Image shown = StretchImage(image, Size{dest.width(), height});
    const Point at{info->rect.left + dest.left, info->rect.top + top};

    auto& pieces = tracked->pieces;
    if (info->rect.width() != tracked->drawnFor.width() ||
        info->rect.height() != tracked->drawnFor.height()) {
        pieces.clear();  // drawn for another size of the window
    }
    tracked->drawnFor = info->rect;
    auto same = std::find_if(pieces.begin(), pieces.end(),
                             [&](const Piece& piece) { return piece.dest == dest; });
    if (same != pieces.end()) {
        same->overlay->show(shown);
        same->overlay->moveTo(at);
        xcb_flush(connection_);
        return;
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [&](const Piece& piece) { return Covers(dest, piece.dest); }),
                 pieces.end());
    if (pieces.size() >= kMaxPieces) pieces.erase(pieces.begin());
    const xcb_window_t below = pieces.empty() ? tracked->frame : pieces.back().overlay->id();
    pieces.push_back(
        Piece{dest, std::make_unique<CaptionOverlay>(connection_, *screen_, at, shown, below)});
    xcb_flush(connection_);
}

void X11Desktop::followFrame(Tracked& tracked) {
    if (tracked.pieces.empty()) return;
    const Rect before = tracked.drawnFor;
    tracked.info.reset();
    const auto& info = describe(tracked);
    if (!info || (info->style & WS_MINIMIZE) || info->rect.width() != before.width() ||
        info->rect.height() != before.height()) {
        wipe(tracked);
        return;
    }
    const int dx = info->rect.left - before.left;
    const int dy = info->rect.top - before.top;
    tracked.drawnFor = info->rect;
    xcb_window_t below = tracked.frame;
    for (Piece& piece : tracked.pieces) {
        const Point at = piece.overlay->position();
        piece.overlay->moveTo(Point{at.x + dx, at.y + dy});
        piece.overlay->stackAbove(below);
        below = piece.overlay->id();
    }
    xcb_flush(connection_);
}

void X11Desktop::wipe(Tracked& tracked) {
    if (tracked.pieces.empty()) return;
    tracked.pieces.clear();
    xcb_flush(connection_);
}

void X11Desktop::wipeAll() {
    for (auto& [handle, tracked] : tracked_) wipe(tracked);
}

void X11Desktop::redrawCaption(HWND window) {
    if (Tracked* tracked = find(window)) wipe(*tracked);
}

void X11Desktop::ownWindowActivated() {
    wipeAll();
}

void X11Desktop::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (screen_ && e.window == screen_->root) {
                if (e.atom == ewmh_._NET_ACTIVE_WINDOW) {
                    active_.reset();
                    wipeAll();  // the window that had the focus draws its caption again
                }
                return;
            }
            Tracked* tracked = findClient(e.window);
            if (!tracked) return;
            tracked->info.reset();
            // These change what the window manager draws in the caption.
            const xcb_atom_t redrawn[] = {ewmh_._NET_WM_STATE, wmState_, ewmh_._NET_FRAME_EXTENTS,
                                          ewmh_._NET_WM_NAME, XCB_ATOM_WM_NAME};
            if (std::find(std::begin(redrawn), std::end(redrawn), e.atom) != std::end(redrawn)) {
                wipe(*tracked);
            }
            return;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (Tracked* tracked = findClient(e.window)) {
                if (tracked->pieces.empty()) {
                    tracked->info.reset();
                } else {
                    followFrame(*tracked);
                }
            }
            return;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
            if (Tracked* tracked = findClient(e.window)) {
                tracked->info.reset();
                wipe(*tracked);
            }
            return;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            if (Tracked* tracked = findClient(e.window)) {
                tracked->info.reset();
                wipe(*tracked);
            }
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            forget(e.window);
            return;
        }
        default:
            return;  // errors of requests on windows that went away meanwhile, and the rest
    }
}

}  // namespace lg
