#include "platform/host/tty/line_change_thread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>

namespace lg::host {

namespace {
void ignoreInterrupt(int) {}

void installInterruptHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = ignoreInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the wait returns EINTR
        sigaction(LineChangeThread::interruptSignal(), &action, nullptr);
    });
}
}  // namespace

int LineChangeThread::interruptSignal() {
    return SIGRTMIN + 3;
}

std::unique_ptr<LineChangeThread> LineChangeThread::Start(TtyIo& io, int fd, DescriptorWatch& watch,
                                                          Changed changed) {
    const int own = io.duplicate(fd);
    if (own < 0) return nullptr;
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        io.close(own);
        return nullptr;
    }
    installInterruptHandler();
    return std::unique_ptr<LineChangeThread>(
        new LineChangeThread(io, own, wake, watch, std::move(changed)));
}

LineChangeThread::LineChangeThread(TtyIo& io, int fd, int wake, DescriptorWatch& watch,
                                   Changed changed)
    : io_(io), fd_(fd), wake_(wake), watch_(watch), changed_(std::move(changed)) {
    watch_.watch(wake_, DescriptorWatch::kReadable, [this] { deliver(); });
    thread_ = std::thread([this] { run(); });
}

LineChangeThread::~LineChangeThread() {
    stop_ = true;
    // A signal that comes just before the thread enters the wait is lost: send it again until
    // the thread has seen the stop.
    while (!finished_) {
        pthread_kill(thread_.native_handle(), interruptSignal());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
    watch_.watch(wake_, 0, nullptr);
    ::close(wake_);
    io_.close(fd_);
}

bool LineChangeThread::unsupported() const {
    return failed_ && (error_ == -EINVAL || error_ == -ENOTTY);
}

void LineChangeThread::run() {
    int error = 0;
    while (!stop_) {
        int waited = io_.tiocmiwait(fd_);
        if (stop_) break;
        if (waited == -EINTR) continue;
        int lines = 0;
        if (waited < 0 || (waited = io_.tiocmget(fd_, lines)) < 0) {
            error = waited;
            break;
        }
        Change change{lines, std::nullopt};
        TrafficCount counts;
        if (io_.tiocgicount(fd_, counts) >= 0) change.counts = counts;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(change);
        }
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }
    if (error != 0) {
        {
            std::lock_guard lock(mutex_);
            threadError_ = error;
        }
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }
    finished_ = true;
}

void LineChangeThread::deliver() {
    std::uint64_t count = 0;
    (void)!::read(wake_, &count, sizeof count);
    std::vector<Change> changes;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        changes.swap(pending_);
        error = threadError_;
    }
    if (error != 0) {
        failed_ = true;
        error_ = error;
        // The thread has ended: nothing comes through the eventfd any more.
        watch_.watch(wake_, 0, nullptr);
    }
    for (const Change& change : changes) changed_(change.lines, change.counts);
}

}  // namespace lg::host
