#include "platform/core/window_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/emulated_desktop.h"
#include "platform/core/event_pump.h"
#include "platform/core/window_geometry.h"
#include "platform/messages.h"

namespace lg {
namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::uint64_t time;
};

// A procedure that records every message and lets a test handle some of them itself.
class RecordingProc : public WindowProc {
  public:
    RecordingProc(WindowSystem& ws, Scheduler& scheduler) : ws_(ws), scheduler_(scheduler) {}
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
    std::vector<Received> received;

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam, scheduler_.now()});
        auto found = handlers.find(message);
        if (found != handlers.end()) return found->second(window, wParam, lParam);
        return ws_.DefWindowProc(window, message, wParam, lParam);
    }
    std::vector<Received> of(UINT message) const {
        std::vector<Received> result;
        for (const Received& r : received)
            if (r.message == message) result.push_back(r);
        return result;
    }

  private:
    WindowSystem& ws_;
    Scheduler& scheduler_;
};

class RecordingPresenter : public WindowPresenter {
  public:
    std::vector<std::pair<HWND, Point>> menus, drags;
    std::map<HWND, std::uint32_t> changes;
    Size screenSize() const override { return {1024, 768}; }
    void windowCreated(HWND) override {}
    void windowDestroyed(HWND) override {}
    void windowChanged(HWND window, std::uint32_t what) override { changes[window] |= what; }
    void openSystemMenu(HWND window, Point at) override { menus.push_back({window, at}); }
    void beginDrag(HWND window, Point at) override { drags.push_back({window, at}); }
    void beginKeyboardMove(HWND) override {}
};

constexpr std::uint32_t kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class WindowSystemTest : public ::testing::Test {
  protected:
    WindowSystemTest() : ws(scheduler, transcript), pump(scheduler), proc(ws, scheduler) {
        ws.setEventPump(&pump);
    }

    HWND makeWindow(std::uint32_t style = kMainStyle | WS_VISIBLE, Rect r = {100, 50, 220, 130},
                    HWND owner = 0) {
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = style;
        spec.x = r.left;
        spec.y = r.top;
        spec.width = r.width();
        spec.height = r.height();
        spec.owner = owner;
        return ws.CreateWindow(spec, &proc);
    }
    void quitAt(std::uint64_t time) {
        scheduler.at(time, [this] { ws.PostQuitMessage(0); });
    }

    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem ws;
    HeadlessPump pump;
    RecordingProc proc;
};

// ---- Timers ----

TEST_F(WindowSystemTest, TimerFiresEveryPeriodWithItsId) {
    HWND w = makeWindow();
    EXPECT_EQ(ws.SetTimer(w, 2, 56), 2);
    quitAt(300);
    ws.RunMessageLoop();
    std::vector<std::uint64_t> times;
    for (const Received& r : proc.of(WM_TIMER)) {
        EXPECT_EQ(r.wParam, 2);
        times.push_back(r.time);
    }
    EXPECT_EQ(times, (std::vector<std::uint64_t>{56, 112, 168, 224, 280}));
}

TEST_F(WindowSystemTest, ExpiriesWhileBusyGiveOneWaitingMessageAndKeepThePhase) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 10);
    scheduler.advanceTo(45);
    scheduler.runDue();
    EXPECT_EQ(ws.postedCount(), 1u);  // four expiries, one message
    ws.runUntilIdle();
    scheduler.advanceTo(50);
    scheduler.runDue();
    ws.runUntilIdle();
    ASSERT_EQ(proc.of(WM_TIMER).size(), 2u);
    EXPECT_EQ(proc.of(WM_TIMER)[1].time, 50u);
}

TEST_F(WindowSystemTest, KillTimerStopsItAndDropsItsWaitingMessage) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 10);
    scheduler.advanceTo(10);
    scheduler.runDue();
    ASSERT_EQ(ws.postedCount(), 1u);
    EXPECT_TRUE(ws.KillTimer(w, 1));
    EXPECT_EQ(ws.postedCount(), 0u);
    EXPECT_FALSE(ws.KillTimer(w, 1));
    quitAt(100);
    ws.RunMessageLoop();
    EXPECT_TRUE(proc.of(WM_TIMER).empty());
}

TEST_F(WindowSystemTest, SettingAnExistingTimerRestartsItWithTheNewPeriod) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 100);
    scheduler.at(60, [&] { ws.SetTimer(w, 1, 30); });
    quitAt(125);
    ws.RunMessageLoop();
    std::vector<std::uint64_t> times;
    for (const Received& r : proc.of(WM_TIMER)) times.push_back(r.time);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{90, 120}));
}

