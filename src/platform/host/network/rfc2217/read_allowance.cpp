#include "platform/host/network/rfc2217/read_allowance.h"

#include <algorithm>

namespace lg::host::rfc2217 {

void ReadAllowance::setLineRate(std::optional<std::uint32_t> bitsPerSecond) {
    const std::uint32_t rate =
        bitsPerSecond ? std::clamp(*bitsPerSecond, kSlowestRate, kFastestRate) : kUnknownRate;
    bytesPerSecond_ = BytesPerSecond(rate);
    milliBytes_ = std::min(milliBytes_, capacity());
}

std::uint64_t ReadAllowance::capacity() const {
    return bytesPerSecond_ * kBurstMs;  // thousandths of a byte
}

std::uint64_t ReadAllowance::available(std::uint64_t nowMs) {
    if (!filled_) {
        // A new connection may read a burst at once.
        milliBytes_ = capacity();
        filled_ = true;
    } else if (nowMs > lastMs_) {
        milliBytes_ = std::min(capacity(), milliBytes_ + bytesPerSecond_ * (nowMs - lastMs_));
    }
    lastMs_ = std::max(lastMs_, nowMs);
    return milliBytes_ / 1000;
}

void ReadAllowance::take(std::uint64_t bytes) {
    milliBytes_ -= std::min(milliBytes_, bytes * 1000);
}

std::uint64_t ReadAllowance::resumeAt() const {
    return lastMs_ + kPeriodMs;
}

}  // namespace lg::host::rfc2217
