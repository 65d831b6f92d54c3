// Milliseconds on a timeline that does not wrap, from tick counts that wrap at 2^32 (every 49.7
// days): each reading adds the unsigned difference since the one before.
#pragma once

#include <cstdint>

namespace lg {

class TickTimeline {
  public:
    std::uint64_t at(std::uint32_t tick) {
        if (!started_) {
            started_ = true;
            now_ = tick;
        } else {
            now_ += static_cast<std::uint32_t>(tick - last_);
        }
        last_ = tick;
        return now_;
    }

  private:
    bool started_ = false;
    std::uint32_t last_ = 0;
    std::uint64_t now_ = 0;
};

}  // namespace lg
