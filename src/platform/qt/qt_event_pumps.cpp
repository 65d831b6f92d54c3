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

// Handles events, waiting for them for at most the time given (none: without limit).
void WaitForEvents(std::optional<std::int64_t> maxMs) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    if (maxMs) {
        if (*maxMs <= 0) {
            HandleWaitingEvents();
            return;
        }
        wake.start(
            static_cast<int>(std::min<std::int64_t>(*maxMs, std::numeric_limits<int>::max())));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void QtRealTimePump::poll() {
    HandleWaitingEvents();
}

bool QtRealTimePump::waitUntil(std::optional<std::uint64_t> deadline) {
    if (!deadline) {
        if (QGuiApplication::allWindows().isEmpty()) return false;
        WaitForEvents(std::nullopt);
        return true;
    }
    const std::uint64_t now = scheduler_.now();
    WaitForEvents(*deadline > now ? static_cast<std::int64_t>(*deadline - now) : 0);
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
