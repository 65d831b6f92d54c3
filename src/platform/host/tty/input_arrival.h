// Wakes the loop once for the first bytes that come in to a serial device held by another
// program. arm() adds the device to the loop's descriptor watch; the first readiness takes it
// out again and calls `arrived`, so that a burst costs one wake-up, never a spin, and a quiet
// device costs none. An arm while bytes from before still wait unread waits for nothing (they
// are not new input; the samples' counts tell of what comes after them). It never reads: the
// bytes belong to the program that holds the port.
//
// It waits on a duplicate of its own, so the descriptor given may be closed under it. A device
// that has hung up (the far end of a pty closed, a tty hung up) is not armed again.
#pragma once

#include <functional>
#include <memory>

#include "platform/descriptor_watch.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

class InputArrival {
  public:
    using Arrived = std::function<void()>;

    // Nothing where the device cannot tell of its input without being read (TtyIo::pollInput),
    // has hung up, or no descriptor can be had.
    static std::unique_ptr<InputArrival> Start(TtyIo& io, int fd, DescriptorWatch& watch,
                                               Arrived arrived);
    ~InputArrival();
    InputArrival(const InputArrival&) = delete;
    InputArrival& operator=(const InputArrival&) = delete;

    // Until the next bytes come in; nothing when armed already, hung up, or bytes still wait.
    void arm();
    bool armed() const { return armed_; }
    bool hungUp() const { return hungUp_; }

  private:
    InputArrival(TtyIo& io, int fd, DescriptorWatch& watch, Arrived arrived);
    void ready();

    TtyIo& io_;
    int fd_;
    DescriptorWatch& watch_;
    Arrived arrived_;
    bool armed_ = false;
    bool hungUp_ = false;
};

}  // namespace lg::host
