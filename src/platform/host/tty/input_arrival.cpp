#include "platform/host/tty/input_arrival.h"

#include <cerrno>

namespace lg::host {

std::unique_ptr<InputArrival> InputArrival::Start(TtyIo& io, int fd, DescriptorWatch& watch,
                                                  Arrived arrived) {
    if (io.pollInput(fd) < 0) return nullptr;
    const int own = io.duplicate(fd);
    if (own < 0) return nullptr;
    return std::unique_ptr<InputArrival>(new InputArrival(io, own, watch, std::move(arrived)));
}

InputArrival::InputArrival(TtyIo& io, int fd, DescriptorWatch& watch, Arrived arrived)
    : io_(io), fd_(fd), watch_(watch), arrived_(std::move(arrived)) {}

InputArrival::~InputArrival() {
    if (armed_) watch_.watch(fd_, 0, nullptr);
    io_.close(fd_);
}

void InputArrival::arm() {
    if (armed_ || hungUp_) return;
    // Bytes still waiting from before are not new input: the holding program has not read
    // them yet, or nobody holds the port to read them. Arming over them would light RD at
    // every sample while nothing comes in.
    if (io_.pollInput(fd_) > 0) return;
    armed_ = true;
    watch_.watch(fd_, DescriptorWatch::kReadable, [this] { ready(); });
}

void InputArrival::ready() {
    if (!armed_) return;
    armed_ = false;
    watch_.watch(fd_, 0, nullptr);
    // Readiness without bytes waiting is input the holding program has read already; a hang-up
    // or an error is no input at all, and would be ready again at every arm.
    if (io_.pollInput(fd_) < 0) {
        hungUp_ = true;
        return;
    }
    arrived_();
}

}  // namespace lg::host
