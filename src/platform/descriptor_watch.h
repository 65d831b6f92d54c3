// How the host machine's loop wakes for a descriptor that is ready, so that nothing has to look
// at it on a timer. The host uses it; the Qt side implements it with socket notifiers, tests
// with poll(2).
#pragma once

#include <functional>

namespace lg {

class DescriptorWatch {
  public:
    static constexpr unsigned kReadable = 1;
    static constexpr unsigned kWritable = 2;
    using Ready = std::function<void()>;

    virtual ~DescriptorWatch() = default;
    // From now on ready runs from the loop whenever fd is ready for one of the events; a new
    // call for the same fd replaces the earlier one, and events 0 ends the watch. Call it with 0
    // before the descriptor is closed. ready may call watch() itself.
    virtual void watch(int fd, unsigned events, Ready ready) = 0;
};

}  // namespace lg
