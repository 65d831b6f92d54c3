#include "platform/host/spy_replay/spy_ring_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg::host {

namespace {

// A transfer as it waits for the loop: this header, then its bytes.
struct Waiting {
    std::uint16_t kind;
    std::uint16_t length;
    std::uint32_t pid;
};

void signal(int fd) {
    const std::uint64_t one = 1;
    (void)!::write(fd, &one, sizeof one);
}

void drainEventfd(int fd) {
    std::uint64_t count = 0;
    (void)!::read(fd, &count, sizeof count);
}

}  // namespace

std::unique_ptr<SpyRingReader> SpyRingReader::Create(const std::string& directory,
                                                     std::uint64_t deviceNumber,
                                                     DescriptorWatch* loop, Arrived arrived,
                                                     std::string& error) {
    auto memory = SpyRingMemory::Create(deviceNumber, error);
    if (!memory) return nullptr;
    auto socket = SpyRingSocket::Listen(directory, deviceNumber, error);
    if (!socket) return nullptr;
    const int stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int arrivedFd = loop ? eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (stop < 0 || (loop && arrivedFd < 0)) {
        error = std::string("no eventfd for the spy ring: ") + std::strerror(errno);
        if (stop >= 0) close(stop);
        if (arrivedFd >= 0) close(arrivedFd);
        return nullptr;
    }
    return std::unique_ptr<SpyRingReader>(new SpyRingReader(
        std::move(memory), std::move(socket), stop, arrivedFd, loop, std::move(arrived)));
}

SpyRingReader::SpyRingReader(std::unique_ptr<SpyRingMemory> memory,
                             std::unique_ptr<SpyRingSocket> socket, int stop, int arrivedFd,
                             DescriptorWatch* loop, Arrived arrived)
    : memory_(std::move(memory)),
      socket_(std::move(socket)),
      stop_(stop),
      arrivedFd_(arrivedFd),
      loop_(loop),
      arrived_(std::move(arrived)) {
    if (loop_) {
        loop_->watch(arrivedFd_, DescriptorWatch::kReadable, [this] {
            drainEventfd(arrivedFd_);
            if (arrived_) arrived_();
        });
    }
    thread_ = std::thread([this] { run(); });
}

SpyRingReader::~SpyRingReader() {
    signal(stop_);
    thread_.join();
    if (loop_) {
        loop_->watch(arrivedFd_, 0, nullptr);
        close(arrivedFd_);
    }
    close(stop_);
    socket_.reset();  // no program finds the ring any more
    memory_.reset();  // and those that hold it see it gone
}

std::uint64_t SpyRingReader::lostBytes() const {
    std::lock_guard lock(mutex_);
    return memory_->lostBytes() + lostHere_;
}

std::uint64_t SpyRingReader::lostRecords() const {
    std::lock_guard lock(mutex_);
    return memory_->lostRecords();
}

std::size_t SpyRingReader::collectLocked(std::uint64_t nowMs) {
    memory_->beat(nowMs);
    return memory_->collect(nowMs, [this](const Transfer& transfer) {
        if (waiting_.size() + sizeof(Waiting) + transfer.length > kMostWaiting) {
            lostHere_ += transfer.length;
            return;
        }
        (transfer.kind == spyring::kRead ? came_.reads : came_.writes) = true;
        const Waiting head{transfer.kind, transfer.length, transfer.pid};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&head);
        waiting_.insert(waiting_.end(), bytes, bytes + sizeof head);
        waiting_.insert(waiting_.end(), transfer.bytes, transfer.bytes + transfer.length);
    });
}

void SpyRingReader::tellLoop() {
    if (arrivedFd_ >= 0) signal(arrivedFd_);
}

void SpyRingReader::run() {
    bool asleep = false;
    for (;;) {
        pollfd ready[2] = {{stop_, POLLIN, 0}, {socket_->fd(), POLLIN, 0}};
        if (::poll(ready, 2, asleep ? -1 : kBatchMs) < 0 && errno != EINTR) break;
        if (ready[0].revents) break;
        if (ready[1].revents) socket_->answer(memory_->fd());
        std::size_t came;
        {
            std::lock_guard lock(mutex_);
            came = collectLocked(SpyRingClockMs());
        }
        if (came > 0) {
            tellLoop();
            asleep = false;
        } else {
            asleep = memory_->goToSleep();
        }
    }
}

SpyRingReader::Came SpyRingReader::cameSinceLastLook() {
    std::lock_guard lock(mutex_);
    collectLocked(SpyRingClockMs());
    Came came = came_;
    came_ = Came{};
    return came;
}

SpyRingReader::Came SpyRingReader::take(const Sink& sink) {
    std::vector<std::uint8_t> taken;
    Came came;
    {
        std::lock_guard lock(mutex_);
        collectLocked(SpyRingClockMs());
        taken.swap(waiting_);
        came = came_;
        came_ = Came{};
    }
    for (std::size_t at = 0; at + sizeof(Waiting) <= taken.size();) {
        Waiting head;
        std::memcpy(&head, taken.data() + at, sizeof head);
        at += sizeof head;
        sink(Transfer{head.kind, head.pid, taken.data() + at, head.length});
        at += head.length;
    }
    return came;
}

}  // namespace lg::host
