#include "platform/core/virtual_time_pump.h"

#include <algorithm>
#include <thread>

namespace lg {

namespace {
// Further behind than this, pacing starts afresh instead of racing to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(200);
}  // namespace

VirtualTimePump::VirtualTimePump(VirtualScheduler& scheduler, std::optional<double> speed,
                                 Hooks hooks)
    : scheduler_(scheduler), speed_(speed), hooks_(std::move(hooks)) {
    if (speed_ && *speed_ <= 0) speed_.reset();
}

void VirtualTimePump::poll() {
    if (hooks_.poll) hooks_.poll();
}

VirtualTimePump::RealClock::time_point VirtualTimePump::realNow() const {
    return hooks_.realNow ? hooks_.realNow() : RealClock::now();
}

VirtualTimePump::RealClock::time_point VirtualTimePump::realTimeOf(
    std::uint64_t virtualTime) const {
    const double virtualMs = static_cast<double>(virtualTime - anchorVirtual_);
    // Far-off times (an action years away at a slow speed) are as good as never: the wait is
    // cut to about a century, which also keeps the conversion inside 64 bits.
    constexpr double kLongestWaitUs = 3.2e15;
    const double realUs = std::min(virtualMs * 1000.0 / *speed_, kLongestWaitUs);
    return anchorReal_ + std::chrono::microseconds(static_cast<std::int64_t>(realUs));
}

bool VirtualTimePump::waitUntil(std::optional<std::uint64_t> deadline) {
    if (!deadline) return false;
    if (!speed_) {
        scheduler_.advanceTo(*deadline);
        return true;
    }
    const std::uint64_t now = scheduler_.now();
    const auto real = realNow();
    if (!anchored_ || now < anchorVirtual_ || real - realTimeOf(now) > kMaxLag) {
        anchored_ = true;
        anchorReal_ = real;
        anchorVirtual_ = now;
    }
    const auto target = realTimeOf(std::max(now, *deadline));
    if (target > real) {
        if (hooks_.waitReal)
            hooks_.waitReal(target);
        else
            std::this_thread::sleep_until(target);
    }
    const auto after = realNow();
    if (after >= target) {
        scheduler_.advanceTo(*deadline);
    } else {
        // Woken early by native input: simulated time follows the real time that passed.
        const auto passedUs =
            std::chrono::duration_cast<std::chrono::microseconds>(after - anchorReal_).count();
        const auto reached =
            anchorVirtual_ + static_cast<std::uint64_t>(std::max<double>(
                                 0.0, static_cast<double>(passedUs) * *speed_ / 1000.0));
        scheduler_.advanceTo(std::min(reached, *deadline));
    }
    return true;
}

}  // namespace lg
