// A Windowing that records what the program asks of it, for unit tests of program logic. It has
// no message loop: posted messages are kept in `posted` and sent messages go straight to the
// window's procedure. Like the platform's window system it sends WM_MOVE (the client origin in
// screen coordinates) when SetWindowPos moves or sizes a window so that its client origin
// changes, and when a window is restored from an icon; a z-order change alone sends nothing.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/windowing.h"

namespace lg::test {

class FakeWindowing : public Windowing {
public:
    struct Window {
        CreateWindowSpec spec;
        WindowProc* procedure = nullptr;
        std::uint32_t style = 0;
        Rect rect;  // screen rectangle of the whole window
        bool visible = false;
        bool iconic = false;
        bool topmost = false;
        bool invalid = false;
        std::string text;
        COLORREF background = 0;
        Image painted;
        HMENU menu = 0;
        // The client origin the last WM_MOVE gave (at first the one the window was created
        // with); none while iconic, so that a restore reports it again.
        std::optional<Point> reportedOrigin;
    };
    struct MenuItem {
        UINT flags;
        UINT id;
        std::string text;
        bool checked = false;
        bool grayed = false;
    };
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Box {
        HWND owner;
        std::string text;
        std::string caption;
        UINT style;
    };
    struct Timer {
        UINT elapse;
    };
    struct CaptionDrawing {
        HWND window;
        Rect dest;
        Image image;
    };

    // Answers for the next message boxes (IDYES/IDNO/IDOK); IDOK or IDYES when none is left.
    std::deque<int> answers;
    std::vector<Box> boxes;
    std::vector<Posted> posted;
    std::map<std::pair<HWND, UINT>, Timer> timers;
    std::map<HMENU, std::vector<MenuItem>> menus;
    std::map<HWND, Window> windows;
    std::vector<CaptionDrawing> captionDrawings;
    std::vector<Image> desktopIcons;  // the last SetDesktopIcons
    std::map<HWND, ToolTipSource*> toolTips;
    std::map<HWND, std::string> shortTexts;
    int timersLeft = 1000;  // SetTimer refuses once this reaches 0
    bool quit = false;
    int quitCode = 0;
    HWND active = 0;
    Size screen{640, 480};
    int paintCount = 0;
    std::set<int> keysDown;  // virtual keys GetKeyState reports down

    Window& window(HWND h) { return windows.at(h); }

    HWND CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) override;
    bool DestroyWindow(HWND window) override;
    bool IsWindow(HWND window) override { return windows.count(window) != 0; }
    LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::uint32_t GetWindowLong(HWND window, int index) override;
    std::uint32_t SetWindowLong(HWND window, int index, std::uint32_t value) override;
    bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                      UINT flags) override;
    bool ShowWindow(HWND window, int command) override;
    bool IsIconic(HWND window) override;
    Rect GetWindowRect(HWND window) override;
    Rect GetClientRect(HWND window) override;
    std::string GetWindowText(HWND window) override;
    void SetWindowText(HWND window, std::string_view text) override;
    void SetClassBackground(HWND window, COLORREF colour) override;
    COLORREF GetClassBackground(HWND window) override;
    void SetToolTipSource(HWND window, ToolTipSource* source) override {
        toolTips[window] = source;
    }
    void SetWindowShortText(HWND window, std::string_view text) override {
        shortTexts[window] = std::string(text);
    }
    void SetDesktopIcons(HWND, std::vector<Image> icons) override {
        desktopIcons = std::move(icons);
    }
    void InvalidateRect(HWND window, bool erase) override;
    void UpdateWindow(HWND window) override;
    void PaintClient(HWND window, const Image& image) override;
    HWND GetActiveWindow() override { return active; }
    HWND GetParent(HWND) override { return 0; }
    HWND GetWindow(HWND window, int relation) override;
    void DrawIntoCaption(HWND window, const Rect& dest, const Image& image) override {
        captionDrawings.push_back(CaptionDrawing{window, dest, image});
    }
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostQuitMessage(int exitCode) override {
        quit = true;
        quitCode = exitCode;
    }
    int RunMessageLoop() override { return quitCode; }
    UINT SetTimer(HWND window, UINT id, UINT elapseMs) override;
    bool KillTimer(HWND window, UINT id) override;
    HMENU GetSystemMenu(HWND window, bool revert) override;
    bool AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) override;
    bool DeleteMenu(HMENU menu, UINT id, UINT flags) override;
    UINT CheckMenuItem(HMENU menu, UINT id, UINT flags) override;
    UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) override;
    std::int16_t GetKeyState(int virtualKey) override {
        return keysDown.count(virtualKey) ? std::int16_t(-128) : std::int16_t(0);
    }
    int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                   UINT style) override;
    int GetSystemMetrics(int index) override;
    COLORREF GetSysColor(int index) override;

    // Test helpers: deliver the posted messages to their procedures (in order, including
    // messages posted meanwhile); true when a WM_QUIT was posted.
    void deliverPosted();

private:
    Point clientOrigin(const Window& w) const;
    void sendMoveIfChanged(HWND window);

    HWND next_ = 0x100;
    HMENU nextMenu_ = 0x900;
};

}  // namespace lg::test
