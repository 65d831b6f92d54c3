// Waits for the line changes of one serial device on a thread of its own (TIOCMIWAIT), so that
// the loop hears of a change of CTS, DSR, DCD or RI as it happens without waking for nothing:
// the blocked thread costs no wake-ups. Each change is read (TIOCMGET) on the thread and handed
// to the loop through an eventfd that the loop's descriptor watch wakes for; `changed` then
// runs on the loop's thread with the lines as TIOCM_* bits, once per change, in order.
//
// The thread waits on a descriptor of its own (a duplicate of the one given). Where the device
// cannot wait so (a pty: EINVAL or ENOTTY) or the wait fails (the device went away), the thread
// ends and failed() says so. With the lines, the thread reads the device's byte counts
// (TIOCGICOUNT) at once, so that the loop knows what the line had carried at the change. The
// destructor interrupts the wait with a signal of its own
// (kInterruptSignal, installed without SA_RESTART) and joins the thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/descriptor_watch.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

class LineChangeThread {
  public:
    // lines: TIOCM_* bits; counts: nothing where the device keeps none.
    using Changed = std::function<void(int lines, std::optional<TrafficCount> counts)>;

    // Nothing when no descriptor or eventfd can be had.
    static std::unique_ptr<LineChangeThread> Start(TtyIo& io, int fd, DescriptorWatch& watch,
                                                   Changed changed);
    ~LineChangeThread();
    LineChangeThread(const LineChangeThread&) = delete;
    LineChangeThread& operator=(const LineChangeThread&) = delete;

    // The wait has ended by itself; error() is its -errno.
    bool failed() const { return failed_; }
    int error() const { return error_; }
    // The device cannot wait for its lines at all (EINVAL, ENOTTY).
    bool unsupported() const;

    static int interruptSignal();

  private:
    LineChangeThread(TtyIo& io, int fd, int wake, DescriptorWatch& watch, Changed changed);
    void run();
    void deliver();

    TtyIo& io_;
    int fd_;
    int wake_;
    DescriptorWatch& watch_;
    Changed changed_;
    std::mutex mutex_;
    struct Change {
        int lines = 0;
        std::optional<TrafficCount> counts;
    };
    std::vector<Change> pending_;  // read on the thread, not yet delivered
    int threadError_ = 0;          // under mutex_
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    bool failed_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace lg::host
