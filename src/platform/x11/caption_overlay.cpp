#include "platform/x11/caption_overlay.h"

#include <xcb/shape.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace lg {

namespace {

constexpr std::string_view kName = "lineglow caption";
constexpr char kClass[] = "lineglow\0Lineglow";  // instance and class, each ended by 0

// One 32-bit pixel per point, blue in the low byte: the layout of depth 24 on the X servers of
// today (little-endian, 32 bits per pixel).
std::vector<std::uint32_t> ServerPixels(const Image& image) {
    std::vector<std::uint32_t> pixels(image.pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const COLORREF c = image.pixels[i];
        pixels[i] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                    (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    return pixels;
}

}  // namespace

CaptionOverlay::CaptionOverlay(xcb_connection_t* connection, const xcb_screen_t& screen, Point at,
                               const Image& image, xcb_window_t below)
    : connection_(connection), screen_(screen), at_(at) {
    window_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {screen_.black_pixel, 1};
    xcb_create_window(connection_, screen_.root_depth, window_, screen_.root,
                      static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                      static_cast<std::uint16_t>(image.width),
                      static_cast<std::uint16_t>(image.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_.root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(kName.size()), kName.data());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof kClass, kClass);
    // Clicks on the strip reach the caption under it.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (shape && shape->present) {
        xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                             XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0, 0, nullptr);
    }
    show(image);
    stackAbove(below);
    xcb_map_window(connection_, window_);
}

CaptionOverlay::~CaptionOverlay() {
    xcb_destroy_window(connection_, window_);
    if (pixmap_ != XCB_NONE) xcb_free_pixmap(connection_, pixmap_);
}

void CaptionOverlay::show(const Image& image) {
    if (image == image_ && pixmap_ != XCB_NONE) return;
    const bool resized = image.width != image_.width || image.height != image_.height;
    image_ = image;
    if (resized) {
        const std::uint32_t size[] = {static_cast<std::uint32_t>(image.width),
                                      static_cast<std::uint32_t>(image.height)};
        xcb_configure_window(connection_, window_,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, screen_.root_depth, pixmap, window_,
                      static_cast<std::uint16_t>(image.width),
                      static_cast<std::uint16_t>(image.height));
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc, pixmap, 0, nullptr);
    const std::vector<std::uint32_t> pixels = ServerPixels(image);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                  static_cast<std::uint16_t>(image.width), static_cast<std::uint16_t>(image.height),
                  0, 0, 0, screen_.root_depth,
                  static_cast<std::uint32_t>(pixels.size() * sizeof(std::uint32_t)),
                  reinterpret_cast<const std::uint8_t*>(pixels.data()));
    xcb_free_gc(connection_, gc);
    // The server draws the window from its background, exposures included.
    xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
    if (pixmap_ != XCB_NONE) xcb_free_pixmap(connection_, pixmap_);
    pixmap_ = pixmap;
}

void CaptionOverlay::moveTo(Point at) {
    if (at == at_) return;
    at_ = at;
    const std::uint32_t position[] = {static_cast<std::uint32_t>(at.x),
                                      static_cast<std::uint32_t>(at.y)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
}

void CaptionOverlay::stackAbove(xcb_window_t sibling) {
    const std::uint32_t stacking[] = {sibling, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, window_,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, stacking);
}

}  // namespace lg
