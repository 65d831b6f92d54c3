// Windows, messages, timers, menus, message boxes and system metrics, as the program's windows
// use them. A window is driven through its WindowProc; what a procedure does not handle it
// passes to DefWindowProc. A left button press goes first to WM_NCHITTEST: on any answer but
// HTCLIENT it becomes WM_NCLBUTTONDOWN; on HTCLIENT the window gets WM_LBUTTONDOWN and, when the
// button is let go, WM_LBUTTONUP (wParam MK_ bits, lParam the client point). WM_INITMENU comes
// before the system menu opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/messages.h"
#include "platform/win_types.h"

namespace lg {

class WindowProc {
  public:
    virtual ~WindowProc() = default;
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// What a window says when the pointer rests over it (a tooltip), asked at that moment.
class ToolTipSource {
  public:
    virtual ~ToolTipSource() = default;
    // The text (UTF-8) for a point in client coordinates (points over the caption have a
    // negative y); empty: no tooltip there.
    virtual std::string ToolTipAt(HWND window, Point client) = 0;
};

struct CreateWindowSpec {
    std::string title;
    std::uint32_t style = 0;
    std::uint16_t classStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND owner = 0;
    COLORREF background = RGB(192, 192, 192);  // the class background brush
    bool dialog = false;  // a dialog window: the dialog host shows it, not the window presenter
};

class Windowing {
  public:
    virtual ~Windowing() = default;

    // Windows. CreateWindow sends nothing; the window starts hidden unless WS_VISIBLE is set.
    virtual HWND CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) = 0;
    virtual bool DestroyWindow(HWND window) = 0;
    virtual bool IsWindow(HWND window) = 0;
    virtual LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual std::uint32_t GetWindowLong(HWND window, int index) = 0;
    virtual std::uint32_t SetWindowLong(HWND window, int index, std::uint32_t value) = 0;
    virtual bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                              UINT flags) = 0;
    virtual bool ShowWindow(HWND window, int command) = 0;
    virtual bool IsIconic(HWND window) = 0;
    virtual Rect GetWindowRect(HWND window) = 0;
    // (0, 0, width, height) of the client area; the icon area while iconic.
    virtual Rect GetClientRect(HWND window) = 0;
    virtual std::string GetWindowText(HWND window) = 0;
    virtual void SetWindowText(HWND window, std::string_view text) = 0;
    // A shorter text for a caption bar too narrow for the window's text, shown there instead of
    // a cut one; empty: none.
    virtual void SetWindowShortText(HWND window, std::string_view text) {
        (void)window;
        (void)text;
    }
    // The class background brush (GCW_HBRBACKGROUND).
    virtual void SetClassBackground(HWND window, COLORREF colour) = 0;
    virtual COLORREF GetClassBackground(HWND window) = 0;
    // Where the window's tooltips come from; none: the window has no tooltips.
    virtual void SetToolTipSource(HWND window, ToolTipSource* source) {
        (void)window;
        (void)source;
    }
    // The pictures the desktop shows for the window (its task-bar entry, the system tray), one
    // for each size the desktop asks for, square; none: the icon of the last paint while
    // minimised.
    virtual void SetDesktopIcons(HWND window, std::vector<Image> icons) {
        (void)window;
        (void)icons;
    }

    // Painting. InvalidateRect marks the whole window for a WM_PAINT once the queue is empty;
    // UpdateWindow sends it at once when the window is invalid. Inside WM_PAINT the procedure
    // hands over what it drew with PaintClient: the client area, or the icon while iconic.
    virtual void InvalidateRect(HWND window, bool erase) = 0;
    virtual void UpdateWindow(HWND window) = 0;
    virtual void PaintClient(HWND window, const Image& image) = 0;

    // The desktop. The active window may belong to another program; such a window answers
    // IsWindow, GetWindowLong (GWL_STYLE), GetWindowRect (its frame), IsIconic, GetParent and
    // WM_NCACTIVATE, which makes its owner draw its caption again.
    virtual HWND GetActiveWindow() = 0;
    virtual HWND GetParent(HWND window) = 0;
    virtual HWND GetWindow(HWND window, int relation) = 0;  // GW_OWNER
    // Draws into the caption of another program's window (what GetWindowDC and a blit into it
    // do): image is stretched to dest, in the window's coordinates (0, 0 is the top-left of
    // its frame). It stays until that program draws its caption again: when the window gets
    // or loses the focus, is sent WM_NCACTIVATE, is minimised, resized or closed. Windows of
    // this program and windows without a caption get nothing.
    virtual void DrawIntoCaption(HWND window, const Rect& dest, const Image& image) = 0;

    // Messages.
    virtual bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;
    // Dispatches messages until WM_QUIT; returns its exit code.
    virtual int RunMessageLoop() = 0;

    // Timers: WM_TIMER with wParam = id every elapse milliseconds. 0 when no timer is left.
    virtual UINT SetTimer(HWND window, UINT id, UINT elapseMs) = 0;
    virtual bool KillTimer(HWND window, UINT id) = 0;

    // The system menu of a window and its items, by command id.
    virtual HMENU GetSystemMenu(HWND window, bool revert) = 0;
    virtual bool AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) = 0;
    virtual bool DeleteMenu(HMENU menu, UINT id, UINT flags) = 0;
    // Returns the previous check state (MF_CHECKED or MF_UNCHECKED), or 0xFFFF when no such item.
    virtual UINT CheckMenuItem(HMENU menu, UINT id, UINT flags) = 0;
    // MF_ENABLED or MF_GRAYED (shown, cannot be chosen); returns the previous state, or 0xFFFF.
    virtual UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) = 0;

    // Whether a key was held at the moment of the input being handled: negative (the high bit
    // set) while it is down, as GetKeyState answers for VK_SHIFT and VK_CONTROL.
    virtual std::int16_t GetKeyState(int virtualKey) = 0;

    // IDOK, IDYES or IDNO.
    virtual int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                           UINT style) = 0;

    virtual int GetSystemMetrics(int index) = 0;
    virtual COLORREF GetSysColor(int index) = 0;
};

}  // namespace lg
