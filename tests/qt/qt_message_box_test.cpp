#include "platform/qt/qt_message_box_responder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/core/window_system.h"
#include "platform/messages.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_presenter.h"

namespace lg {
namespace {

class CountingProc : public WindowProc {
  public:
    explicit CountingProc(WindowSystem& ws) : ws_(ws) {}
    int timers = 0;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) ++timers;
        return ws_.DefWindowProc(window, message, wParam, lParam);
    }

  private:
    WindowSystem& ws_;
};

class QtMessageBoxTest : public ::testing::Test {
  protected:
    QtMessageBoxTest() : ws(scheduler, transcript), pump(scheduler), presenter(ws), proc(ws) {
        ws.setEventPump(&pump);
        CreateWindowSpec spec;
        spec.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
        spec.width = 120;
        spec.height = 90;
        window = ws.CreateWindow(spec, &proc);
    }

    // Presses a button of the open box once the scheduler reaches the time.
    void pressAt(std::uint64_t time, QMessageBox::StandardButton which) {
        scheduler.at(time, [this, which] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenIcon = box->icon();
            seenButtons = box->standardButtons();
            seenText = box->text();
            box->button(which)->click();
        });
    }

    RealScheduler scheduler;
    Transcript transcript;
    WindowSystem ws;
    QtRealTimePump pump;
    QtPresenter presenter;
    CountingProc proc;
    HWND window = 0;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons seenButtons;
    QString seenText;
};

TEST_F(QtMessageBoxTest, YesNoQuestionIsAnsweredWhileTimersKeepRunning) {
    QtMessageBoxResponder responder(ws, &presenter);
    ws.SetTimer(window, 1, 20);
    pressAt(scheduler.now() + 150, QMessageBox::No);
    EXPECT_EQ(responder.answer(window, "Still connected! Exit Lineglow anyway?", "Lineglow",
                               MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(seenButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seenText, "Still connected! Exit Lineglow anyway?");
    EXPECT_GE(proc.timers, 3);
}

TEST_F(QtMessageBoxTest, StopBoxHasOkAndTheCriticalIcon) {
    QtMessageBoxResponder responder(ws);
    pressAt(scheduler.now() + 10, QMessageBox::Ok);
    EXPECT_EQ(responder.answer(window, "No port available! Lineglow will not start.", "Lineglow",
                               MB_ICONSTOP),
              IDOK);
    EXPECT_EQ(seenIcon, QMessageBox::Critical);
    EXPECT_EQ(seenButtons, QMessageBox::Ok);
}

TEST_F(QtMessageBoxTest, QuitWhileTheBoxIsOpenClosesItWithNo) {
    QtMessageBoxResponder responder(ws);
    scheduler.at(scheduler.now() + 10, [this] { ws.PostQuitMessage(0); });
    EXPECT_EQ(responder.answer(window, "?", "Lineglow", MB_YESNO), IDNO);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtRealTimePumpTest, WaitsForTheDeadlineWithoutSpinning) {
    RealScheduler scheduler;
    QtRealTimePump pump(scheduler);
    const std::uint64_t deadline = scheduler.now() + 40;
    int waits = 0;
    while (scheduler.now() < deadline) {
        ASSERT_TRUE(pump.waitUntil(deadline));
        ++waits;
    }
    EXPECT_LE(waits, 5);
}

// A sampling timer's deadlines come a period apart: each wait ends at its deadline, not before
// it and not a frame after it, and wakes once.
TEST(QtRealTimePumpTest, PeriodicDeadlinesAreMetOneWakeUpEach) {
    RealScheduler scheduler;
    QtRealTimePump pump(scheduler);
    constexpr std::uint64_t kPeriod = 20;
    std::uint64_t deadline = scheduler.now() + kPeriod;
    int waits = 0;
    std::uint64_t latest = 0;
    for (int round = 0; round < 10; ++round, deadline += kPeriod) {
        while (scheduler.now() < deadline) {
            ASSERT_TRUE(pump.waitUntil(deadline));
            ++waits;
        }
        latest = std::max(latest, scheduler.now() - deadline);
    }
    EXPECT_LE(waits, 12);
    EXPECT_LE(latest, 10u);
}

}  // namespace
}  // namespace lg
