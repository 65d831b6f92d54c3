#include "platform/qt/qt_event_pumps.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <memory>

namespace lg {

namespace {

void HandleWaitingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

QtWakeTimer::QtWakeTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
}

// The timer goes on repeating after each wait: when the next deadline comes a period after the
// last, Qt has already set it for that time (its precise timers keep their phase).
bool QtWakeTimer::armedFor(std::int64_t msLeft) const {
    if (!timer_.isActive()) return false;
    // Qt rounds the time left up to a whole millisecond and the scheduler's clock down: a timer
    // due at the deadline or within a millisecond after it reads msLeft or one more.
    const int remaining = timer_.remainingTime();
    return remaining >= msLeft && remaining <= msLeft + 1;
}

void QtWakeTimer::wait(std::optional<std::int64_t> msLeft) {
    if (!msLeft) {
        timer_.stop();
    } else if (*msLeft <= 0) {
        HandleWaitingEvents();
        return;
    } else if (!armedFor(*msLeft)) {
        timer_.start(
            static_cast<int>(std::min<std::int64_t>(*msLeft, std::numeric_limits<int>::max())));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QtRealTimePump::QtRealTimePump(Scheduler& scheduler) : scheduler_(scheduler) {}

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
        wake_.wait(std::nullopt);
    } else {
        const std::uint64_t now = scheduler_.now();
        wake_.wait(*deadline > now ? static_cast<std::int64_t>(*deadline - now) : 0);
    }
    justWaited_ = true;
    return true;
}

VirtualTimePump::Hooks QtVirtualTimeHooks() {
    // As the real-time pump: one wake timer for every wait, and no second look at the events
    // right after a wait that has just handled them.
    struct Waits {
        QtWakeTimer wake;
        bool justWaited = false;
    };
    auto waits = std::make_shared<Waits>();
    VirtualTimePump::Hooks hooks;
    hooks.poll = [waits] {
        if (waits->justWaited) {
            waits->justWaited = false;
            return;
        }
        HandleWaitingEvents();
    };
    hooks.waitReal = [waits](VirtualTimePump::RealClock::time_point until) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - VirtualTimePump::RealClock::now());
        waits->wake.wait(left.count());
        waits->justWaited = true;
    };
    return hooks;
}

}  // namespace lg
