// The desktop of scenario runs and tests: the windows of other programs (a terminal program's
// window, its dialogs), which the scenario opens, activates, minimises, moves and closes, and
// which keep what the program draws into their captions until they draw their captions again.
// It tells the window system when one of them takes the focus from the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/foreign_desktop.h"
#include "platform/core/window_system.h"

namespace lg {

class EmulatedDesktop final : public ForeignDesktop {
  public:
    struct CaptionPiece {
        Rect dest;  // window coordinates
        Image image;
    };
    struct Window {
        HWND handle = 0;
        std::string name;
        std::string title;
        std::uint32_t style = 0;  // without WS_VISIBLE and WS_MINIMIZE
        Rect rect;
        HWND owner = 0;
        bool iconic = false;
        std::vector<CaptionPiece> drawn;  // oldest first
    };

    // Attaches itself to the window system; detaches when destroyed.
    explicit EmulatedDesktop(WindowSystem& windows);
    ~EmulatedDesktop() override;
    EmulatedDesktop(const EmulatedDesktop&) = delete;
    EmulatedDesktop& operator=(const EmulatedDesktop&) = delete;

    // A program opens a window, which becomes the active one. 0 when no handle is left.
    HWND open(std::string name, std::string title, std::uint32_t style, Rect rect, HWND owner);
    HWND byName(std::string_view name) const;
    const Window* find(HWND window) const;

    void activate(HWND window);
    // The user clicks the program's own main window.
    void activateProgram();
    void minimize(HWND window);
    void restore(HWND window);
    void move(HWND window, Point topLeft);
    void resize(HWND window, Size size);
    void close(HWND window);

    // The window as the screen shows it: its frame, its caption (active or not) with what the
    // program drew into it, and a white client area.
    Image render(HWND window) const;

    // ForeignDesktop.
    HWND activeWindow() override { return active_; }
    std::optional<ForeignWindowInfo> window(HWND window) override;
    void drawIntoCaption(HWND window, const Rect& dest, const Image& image) override;
    void redrawCaption(HWND window) override;
    void ownWindowActivated() override;

  private:
    Window* findWindow(HWND window);
    void loseFocus();

    WindowSystem& windows_;
    std::vector<Window> list_;
    HWND active_ = 0;
    HWND next_ = kFirstForeignWindow;
};

}  // namespace lg
