// The window system of the platform: windows, their geometry, the message queue and loop,
// painting, timers, system menus, message boxes and the program's own desktop. It runs without
// a screen (unit tests, scenario runs); a WindowPresenter shows it on one, and native input
// comes back through the input entry points below. Single-threaded: every call, including
// those of the presenter and the event pump, comes from the thread that runs the loop.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_pump.h"
#include "platform/core/foreign_desktop.h"
#include "platform/core/message_box_responder.h"
#include "platform/core/scheduler.h"
#include "platform/core/system_menu_handles.h"
#include "platform/core/transcript.h"
#include "platform/core/window_presenter.h"
#include "platform/core/window_state.h"
#include "platform/core/window_timers.h"
#include "platform/windowing.h"

namespace lg {

class WindowSystem final : public Windowing {
  public:
    WindowSystem(Scheduler& scheduler, Transcript& transcript);
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Set-up. A presenter set after windows exist is told of each of them. Without a pump the
    // loop ends as soon as it has nothing to do; without a responder message boxes answer
    // IDOK (MB_OK) or IDYES (MB_YESNO).
    void setPresenter(WindowPresenter* presenter);
    void setEventPump(EventPump* pump) { pump_ = pump; }
    void setMessageBoxResponder(MessageBoxResponder* responder) { responder_ = responder; }
    // The other programs' windows; without a desktop there are none.
    void setForeignDesktop(ForeignDesktop* desktop) { desktop_ = desktop; }
    // SetTimer refuses (returns 0) a new timer once this many timers exist.
    void setTimerLimit(int limit) { timers_.setLimit(limit); }