TEST_F(WindowSystemTest, PeriodZeroRunsEveryMillisecond) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 0);
    quitAt(5);
    ws.RunMessageLoop();
    EXPECT_EQ(proc.of(WM_TIMER).size(), 5u);
}

TEST_F(WindowSystemTest, TimerLimitRefusesNewTimersOnly) {
    HWND w = makeWindow();
    ws.setTimerLimit(2);
    EXPECT_NE(ws.SetTimer(w, 1, 56), 0);
    EXPECT_NE(ws.SetTimer(w, 2, 56), 0);
    EXPECT_EQ(ws.SetTimer(w, 3, 56), 0);
    EXPECT_NE(ws.SetTimer(w, 1, 100), 0);  // restarting is not a new timer
    ws.KillTimer(w, 2);
    EXPECT_NE(ws.SetTimer(w, 3, 56), 0);
    EXPECT_EQ(ws.SetTimer(0x7777, 4, 56), 0);  // no such window
}

TEST_F(WindowSystemTest, DestroyingAWindowEndsItsTimers) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 10);
    ws.DestroyWindow(w);
    EXPECT_FALSE(ws.timerExists(w, 1));
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

// ---- Painting ----

TEST_F(WindowSystemTest, PaintComesAfterPostedMessagesAndOnlyForVisibleWindows) {
    HWND shown = makeWindow();
    HWND hidden = makeWindow(kMainStyle);
    ws.PostMessage(shown, WM_USER, 7, 0);
    ws.runUntilIdle();
    ASSERT_EQ(proc.received.size(), 2u);
    EXPECT_EQ(proc.received[0].message, WM_USER);
    EXPECT_EQ(proc.received[1].message, WM_PAINT);
    EXPECT_TRUE(ws.window(hidden)->invalid);  // kept until it is shown
    proc.received.clear();
    ws.ShowWindow(hidden, SW_SHOWNORMAL);
    ws.runUntilIdle();
    EXPECT_EQ(proc.of(WM_PAINT).size(), 1u);
}

TEST_F(WindowSystemTest, InvalidateDuringPaintGivesExactlyOneMorePaint) {
    makeWindow();
    int paints = 0;
    proc.handlers[WM_PAINT] = [&](HWND window, WPARAM, LPARAM) {
        if (++paints == 1) ws.InvalidateRect(window, false);
        return 0;
    };
    ws.runUntilIdle();
    EXPECT_EQ(paints, 2);
}

TEST_F(WindowSystemTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
    HWND w = makeWindow();
    ws.UpdateWindow(w);
    EXPECT_EQ(proc.of(WM_PAINT).size(), 1u);
    ws.UpdateWindow(w);
    EXPECT_EQ(proc.of(WM_PAINT).size(), 1u);
    ws.InvalidateRect(w, false);
    ws.UpdateWindow(w);
    EXPECT_EQ(proc.of(WM_PAINT).size(), 2u);
}

TEST_F(WindowSystemTest, LastPaintedIsTheClientImageOrTheIconWhileIconic) {
    HWND w = makeWindow();
    EXPECT_EQ(ws.lastPainted(w), nullptr);
    ws.PaintClient(w, Image(118, 60, RGB(1, 2, 3)));
    ASSERT_NE(ws.lastPainted(w), nullptr);
    EXPECT_EQ(ws.lastPainted(w)->width, 118);
    ws.ShowWindow(w, SW_MINIMIZE);
    EXPECT_EQ(ws.GetClientRect(w), (Rect{0, 0, 32, 32}));
    ws.PaintClient(w, Image(32, 32, RGB(4, 5, 6)));
    EXPECT_EQ(ws.lastPainted(w)->width, 32);
    EXPECT_EQ(ws.window(w)->clientImage.width, 118);
}

TEST_F(WindowSystemTest, APaintTellsThePresenterOnlyWhatItChanged) {
    HWND w = makeWindow();
    RecordingPresenter presenter;
    ws.setPresenter(&presenter);
    Image panel(118, 60, RGB(192, 192, 192));
    ws.PaintClient(w, panel);
    EXPECT_EQ(presenter.changes[w], kChangeImage);
    EXPECT_EQ(ws.window(w)->paintedChange, (Rect{0, 0, 118, 60}));

    presenter.changes.clear();
    ws.PaintClient(w, panel);  // the same again: nothing to show
    EXPECT_EQ(presenter.changes.count(w), 0u);

    panel.set(40, 12, RGB(255, 0, 0));
    panel.set(51, 23, RGB(255, 0, 0));
    ws.PaintClient(w, panel);
    EXPECT_EQ(presenter.changes[w], kChangeImage);
    EXPECT_EQ(ws.window(w)->paintedChange, (Rect{40, 12, 52, 24}));
    EXPECT_EQ(*ws.lastPainted(w), panel);
    ws.setPresenter(nullptr);
}

