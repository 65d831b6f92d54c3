#include "platform/host/spy_replay/kernel_count_feed.h"

namespace lg::host {

namespace {

// A count that jumps back (or forward by more than this) was reset, not grown.
constexpr std::uint32_t kLargestGrowth = 1u << 30;

bool grewSanely(std::uint32_t now, std::uint32_t before) {
    return static_cast<std::uint32_t>(now - before) < kLargestGrowth;
}

std::uint64_t shortfall(std::uint64_t counted, std::uint64_t seen, std::uint64_t handed) {
    return counted > seen + handed ? counted - (seen + handed) : 0;
}

}  // namespace

void KernelCountFeed::restart(std::uint64_t nowMs, std::uint32_t generation, TrafficCount kernel,
                              TrafficCount seen) {
    *this = KernelCountFeed{};
    started_ = true;
    generation_ = generation;
    lastKernel_ = kernel;
    lastSeen_ = seen;
    history_.push_back(Sample{nowMs, 0, 0});
}

TrafficCount KernelCountFeed::step(std::uint64_t nowMs, std::uint32_t generation,
                                   std::optional<TrafficCount> kernel, TrafficCount seen) {
    if (!kernel) {
        *this = KernelCountFeed{};
        return {};
    }
    if (!started_ || generation != generation_ || !grewSanely(kernel->rx, lastKernel_.rx) ||
        !grewSanely(kernel->tx, lastKernel_.tx)) {
        restart(nowMs, generation, *kernel, seen);
        return {};
    }
    kernelRx_ += static_cast<std::uint32_t>(kernel->rx - lastKernel_.rx);
    kernelTx_ += static_cast<std::uint32_t>(kernel->tx - lastKernel_.tx);
    seenRx_ += static_cast<std::uint32_t>(seen.rx - lastSeen_.rx);
    seenTx_ += static_cast<std::uint32_t>(seen.tx - lastSeen_.tx);
    lastKernel_ = *kernel;
    lastSeen_ = seen;
    history_.push_back(Sample{nowMs, kernelRx_, kernelTx_});

    // The newest count that is at least kLagMs old.
    while (history_.size() > 1 && history_[1].ms + kLagMs <= nowMs) history_.pop_front();
    const Sample& late = history_.front();
    if (late.ms + kLagMs > nowMs) return {};
    std::uint64_t rx = shortfall(late.rx, seenRx_, handedRx_);
    std::uint64_t tx = shortfall(late.tx, seenTx_, handedTx_);
    handedRx_ += rx;
    handedTx_ += tx;
    return TrafficCount{static_cast<std::uint32_t>(rx), static_cast<std::uint32_t>(tx)};
}

}  // namespace lg::host
