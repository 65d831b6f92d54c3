// The platform's window system as a test of the display watches it: every call goes through to
// the real one, which sends the messages it always sends. The test counts what the program
// hands over (paints, caption texts) and may make the screen answer with the metrics of another
// display: a wider minimum window, a larger icon area.
#pragma once

#include <map>
#include <optional>

#include "platform/core/window_system.h"
#include "platform/windowing.h"

namespace lg::test {

class WatchedWindowing : public Windowing {
  public:
    explicit WatchedWindowing(WindowSystem& system) : system_(system) {}

    int paints = 0;                // PaintClient calls
    int captionWrites = 0;         // SetWindowText calls
    std::map<int, int> metrics;    // system metrics that differ from the window system's
    std::optional<Size> iconArea;  // the client area while iconic, where it differs

    HWND CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) override {
        return system_.CreateWindow(spec, procedure);
    }
    bool DestroyWindow(HWND window) override { return system_.DestroyWindow(window); }
    bool IsWindow(HWND window) override { return system_.IsWindow(window); }
    LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return system_.DefWindowProc(window, message, wParam, lParam);
    }
    std::uint32_t GetWindowLong(HWND window, int index) override {
        return system_.GetWindowLong(window, index);
    }
    std::uint32_t SetWindowLong(HWND window, int index, std::uint32_t value) override {
        return system_.SetWindowLong(window, index, value);
    }
    bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                      UINT flags) override {
        return system_.SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
    }
    bool ShowWindow(HWND window, int command) override {
        return system_.ShowWindow(window, command);
    }
    bool IsIconic(HWND window) override { return system_.IsIconic(window); }
    Rect GetWindowRect(HWND window) override { return system_.GetWindowRect(window); }
    Rect GetClientRect(HWND window) override {
        if (iconArea && system_.IsIconic(window)) return Rect{0, 0, iconArea->cx, iconArea->cy};
        return system_.GetClientRect(window);
    }
    std::string GetWindowText(HWND window) override { return system_.GetWindowText(window); }
    void SetWindowText(HWND window, std::string_view text) override {
        ++captionWrites;
        system_.SetWindowText(window, text);
    }
    void SetClassBackground(HWND window, COLORREF colour) override {
        system_.SetClassBackground(window, colour);
    }
    COLORREF GetClassBackground(HWND window) override { return system_.GetClassBackground(window); }
    void SetWindowShortText(HWND window, std::string_view text) override {
        system_.SetWindowShortText(window, text);
    }
    void SetToolTipSource(HWND window, ToolTipSource* source) override {
        system_.SetToolTipSource(window, source);
    }
    void SetDesktopIcons(HWND window, std::vector<Image> icons) override {
        system_.SetDesktopIcons(window, std::move(icons));
    }
    void InvalidateRect(HWND window, bool erase) override { system_.InvalidateRect(window, erase); }
    void UpdateWindow(HWND window) override { system_.UpdateWindow(window); }
    void PaintClient(HWND window, const Image& image) override {
        ++paints;
        system_.PaintClient(window, image);
    }
    HWND GetActiveWindow() override { return system_.GetActiveWindow(); }
    HWND GetParent(HWND window) override { return system_.GetParent(window); }
    HWND GetWindow(HWND window, int relation) override {
        return system_.GetWindow(window, relation);
    }
    void DrawIntoCaption(HWND window, const Rect& dest, const Image& image) override {
        system_.DrawIntoCaption(window, dest, image);
    }
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return system_.PostMessage(window, message, wParam, lParam);
    }
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return system_.SendMessage(window, message, wParam, lParam);
    }
    void PostQuitMessage(int exitCode) override { system_.PostQuitMessage(exitCode); }
    int RunMessageLoop() override { return system_.RunMessageLoop(); }
    UINT SetTimer(HWND window, UINT id, UINT elapseMs) override {
        return system_.SetTimer(window, id, elapseMs);
    }
    bool KillTimer(HWND window, UINT id) override { return system_.KillTimer(window, id); }
    HMENU GetSystemMenu(HWND window, bool revert) override {
        return system_.GetSystemMenu(window, revert);
    }
    bool AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) override {
        return system_.AppendMenu(menu, flags, id, text);
    }
    bool DeleteMenu(HMENU menu, UINT id, UINT flags) override {
        return system_.DeleteMenu(menu, id, flags);
    }
    UINT CheckMenuItem(HMENU menu, UINT id, UINT flags) override {
        return system_.CheckMenuItem(menu, id, flags);
    }
    UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) override {
        return system_.EnableMenuItem(menu, id, flags);
    }
    std::int16_t GetKeyState(int virtualKey) override { return system_.GetKeyState(virtualKey); }
    int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                   UINT style) override {
        return system_.MessageBox(owner, text, caption, style);
    }
    int GetSystemMetrics(int index) override {
        auto found = metrics.find(index);
        return found != metrics.end() ? found->second : system_.GetSystemMetrics(index);
    }
    COLORREF GetSysColor(int index) override { return system_.GetSysColor(index); }

  private:
    WindowSystem& system_;
};

}  // namespace lg::test