// ---- Geometry, WM_MOVE and hit tests ----

TEST_F(WindowSystemTest, ClientRectLeavesBorderAndCaption) {
    HWND captioned = makeWindow(kMainStyle, {0, 0, 100, 88});
    HWND bare = makeWindow(WS_POPUP | WS_BORDER, {0, 0, 190, 191});
    EXPECT_EQ(ws.GetClientRect(captioned), (Rect{0, 0, 98, 67}));
    EXPECT_EQ(ws.GetClientRect(bare), (Rect{0, 0, 188, 189}));
}

// A signed number as a test name can hold it: -30 is "Minus30".
std::string NameOf(int value) {
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

struct MoveCase {
    std::uint32_t style;
    Point to;
    Point clientOrigin;
};

class WindowMoveTest : public WindowSystemTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WindowMoveTest, SetWindowPosSendsTheClientOriginAsSigned16BitWords) {
    const MoveCase c = GetParam();
    HWND w = makeWindow(c.style | WS_VISIBLE);
    ws.SetWindowPos(w, 0, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(proc.of(WM_MOVE).size(), 1u);
    const auto lParam = static_cast<std::uint32_t>(proc.of(WM_MOVE)[0].lParam);
    EXPECT_EQ(static_cast<std::int16_t>(lParam & 0xFFFF), c.clientOrigin.x);
    EXPECT_EQ(static_cast<std::int16_t>(lParam >> 16), c.clientOrigin.y);
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowMoveTest,
                         ::testing::Values(MoveCase{kMainStyle, {10, 20}, {11, 40}},
                                           MoveCase{kMainStyle & ~WS_DLGFRAME, {10, 20}, {11, 21}},
                                           MoveCase{kMainStyle, {-30, -25}, {-29, -5}},
                                           MoveCase{kMainStyle, {-3, -40}, {-2, -20}}),
                         [](const auto& info) {
                             const MoveCase& c = info.param;
                             return std::string(c.style & WS_DLGFRAME ? "Captioned" : "Bare") +
                                    "To" + NameOf(c.to.x) + "_" + NameOf(c.to.y);
                         });

TEST_F(WindowSystemTest, MovesThatKeepTheClientOriginSendNoMove) {
    HWND w = makeWindow();
    ws.SetWindowPos(w, 0, 100, 50, 130, 90, SWP_NOZORDER);  // size only
    // Hiding the caption and moving down by its height keeps the panel where it was.
    ws.SetWindowLong(w, GWL_STYLE, ws.GetWindowLong(w, GWL_STYLE) & ~WS_DLGFRAME);
    ws.SetWindowPos(w, 0, 100, 50 + 19, 130, 71, SWP_NOZORDER);
    EXPECT_TRUE(proc.of(WM_MOVE).empty());
    ws.nativeMoved(w, {300, 200});
    ASSERT_EQ(proc.of(WM_MOVE).size(), 1u);
    EXPECT_EQ(UnpackPoint(proc.of(WM_MOVE)[0].lParam), (Point{301, 201}));
    EXPECT_EQ(ws.GetWindowRect(w), (Rect{300, 200, 430, 271}));
}

TEST_F(WindowSystemTest, ZOrderOnlySetWindowPosSendsNoMove) {
    HWND w = makeWindow();
    ws.SetWindowPos(w, 0, 100, 50, 130, 90, SWP_NOZORDER);
    proc.received.clear();
    // The caption goes, then only the z-order changes: the window has not moved, and its
    // client origin is reported only when the window is next moved or sized.
    ws.SetWindowLong(w, GWL_STYLE, ws.GetWindowLong(w, GWL_STYLE) & ~WS_DLGFRAME);
    ws.SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_TRUE(proc.of(WM_MOVE).empty());
    EXPECT_TRUE(ws.window(w)->topmost);
    ws.SetWindowPos(w, 0, 100, 50 + 19, 130, 71, SWP_NOZORDER);
    EXPECT_TRUE(proc.of(WM_MOVE).empty());
    ws.SetWindowPos(w, 0, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(proc.of(WM_MOVE).size(), 1u);
    EXPECT_EQ(UnpackPoint(proc.of(WM_MOVE)[0].lParam), (Point{101, 81}));
}

struct HitCase {
    std::uint32_t style;
    Point at;  // window coordinates of a 120 x 80 window
    LRESULT hit;
};

class HitTestTest : public WindowSystemTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTestTest, DefaultHitTestFollowsTheCaptionLayout) {
    const HitCase c = GetParam();
    HWND w = makeWindow(c.style | WS_VISIBLE, {100, 50, 220, 130});
    EXPECT_EQ(ws.SendMessage(w, WM_NCHITTEST, 0, PackPoint({100 + c.at.x, 50 + c.at.y})), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTestTest,
    ::testing::Values(
        HitCase{kMainStyle, {1, 1}, HTSYSMENU}, HitCase{kMainStyle, {19, 10}, HTSYSMENU},
        HitCase{kMainStyle, {20, 10}, HTCAPTION}, HitCase{kMainStyle, {99, 10}, HTCAPTION},
        HitCase{kMainStyle, {100, 10}, HTMINBUTTON}, HitCase{kMainStyle, {119, 0}, HTMINBUTTON},
        HitCase{kMainStyle, {60, 19}, HTCAPTION}, HitCase{kMainStyle, {60, 20}, HTCLIENT},
        HitCase{kMainStyle, {0, 79}, HTCLIENT}, HitCase{kMainStyle, {120, 10}, HTNOWHERE},
        HitCase{kMainStyle, {-1, 40}, HTNOWHERE},
        HitCase{WS_CAPTION | WS_SYSMENU, {110, 10}, HTCAPTION},
        HitCase{kMainStyle & ~WS_DLGFRAME, {5, 5}, HTCLIENT}),
    [](const auto& info) {
        const HitCase& c = info.param;
        const char* style = c.style == kMainStyle      ? "Main"
                            : c.style & WS_MINIMIZEBOX ? "WithoutCaption"
                                                       : "WithoutMinimizeBox";
        return std::string(style) + "At" + NameOf(c.at.x) + "_" + NameOf(c.at.y);
    });

// ---- Input ----

TEST_F(WindowSystemTest, LeftPressDragsOnTheCaptionOpensTheMenuOrMinimises) {
    RecordingPresenter presenter;
    ws.setPresenter(&presenter);
    HWND w = makeWindow();
    ws.mousePress(w, {160, 60});
    ASSERT_EQ(presenter.drags.size(), 1u);
    EXPECT_EQ(presenter.drags[0].second, (Point{160, 60}));
    ws.mousePress(w, {105, 60});
    ASSERT_EQ(presenter.menus.size(), 1u);
    EXPECT_EQ(presenter.menus[0].second, (Point{101, 70}));  // under the system-menu box
    ws.mousePress(w, {160, 100});                            // client area: nothing
    EXPECT_EQ(presenter.drags.size(), 1u);
    ws.mousePress(w, {210, 60});
    EXPECT_TRUE(ws.IsIconic(w));
    ws.setPresenter(nullptr);
}

TEST_F(WindowSystemTest, DoubleClickAndRightPressReachTheProcedureAsNonClientMessages) {
    HWND w = makeWindow();
    ws.mouseDoubleClick(w, {160, 100});  // client area
    EXPECT_TRUE(proc.of(WM_NCLBUTTONDBLCLK).empty());
    // The main window answers its client area as caption, so it works anywhere.
    proc.handlers[WM_NCHITTEST] = [&](HWND window, WPARAM wParam, LPARAM lParam) {
        LRESULT hit = ws.DefWindowProc(window, WM_NCHITTEST, wParam, lParam);
        return hit == HTCLIENT ? HTCAPTION : hit;
    };
    ws.mouseDoubleClick(w, {160, 100});
    ws.mouseRightPress(w, {150, 110});
    ASSERT_EQ(proc.of(WM_NCLBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(proc.of(WM_NCLBUTTONDBLCLK)[0].wParam, HTCAPTION);
    ASSERT_EQ(proc.of(WM_NCRBUTTONDOWN).size(), 1u);
    EXPECT_EQ(UnpackPoint(proc.of(WM_NCRBUTTONDOWN)[0].lParam), (Point{150, 110}));
}

TEST_F(WindowSystemTest, ClientPressAndReleaseCarryTheClientPointAndTheKeysHeld) {
    HWND w = makeWindow();
    short ctrlDuringHitTest = 0;
    proc.handlers[WM_NCHITTEST] = [&](HWND window, WPARAM wParam, LPARAM lParam) {
        ctrlDuringHitTest = ws.GetKeyState(VK_CONTROL);
        return ws.DefWindowProc(window, WM_NCHITTEST, wParam, lParam);
    };
    ws.mousePress(w, {160, 100}, MK_CONTROL);
    EXPECT_LT(ctrlDuringHitTest, 0) << "the keys of the press, while it is handled";
    ws.mouseRelease(w, {162, 101}, MK_CONTROL);
    ASSERT_EQ(proc.of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(proc.of(WM_LBUTTONDOWN)[0].wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(UnpackPoint(proc.of(WM_LBUTTONDOWN)[0].lParam), (Point{59, 30}));
    ASSERT_EQ(proc.of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(proc.of(WM_LBUTTONUP)[0].wParam, MK_CONTROL);
    EXPECT_EQ(UnpackPoint(proc.of(WM_LBUTTONUP)[0].lParam), (Point{61, 31}));
    EXPECT_GE(ws.GetKeyState(VK_SHIFT), 0);

    // A press on the caption is the window manager's: its release is no client message.
    ws.mousePress(w, {160, 60});
    ws.mouseRelease(w, {160, 100});
    EXPECT_EQ(proc.of(WM_LBUTTONUP).size(), 1u);
    EXPECT_GE(ws.GetKeyState(VK_CONTROL), 0);
}

TEST_F(WindowSystemTest, CloseRequestGoesThroughSysCommandAndCloseToDestroy) {
    HWND w = makeWindow();
    ws.closeRequest(w);
    EXPECT_FALSE(ws.IsWindow(w));
    std::vector<UINT> order;
    for (const Received& r : proc.received)
        if (r.message != WM_NCACTIVATE && r.message != WM_ACTIVATE) order.push_back(r.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowSystemTest, DestroyWindowFromItsOwnDestroyHandlerHappensOnce) {
    HWND w = makeWindow();
    proc.handlers[WM_DESTROY] = [&](HWND window, WPARAM, LPARAM) {
        EXPECT_TRUE(ws.DestroyWindow(window));
        return 0;
    };
    EXPECT_TRUE(ws.DestroyWindow(w));
    EXPECT_EQ(proc.of(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(ws.DestroyWindow(w));
}

TEST_F(WindowSystemTest, CloseHandlerThatRefusesKeepsTheWindow) {
    HWND w = makeWindow();
    proc.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) { return 0; };
    ws.closeRequest(w);
    EXPECT_TRUE(ws.IsWindow(w));
}

TEST_F(WindowSystemTest, RestoreRequestAsksQueryOpenFirst) {
    HWND w = makeWindow();
    ws.ShowWindow(w, SW_MINIMIZE);
    LRESULT answer = 0;
    proc.handlers[WM_QUERYOPEN] = [&](HWND, WPARAM, LPARAM) { return answer; };
    EXPECT_FALSE(ws.restoreRequest(w));
    EXPECT_TRUE(ws.IsIconic(w));
    answer = 1;
    proc.received.clear();
    EXPECT_TRUE(ws.restoreRequest(w));
    EXPECT_FALSE(ws.IsIconic(w));
    EXPECT_EQ(proc.of(WM_MOVE).size(), 1u);  // the window's position again
    EXPECT_TRUE(ws.window(w)->invalid);
}

TEST_F(WindowSystemTest, DesktopMinimiseReachesTheProgramAsSysCommand) {
    HWND w = makeWindow();
    ws.minimizeRequest(w);
    ASSERT_EQ(proc.of(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(proc.of(WM_SYSCOMMAND)[0].wParam, SC_MINIMIZE);
    EXPECT_TRUE(ws.IsIconic(w));
}

// ---- System menu ----

TEST_F(WindowSystemTest, SystemMenuStartsWithTheDefaultsAndChangesByCommandId) {
    HWND w = makeWindow();
    HMENU menu = ws.GetSystemMenu(w, false);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(ws.GetSystemMenu(w, false), menu);
    ws.AppendMenu(menu, MF_SEPARATOR, 301, "");
    ws.AppendMenu(menu, MF_STRING, 301, "&Setup && About...");
    ws.AppendMenu(menu, MF_STRING, 101, "COM&1");
    EXPECT_EQ(ws.CheckMenuItem(menu, 101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(ws.CheckMenuItem(menu, 101, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(ws.CheckMenuItem(menu, 104, MF_CHECKED), 0xFFFF);
    EXPECT_TRUE(ws.DeleteMenu(menu, 301, MF_BYCOMMAND));  // the first of them, the separator
    EXPECT_FALSE(ws.DeleteMenu(menu, 300, MF_BYCOMMAND));
    std::vector<std::string> texts;
    for (const MenuItem& item : ws.systemMenuItems(w))
        texts.push_back(item.separator ? "-" : item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"&Restore", "&Move", "Minimi&ze", "-", "&Close",
                                               "&Setup && About...", "COM&1"}));
    EXPECT_FALSE(ws.AppendMenu(0x4444, MF_STRING, 1, "x"));
    EXPECT_EQ(ws.GetSystemMenu(w, true), 0);
    EXPECT_EQ(ws.systemMenuItems(w).size(), 5u);
}

TEST_F(WindowSystemTest, MenuIsPreparedBeforeItOpensAndGreyedItemsCannotBeChosen) {
    RecordingPresenter presenter;
    ws.setPresenter(&presenter);
    HWND w = makeWindow();
    HMENU menu = ws.GetSystemMenu(w, false);
    ws.AppendMenu(menu, MF_STRING, 303, "Raise/Drop &DTR");
    proc.handlers[WM_INITMENU] = [&](HWND, WPARAM wParam, LPARAM) {
        EXPECT_TRUE(presenter.menus.empty()) << "before the menu shows";
        EXPECT_EQ(wParam, static_cast<WPARAM>(menu));
        ws.CheckMenuItem(menu, 303, MF_CHECKED);
        ws.EnableMenuItem(menu, 303, MF_GRAYED);
        return 0;
    };
    ws.systemMenuKey(w);
    ASSERT_EQ(presenter.menus.size(), 1u);
    EXPECT_TRUE(ws.systemMenuItems(w).back().checked);
    EXPECT_FALSE(ws.systemCommandAvailable(w, 303));
    EXPECT_EQ(ws.EnableMenuItem(menu, 303, MF_ENABLED), MF_GRAYED);
    EXPECT_TRUE(ws.systemCommandAvailable(w, 303));
    EXPECT_EQ(ws.EnableMenuItem(menu, 999, MF_GRAYED), 0xFFFF);
    ws.setPresenter(nullptr);
}

TEST_F(WindowSystemTest, ChosenMenuCommandArrivesAsPostedSysCommand) {
    HWND w = makeWindow();
    ws.systemMenuChosen(w, 301);
    EXPECT_TRUE(proc.of(WM_SYSCOMMAND).empty());
    ws.runUntilIdle();
    ASSERT_EQ(proc.of(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(proc.of(WM_SYSCOMMAND)[0].wParam, 301);
    EXPECT_FALSE(ws.systemCommandAvailable(w, SC_RESTORE));
    ws.ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(ws.systemCommandAvailable(w, SC_RESTORE));
    EXPECT_FALSE(ws.systemCommandAvailable(w, SC_MINIMIZE));
}

// ---- Message boxes and the transcript ----

class ScriptedResponder : public MessageBoxResponder {
  public:
    explicit ScriptedResponder(int reply) : reply_(reply) {}
    int answer(HWND, std::string_view, std::string_view, UINT) override { return reply_; }

  private:
    int reply_;
};

struct BoxCase {
    const char* name;
    UINT style;
    int reply;
    int expected;
    const char* line;
};

class MessageBoxTest : public WindowSystemTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswerIsNormalisedAndPrinted) {
    const BoxCase c = GetParam();
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    ScriptedResponder responder(c.reply);
    ws.setMessageBoxResponder(&responder);
    EXPECT_EQ(ws.MessageBox(0, "Still connected! Exit Lineglow anyway?", "Lineglow", c.style),
              c.expected);
    ASSERT_EQ(transcript.lines().size(), 1u);
    EXPECT_EQ(transcript.lines()[0], c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxTest,
    ::testing::Values(
        BoxCase{"QuestionYes", MB_YESNO | MB_ICONQUESTION, IDYES, IDYES,
                "MessageBox[Lineglow]: Still connected! Exit Lineglow anyway? -> Yes"},
        BoxCase{"QuestionNo", MB_YESNO | MB_ICONQUESTION, IDNO, IDNO,
                "MessageBox[Lineglow]: Still connected! Exit Lineglow anyway? -> No"},
        BoxCase{"QuestionCancelledIsNo", MB_YESNO, IDCANCEL, IDNO,
                "MessageBox[Lineglow]: Still connected! Exit Lineglow anyway? -> No"},
        BoxCase{"StopBoxIsOk", MB_ICONSTOP, IDYES, IDOK,
                "MessageBox[Lineglow]: Still connected! Exit Lineglow anyway? -> OK"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSystemTest, CaptionOfTheMainWindowIsPrintedWhenItChanges) {
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    HWND main = makeWindow();
    HWND splash = makeWindow(WS_POPUP | WS_VISIBLE | WS_BORDER, {226, 146, 416, 337}, main);
    EXPECT_EQ(ws.mainWindow(), main);
    ws.SetWindowText(main, "COM 2 ");
    ws.SetWindowText(main, "COM 2 ");
    ws.SetWindowText(splash, "other");
    ws.SetWindowText(main, "COM 1  8N1 9600");
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"Caption: COM 2 ", "Caption: COM 1  8N1 9600"}));
}

// ---- The desktop ----

TEST_F(WindowSystemTest, ParentIsTheOwnerOfAPopupOnlyAndOwnedWindowsGoWithTheirOwner) {
    HWND main = makeWindow();
    HWND popup = makeWindow(WS_POPUP | WS_BORDER, {0, 0, 10, 10}, main);
    HWND owned = makeWindow(kMainStyle, {0, 0, 10, 10}, main);
    EXPECT_EQ(ws.GetParent(popup), main);
    EXPECT_EQ(ws.GetParent(owned), 0u);
    EXPECT_EQ(ws.GetParent(main), 0u);
    EXPECT_EQ(ws.GetWindow(owned, GW_OWNER), main);
    ws.DestroyWindow(main);
    EXPECT_FALSE(ws.IsWindow(popup));
    EXPECT_FALSE(ws.IsWindow(owned));
}

TEST_F(WindowSystemTest, ShowingActivatesAndNativeDeactivationRedrawsTheCaption) {
    HWND w = makeWindow(kMainStyle);
    EXPECT_EQ(ws.GetActiveWindow(), 0u);
    ws.ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_EQ(ws.GetActiveWindow(), w);
    EXPECT_TRUE(ws.window(w)->captionActive);
    ws.ShowWindow(w, SW_SHOWNORMAL);  // already shown: nothing new
    EXPECT_EQ(proc.of(WM_NCACTIVATE).size(), 1u);
    ws.nativeActivated(w, false);
    EXPECT_EQ(ws.GetActiveWindow(), 0u);
    EXPECT_FALSE(ws.window(w)->captionActive);
    EXPECT_EQ(ws.SendMessage(w, WM_NCACTIVATE, 1, 0), 1);
}

TEST_F(WindowSystemTest, ScreenSizeComesFromThePresenter) {
    EXPECT_EQ(ws.GetSystemMetrics(SM_CXSCREEN), 640);
    RecordingPresenter presenter;
    ws.setPresenter(&presenter);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CYSIZE) + 1, 19);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CYCAPTION), 20);
    ws.setPresenter(nullptr);
}

// ---- The loop ----

TEST_F(WindowSystemTest, PostQuitMessageEndsTheLoopAfterThePostedMessages) {
    HWND w = makeWindow();
    ws.PostMessage(w, WM_USER, 1, 0);
    ws.PostQuitMessage(3);
    ws.PostMessage(w, WM_USER, 2, 0);
    EXPECT_EQ(ws.RunMessageLoop(), 3);
    EXPECT_EQ(proc.of(WM_USER).size(), 2u);
    EXPECT_TRUE(proc.of(WM_PAINT).empty());
}

TEST_F(WindowSystemTest, PostedQuitEndsTheLoopWhereItStands) {
    HWND w = makeWindow();
    ws.PostMessage(w, WM_QUIT, 0, 0);  // as StartTimer does when no timer is left
    ws.PostMessage(0, WM_CLOSE, 0, 0);
    ws.PostMessage(w, WM_USER, 2, 0);
    EXPECT_EQ(ws.RunMessageLoop(), 0);
    EXPECT_TRUE(proc.of(WM_USER).empty());
}

TEST_F(WindowSystemTest, LoopEndsWhenNothingCanHappenAnyMore) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 10);
    proc.handlers[WM_TIMER] = [&](HWND window, WPARAM id, LPARAM) {
        ws.KillTimer(window, id);
        return 0;
    };
    EXPECT_EQ(ws.RunMessageLoop(), 0);
    EXPECT_EQ(proc.of(WM_TIMER).size(), 1u);
}

// A handler that waits inside a call (as the init string's wait does: simulated time passes and
// due events run, but no message is read): the user's input of that time waits until a loop
// reads its messages again, then comes in order; while the loop waits it comes at once.
TEST_F(WindowSystemTest, InputWaitsWhileAHandlerIsBusyInsideACall) {
    HWND w = makeWindow();
    std::vector<std::string> seen;
    bool busy = false;
    proc.handlers[WM_USER] = [&](HWND, WPARAM, LPARAM) {
        busy = true;
        for (std::uint64_t t = scheduler.now(); t < 3000; t += 10) {
            scheduler.advanceTo(t + 10);
            scheduler.runDue();
        }
        busy = false;
        return 0;
    };
    auto input = [&](std::string name) {
        ws.deliverInput([&, name] {
            seen.push_back(name + " at " + std::to_string(scheduler.now()) +
                           (busy ? " while busy" : ""));
        });
    };
    scheduler.at(100, [&] { ws.PostMessage(w, WM_USER, 0, 0); });
    scheduler.at(1500, [&] { input("first"); });
    scheduler.at(2500, [&] { input("second"); });
    scheduler.at(4000, [&] { input("third"); });
    quitAt(5000);
    ws.RunMessageLoop();
    EXPECT_EQ(seen, (std::vector<std::string>{"first at 3000", "second at 3000", "third at 4000"}));
}

// Native input that the pump hands over while the loop waits runs the program's handler; a
// call inside that handler keeps the program as busy as anywhere else.
TEST_F(WindowSystemTest, InputWaitsWhileAHandlerOfNativeInputIsBusy) {
    class ClickingPump : public EventPump {
      public:
        ClickingPump(VirtualScheduler& s, std::function<void()> click)
            : scheduler_(s), click_(std::move(click)) {}
        void poll() override {}
        bool waitUntil(std::optional<std::uint64_t> deadline) override {
            if (!clicked_) {
                clicked_ = true;
                click_();  // the user clicks while the loop waits: the wait ends there
                return true;
            }
            if (!deadline) return false;
            scheduler_.advanceTo(*deadline);
            return true;
        }

      private:
        VirtualScheduler& scheduler_;
        std::function<void()> click_;
        bool clicked_ = false;
    };
    HWND w = makeWindow();
    ClickingPump clicking(scheduler, [&] { ws.mouseRightPress(w, Point{150, 58}); });  // caption
    ws.setEventPump(&clicking);
    std::vector<std::uint64_t> seen;
    proc.handlers[WM_NCRBUTTONDOWN] = [&](HWND, WPARAM, LPARAM) {
        scheduler.at(scheduler.now() + 500,
                     [&] { ws.deliverInput([&] { seen.push_back(scheduler.now()); }); });
        scheduler.advanceTo(scheduler.now() + 2000);
        scheduler.runDue();
        EXPECT_TRUE(seen.empty()) << "held while the handler is busy";
        return 0;
    };
    quitAt(5000);
    ws.RunMessageLoop();
    ws.setEventPump(&pump);
    EXPECT_EQ(seen, std::vector<std::uint64_t>{2000});
}

// Another program's window that opens while the program is busy is active on the desktop at
// once; the program's window hears that it lost the focus when the program reads its messages.
TEST_F(WindowSystemTest, FocusLostWhileBusyIsHeardWhenTheLoopReadsAgain) {
    EmulatedDesktop desktop(ws);
    HWND w = makeWindow(kMainStyle);
    ws.ShowWindow(w, SW_SHOWNORMAL);
    proc.received.clear();
    HWND other = 0;
    proc.handlers[WM_USER] = [&](HWND, WPARAM, LPARAM) {
        scheduler.advanceTo(3000);
        scheduler.runDue();
        EXPECT_EQ(ws.GetActiveWindow(), other) << "the desktop has it at once";
        EXPECT_TRUE(proc.of(WM_ACTIVATE).empty()) << "the busy program hears nothing yet";
        return 0;
    };
    scheduler.at(100, [&] { ws.PostMessage(w, WM_USER, 0, 0); });
    scheduler.at(1500, [&] {
        other = desktop.open("term", "Terminal", WS_CAPTION | WS_SYSMENU, {0, 0, 300, 200}, 0);
    });
    quitAt(5000);
    ws.RunMessageLoop();
    ASSERT_EQ(proc.of(WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(proc.of(WM_ACTIVATE)[0].wParam, 0u);
    EXPECT_EQ(proc.of(WM_ACTIVATE)[0].time, 3000u);
}

TEST_F(WindowSystemTest, ModalLoopKeepsTimersRunningAndQuitEndsEveryLoop) {
    HWND w = makeWindow();
    ws.SetTimer(w, 1, 100);
    bool answered = false;
    scheduler.at(350, [&] { answered = true; });
    EXPECT_TRUE(ws.runModalLoop([&] { return answered; }));
    EXPECT_EQ(proc.of(WM_TIMER).size(), 3u);

    scheduler.at(500, [&] { ws.PostQuitMessage(4); });
    EXPECT_FALSE(ws.runModalLoop([] { return false; }));
    EXPECT_TRUE(ws.quitting());
    EXPECT_EQ(ws.RunMessageLoop(), 4);
}

}  // namespace
}  // namespace lg
