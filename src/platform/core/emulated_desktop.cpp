#include "platform/core/emulated_desktop.h"

#include <algorithm>

#include "platform/core/image_blit.h"
#include "platform/core/window_geometry.h"
#include "platform/messages.h"

namespace lg {

namespace {

constexpr COLORREF kFrameColour = RGB(192, 192, 192);
constexpr COLORREF kLineColour = RGB(0, 0, 0);
constexpr COLORREF kClientColour = RGB(255, 255, 255);
constexpr std::size_t kMaxPieces = 16;

// The frame around the caption: a sizing frame or a plain border.
int FrameOf(std::uint32_t style) {
    return FixedSystemMetric((style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYBORDER);
}

void FillRect(Image& image, const Rect& r, COLORREF colour) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) image.set(x, y, colour);
    }
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

EmulatedDesktop::EmulatedDesktop(WindowSystem& windows) : windows_(windows) {
    windows_.setForeignDesktop(this);
}

EmulatedDesktop::~EmulatedDesktop() {
    windows_.setForeignDesktop(nullptr);
}

EmulatedDesktop::Window* EmulatedDesktop::findWindow(HWND window) {
    auto found = std::find_if(list_.begin(), list_.end(),
                              [window](const Window& w) { return w.handle == window; });
    return found == list_.end() ? nullptr : &*found;
}

const EmulatedDesktop::Window* EmulatedDesktop::find(HWND window) const {
    return const_cast<EmulatedDesktop*>(this)->findWindow(window);
}

HWND EmulatedDesktop::byName(std::string_view name) const {
    for (const Window& w : list_) {
        if (w.name == name) return w.handle;
    }
    return 0;
}

HWND EmulatedDesktop::open(std::string name, std::string title, std::uint32_t style, Rect rect,
                           HWND owner) {
    if (list_.size() > kLastForeignWindow - kFirstForeignWindow) return 0;
    while (findWindow(next_)) next_ = next_ >= kLastForeignWindow ? kFirstForeignWindow : next_ + 1;
    Window window;
    window.handle = next_;
    next_ = next_ >= kLastForeignWindow ? kFirstForeignWindow : next_ + 1;
    window.name = std::move(name);
    window.title = std::move(title);
    window.style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    window.rect = rect;
    window.owner = findWindow(owner) ? owner : 0;
    list_.push_back(std::move(window));
    const HWND handle = list_.back().handle;
    activate(handle);
    return handle;
}

void EmulatedDesktop::loseFocus() {
    if (Window* previous = findWindow(active_)) previous->drawn.clear();
    active_ = 0;
}

void EmulatedDesktop::activate(HWND window) {
    Window* target = findWindow(window);
    if (!target || target->iconic || window == active_) return;
    loseFocus();
    active_ = window;
    target->drawn.clear();  // it draws its caption as the active one
    // The other program goes on; the program hears of it when it reads its messages.
    WindowSystem& windows = windows_;
    windows_.deliverInput([&windows] { windows.otherProgramActivated(); });
}

void EmulatedDesktop::activateProgram() {
    loseFocus();
    WindowSystem& windows = windows_;
    windows_.deliverInput([&windows] {
        if (HWND main = windows.mainWindow()) windows.nativeActivated(main, true);
    });
}

void EmulatedDesktop::ownWindowActivated() {
    loseFocus();
}

void EmulatedDesktop::minimize(HWND window) {
    Window* target = findWindow(window);
    if (!target || target->iconic) return;
    target->iconic = true;
    target->drawn.clear();
    if (active_ == window) active_ = 0;
}

void EmulatedDesktop::restore(HWND window) {
    Window* target = findWindow(window);
    if (!target || !target->iconic) return;
    target->iconic = false;
    activate(window);
}

void EmulatedDesktop::move(HWND window, Point topLeft) {
    Window* target = findWindow(window);
    if (!target) return;
    const Size size{target->rect.width(), target->rect.height()};
    // The caption moves with the window, and what was drawn into it with the caption.
    target->rect = Rect{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}

void EmulatedDesktop::resize(HWND window, Size size) {
    Window* target = findWindow(window);
    if (!target) return;
    target->rect.right = target->rect.left + std::max(0, size.cx);
    target->rect.bottom = target->rect.top + std::max(0, size.cy);
    target->drawn.clear();  // a new size draws the whole frame again
}

void EmulatedDesktop::close(HWND window) {
    for (const Window& w : std::vector<Window>(list_)) {
        if (w.owner == window) close(w.handle);
    }
    if (active_ == window) active_ = 0;
    list_.erase(std::remove_if(list_.begin(), list_.end(),
                               [window](const Window& w) { return w.handle == window; }),
                list_.end());
}

std::optional<ForeignWindowInfo> EmulatedDesktop::window(HWND window) {
    const Window* w = find(window);
    if (!w) return std::nullopt;
    ForeignWindowInfo info;
    info.style = w->style | WS_VISIBLE | (w->iconic ? WS_MINIMIZE : 0);
    info.rect = w->rect;
    info.parent = w->owner;
    return info;
}

void EmulatedDesktop::drawIntoCaption(HWND window, const Rect& dest, const Image& image) {
    Window* target = findWindow(window);
    if (!target || target->iconic) return;
    auto& drawn = target->drawn;
    drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                               [&](const CaptionPiece& piece) { return Covers(dest, piece.dest); }),
                drawn.end());
    if (drawn.size() >= kMaxPieces) drawn.erase(drawn.begin());
    drawn.push_back(CaptionPiece{dest, StretchImage(image, Size{dest.width(), dest.height()})});
}

void EmulatedDesktop::redrawCaption(HWND window) {
    if (Window* target = findWindow(window)) target->drawn.clear();
}

Image EmulatedDesktop::render(HWND window) const {
    const Window* w = find(window);
    if (!w) return Image{};
    const int width = w->rect.width();
    const int height = w->rect.height();
    Image image(width, height, kFrameColour);
    FillRect(image, Rect{0, 0, width, 1}, kLineColour);
    FillRect(image, Rect{0, height - 1, width, height}, kLineColour);
    FillRect(image, Rect{0, 0, 1, height}, kLineColour);
    FillRect(image, Rect{width - 1, 0, width, height}, kLineColour);
    const int frame = FrameOf(w->style);
    int clientTop = frame;
    if (w->style & WS_DLGFRAME) {
        const bool active = w->handle == active_;
        const COLORREF bar = SystemColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        FillRect(image, Rect{frame, frame, width - frame, frame + kCaptionButtonSize}, bar);
        FillRect(
            image,
            Rect{frame, frame + kCaptionButtonSize, width - frame, frame + kCaptionButtonSize + 1},
            kLineColour);
        clientTop = frame + kCaptionHeight;
    }
    FillRect(image, Rect{frame, clientTop, width - frame, height - frame}, kClientColour);
    for (const CaptionPiece& piece : w->drawn) {
        PasteImage(image, Point{piece.dest.left, piece.dest.top}, piece.image);
    }
    return image;
}

}  // namespace lg
