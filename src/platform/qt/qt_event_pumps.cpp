#include "platform/qt/qt_event_pumps.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace lg {

namespace {

void HandleWaitingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Handles events, waiting for them for at most the time given (none: without limit); wake is
// the single-shot timer that ends the wait.
void WaitForEvents(QTimer& wake, std::optional<std::int64_t> maxMs) {
    if (maxMs) {
        if (*maxMs <= 0) {
            HandleWaitingEvents();
            return;
        }
        wake.start(
            static_cast<int>(std::min<std::int64_t>(*maxMs, std::numeric_limits<int>::max())));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake.stop();
}

void WaitForEvents(std::optional<std::int64_t> maxMs) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    WaitForEvents(wake, maxMs);
}

}  // namespace

QtRealTimePump::QtRealTimePump(Scheduler& scheduler) : scheduler_(scheduler) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void QtRealTimePump::poll() {
    if (justWaited_) {
        justWaited_ = false;
        return;
    }
    HandleWaitingEvents();
}

bool QtRealTimePump::waitUntil(std::optional<std::uint64_t> deadline) {
    if (!deadline) {
        if (QGuiApplication::allWindows().isEmpty()) return false;
        WaitForEvents(wake_, std::nullopt);
    } else {
        const std::uint64_t now = scheduler_.now();
        WaitForEvents(wake_, *deadline > now ? static_cast<std::int64_t>(*deadline - now) : 0);
    }
    justWaited_ = true;
    return true;
}

VirtualTimePump::Hooks QtVirtualTimeHooks() {
    VirtualTimePump::Hooks hooks;
    hooks.poll = HandleWaitingEvents;
    hooks.waitReal = [](VirtualTimePump::RealClock::time_point until) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - VirtualTimePump::RealClock::now());
        WaitForEvents(left.count());
    };
    return hooks;
}

}  // namespace lg