    // Windowing.
    HWND CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) override;
    bool DestroyWindow(HWND window) override;
    bool IsWindow(HWND window) override { return find(window) || foreign(window); }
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
    void SetToolTipSource(HWND window, ToolTipSource* source) override;
    void SetWindowShortText(HWND window, std::string_view text) override;
    void SetDesktopIcons(HWND window, std::vector<Image> icons) override;
    COLORREF GetClassBackground(HWND window) override;
    void InvalidateRect(HWND window, bool erase) override;
    void UpdateWindow(HWND window) override;
    void PaintClient(HWND window, const Image& image) override;
    HWND GetActiveWindow() override;
    HWND GetParent(HWND window) override;
    HWND GetWindow(HWND window, int relation) override;
    void DrawIntoCaption(HWND window, const Rect& dest, const Image& image) override;
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Runs task when the loop reaches it in the posted queue, in order with posted messages
    // (the scenario's dialog actions follow the menu command that opens the dialog).
    void postTask(std::function<void()> task);
    // Input of the user that reaches the program through the window system (the scenario's
    // `end`, the activation changes of the emulated desktop): carried out at once while a loop
    // waits for messages; while the program is busy inside a call (the init string's wait) it
    // is held, as a desktop's input waits in the queue, and carried out in order as soon as a
    // loop reads its messages again.
    void deliverInput(std::function<void()> input);
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostQuitMessage(int exitCode) override;
    int RunMessageLoop() override;
    UINT SetTimer(HWND window, UINT id, UINT elapseMs) override;
    bool KillTimer(HWND window, UINT id) override;
    HMENU GetSystemMenu(HWND window, bool revert) override;
    bool AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) override;
    bool DeleteMenu(HMENU menu, UINT id, UINT flags) override;
    UINT CheckMenuItem(HMENU menu, UINT id, UINT flags) override;
    UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) override;
    std::int16_t GetKeyState(int virtualKey) override;
    int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                   UINT style) override;
    int GetSystemMetrics(int index) override;
    COLORREF GetSysColor(int index) override;

    // The model, for the presenter, scenario snapshots and tests.
    const WindowState* window(HWND window) const;
    std::vector<HWND> windows() const;
    // The first top-level window without owner; 0 when there is none.
    HWND mainWindow() const;
    // Every top-level window without owner: the main windows of the programs of the run.
    std::vector<HWND> mainWindows() const;
    // A run of several programs on this window system (the panels of several ports): the loop
    // ends once each of them has posted its quit message. One by default.
    void setProgramCount(int count) { programs_ = count < 1 ? 1 : count; }
    // Names the device a panel of several watches (WindowState::panelName).
    void setPanelName(HWND window, std::string name);
    // Ends the loop once the posted messages are done, however many programs are left.
    void endRun(int exitCode);
    // What the last paint handed over: the client area, or the icon while iconic.
    const Image* lastPainted(HWND window) const;
    // The system menu's items (the defaults when the program never asked for the menu).
    std::vector<MenuItem> systemMenuItems(HWND window) const;
    // Whether a system command can be chosen now (Restore only while iconic, Minimize and
    // Move only while not; an item the program greyed never).
    bool systemCommandAvailable(HWND window, UINT command) const;
    bool timerExists(HWND window, UINT id) const { return timers_.exists(window, id); }
    std::size_t postedCount() const { return posted_.size(); }
    bool quitting() const { return quit_; }
    Scheduler& scheduler() { return scheduler_; }

    // Runs the loop nested (a modal message box or dialog) until done() holds; false when the
    // loop ended first (WM_QUIT, or nothing can happen any more). WM_QUIT stays pending for
    // the outer loops.
    bool runModalLoop(const std::function<bool()>& done);
    // Runs due scheduler events, posted messages and paints until none is left; never waits.
    void runUntilIdle();

    // Input from the presenter; points are screen coordinates, keys the MK_SHIFT and
    // MK_CONTROL bits held at that moment.
    void mousePress(HWND window, Point screen, WPARAM keys = 0);
    void mouseRelease(HWND window, Point screen, WPARAM keys = 0);
    void mouseDoubleClick(HWND window, Point screen);
    void mouseRightPress(HWND window, Point screen);
    void systemMenuChosen(HWND window, UINT command);  // posts WM_SYSCOMMAND
    void systemMenuKey(HWND window);                   // Shift+F10, Menu, Alt+Space
    // The system menu is about to open (from the caption, Alt+Space or the tray): the window
    // hears WM_INITMENU and may check its items.
    void prepareSystemMenu(HWND window);
    void nativeMoved(HWND window, Point topLeft);
    // The tooltip at a point of the window (window coordinates: 0, 0 is its top-left pixel);
    // empty where there is none.
    std::string toolTipAt(HWND window, Point point);
    // The desktop wants to open the icon: WM_QUERYOPEN decides. True when it was restored.
    bool restoreRequest(HWND window);
    // The desktop minimised the window: the program hears WM_SYSCOMMAND SC_MINIMIZE.
    void minimizeRequest(HWND window);
    // The desktop wants to close the window: WM_SYSCOMMAND SC_CLOSE.
    void closeRequest(HWND window);
    void nativeActivated(HWND window, bool active);
    // A window of another program became active: the program's own active window loses the
    // focus.
    void otherProgramActivated();

  private:
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool fromTimer;
        std::function<void()> task;  // a posted task instead of a message
    };

    WindowState* find(HWND window);
    const WindowState* find(HWND window) const;
    WindowState* findByMenu(HMENU menu, SystemMenu** items);
    void notify(HWND window, std::uint32_t changes);
    void activate(HWND window, bool fromProgram);
    void deactivate(HWND window);
    void sendMoveIfChanged(HWND window);
    void openSystemMenuOf(HWND window);
    LRESULT hitTest(HWND window, Point screen);
    Point clientPoint(HWND window, Point screen) const;
    SystemMenu& menuOf(WindowState& state);
    // What the desktop knows of a window of another program; nothing for the program's own.
    std::optional<ForeignWindowInfo> foreign(HWND window) const;
    // Another program's window answers only WM_NCACTIVATE (it draws its caption again).
    LRESULT sendToForeign(HWND window, UINT message);

    bool runLoop(const std::function<bool()>* done);
    // Carries out the input held while the program was busy.
    void releaseHeldInput();
    bool dispatchOnePosted();
    bool paintOneInvalid();
    void postTimer(HWND window, UINT id);

    Scheduler& scheduler_;
    Transcript& transcript_;
    WindowPresenter* presenter_ = nullptr;
    EventPump* pump_ = nullptr;
    MessageBoxResponder* responder_ = nullptr;
    ForeignDesktop* desktop_ = nullptr;
    WindowTimers timers_;
    std::map<HWND, WindowState> windows_;
    SystemMenuHandles menuHandles_;
    std::deque<Posted> posted_;
    std::deque<std::function<void()>> heldInput_;
    bool readingMessages_ = false;  // a loop waits for messages
    int handlersRunning_ = 0;       // window procedures of the program under way
    HWND nextWindow_ = 0x0100;
    HWND active_ = 0;
    WPARAM heldKeys_ = 0;         // MK_ bits of the input being handled
    HWND clientPress_ = 0;        // the window whose client area has the left button down
    bool quitRequested_ = false;  // PostQuitMessage: quit once the posted messages are done
    int programs_ = 1;
    int quitsPosted_ = 0;
    bool quit_ = false;
    int quitCode_ = 0;
};

// Inline, as nearly every call of the window system starts with them.
inline WindowState* WindowSystem::find(HWND window) {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

inline const WindowState* WindowSystem::find(HWND window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

inline void WindowSystem::notify(HWND window, std::uint32_t changes) {
    if (presenter_ && find(window)) presenter_->windowChanged(window, changes);
}

}  // namespace lg
