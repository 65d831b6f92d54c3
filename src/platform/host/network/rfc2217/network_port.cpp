#include "platform/host/network/rfc2217/network_port.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace lg::host::rfc2217 {

namespace {

constexpr std::size_t kReadChunk = 4096;
// At most this much is read in one step, so that a flood cannot hold up the program; the rest
// waits for the next readiness.
constexpr std::size_t kReadPerStep = 64 * 1024;

// A dead peer (cable pulled, machine off) is noticed after about 25 s without an answer.
constexpr int kKeepIdleSeconds = 10;
constexpr int kKeepIntervalSeconds = 5;
constexpr int kKeepProbes = 3;

void setSocketOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

std::string errorText(int error) {
    return std::strerror(error);
}

}  // namespace

NetworkPort::NetworkPort(NetworkAddress address, Context context)
    : address_(std::move(address)), context_(std::move(context)) {}

NetworkPort::~NetworkPort() {
    if (context_.scheduler && wakeup_ != 0) context_.scheduler->cancel(wakeup_);
    if (context_.watch && watchedFd_ >= 0) context_.watch->watch(watchedFd_, 0, {});
    if (fd_ >= 0) ::close(fd_);
}

void NetworkPort::use() {
    if (link_ != Link::Idle) return;
    startAttempt();
    updateWatch();
    scheduleWakeup();
}

void NetworkPort::service() {
    if (servicing_) return;  // a carrier that calls back into the driver
    servicing_ = true;
    const std::uint64_t now = context_.nowMs();
    switch (link_) {
        case Link::Idle:
            break;
        case Link::Resolving:
            if (resolver_ && resolver_->done()) takeLookup();
            break;
        case Link::Connecting:
            checkConnect();
            break;
        case Link::Up:
            receiveAll();
            if (link_ == Link::Up) {
                client_->advance(now);
                followClientMode();
                flush();
                followOutage(now);
            }
            if (link_ == Link::Up && client_->overloaded()) {
                lost(address_.text() +
                     " does not read what it is sent; the connection was dropped");
            }
            break;
        case Link::Down:
            if (now >= retryAt_) startAttempt();
            break;
    }
    updateWatch();
    scheduleWakeup();
    servicing_ = false;
}

void NetworkPort::startAttempt() {
    resolver_ = std::make_unique<HostResolver>(address_.host, address_.port);
    if (resolver_->done()) {
        takeLookup();
    } else {
        link_ = Link::Resolving;
    }
}

void NetworkPort::takeLookup() {
    candidates_ = resolver_->addresses();
    lastError_ = resolver_->error();
    forgetWatch(resolver_->readyFd());
    resolver_.reset();
    if (candidates_.empty()) {
        goDown(address_.text() + ": no such host (" + lastError_ + ")");
    } else {
        tryNextAddress();
    }
}

void NetworkPort::forgetWatch(int fd) {
    if (!context_.watch || fd < 0 || watchedFd_ != fd) return;
    context_.watch->watch(fd, 0, {});
    watchedFd_ = -1;
    watchedEvents_ = 0;
}

void NetworkPort::tryNextAddress() {
    while (!candidates_.empty()) {
        const SocketAddress candidate = candidates_.front();
        candidates_.erase(candidates_.begin());
        const int fd =
            ::socket(candidate.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError_ = errorText(errno);
            continue;
        }
        const int r =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&candidate.storage), candidate.length);
        if (r == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            if (r == 0) {
                connected();
            } else {
                link_ = Link::Connecting;
                connectDeadline_ = context_.nowMs() + kConnectTimeoutMs;
            }
            return;
        }
        lastError_ = errorText(errno);
        ::close(fd);
    }
    goDown(address_.text() + " cannot be reached (" + lastError_ + ")");
}

void NetworkPort::checkConnect() {
    pollfd ready{fd_, POLLOUT, 0};
    if (::poll(&ready, 1, 0) <= 0) {
        if (context_.nowMs() < connectDeadline_) return;
        lastError_ = errorText(ETIMEDOUT);
        closeSocket();
        tryNextAddress();
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) < 0) error = errno;
    if (error == 0) {
        connected();
        return;
    }
    lastError_ = errorText(error);
    closeSocket();
    tryNextAddress();
}

void NetworkPort::connected() {
    const std::uint64_t now = context_.nowMs();
    link_ = Link::Up;
    setSocketOption(fd_, IPPROTO_TCP, TCP_NODELAY, 1);
    setSocketOption(fd_, SOL_SOCKET, SO_KEEPALIVE, 1);
    setSocketOption(fd_, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdleSeconds);
    setSocketOption(fd_, IPPROTO_TCP, TCP_KEEPINTVL, kKeepIntervalSeconds);
    setSocketOption(fd_, IPPROTO_TCP, TCP_KEEPCNT, kKeepProbes);
    client_ = std::make_unique<ComPortClient>(now);
    allowance_.emplace(now);
    readPaused_ = false;
    toldMode_ = ComPortClient::Mode::Negotiating;
    settingsAskedMs_ = now;
    upSince_ = now;
    ++generation_;
    if (!early_.empty()) {
        client_->send(early_.data(), early_.size());
        early_.clear();
    }
    flush();
}

void NetworkPort::lost(const std::string& message) {
    goDown(message);
}

std::string NetworkPort::broken(int error) const {
    return "the connection to " + address_.text() + " broke (" + errorText(error) + ")";
}

void NetworkPort::goDown(const std::string& message) {
    const std::uint64_t now = context_.nowMs();
    closeSocket();
    client_.reset();
    candidates_.clear();
    early_.clear();
    link_ = Link::Down;
    if (!outage_) {
        context_.notes.say(message + "; trying again until it answers");
        outage_ = true;
    }
    if (upSince_ != 0 && now - upSince_ >= kSteadyMs) retryDelay_ = kFirstRetryMs;
    upSince_ = 0;
    retryAt_ = now + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetryMs);
}

void NetworkPort::closeSocket() {
    readPaused_ = false;
    if (fd_ < 0) return;
    forgetWatch(fd_);
    ::close(fd_);
    fd_ = -1;
}

void NetworkPort::receiveAll() {
    std::array<std::uint8_t, kReadChunk> chunk;
    std::vector<std::uint8_t> data;
    allowance_->setLineRate(client_->settings().baudRate);
    const std::uint64_t allowed =
        std::min<std::uint64_t>(kReadPerStep, allowance_->available(context_.nowMs()));
    std::size_t total = 0;
    // Whatever ends the reading below, what was read is taken from the allowance.
    struct Taken {
        NetworkPort& port;
        const std::size_t& total;
        const std::uint64_t allowed;
        ~Taken() {
            if (!port.allowance_) return;
            port.allowance_->take(total);
            // Used up: the socket waits for the next part of the allowance.
            port.readPaused_ = port.fd_ >= 0 && total >= allowed && allowed < kReadPerStep;
        }
    } taken{*this, total, allowed};
    while (total < allowed) {
        const std::size_t want = std::min<std::size_t>(chunk.size(), allowed - total);
        const ssize_t n = ::recv(fd_, chunk.data(), want, 0);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            data.clear();
            client_->receive(chunk.data(), static_cast<std::size_t>(n), data);
            traffic_.rx += static_cast<std::uint32_t>(data.size());
            deliver(data.data(), data.size());
            continue;
        }
        if (n == 0) {
            lost(address_.text() + " closed the connection");
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) lost(broken(errno));
        return;
    }
}

void NetworkPort::flush() {
    while (link_ == Link::Up) {
        std::span<const std::uint8_t> out = client_->output();
        if (out.empty()) return;
        const ssize_t n = ::send(fd_, out.data(), out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client_->consumed(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        lost(broken(n < 0 ? errno : EPIPE));
    }
}

void NetworkPort::deliver(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    if (held_) {
        const std::size_t room = kReceiveQueue - std::min(kReceiveQueue, received_.size());
        received_.insert(received_.end(), bytes, bytes + std::min(size, room));
    } else if (carrier_) {
        carrier_(bytes, size);
    }
}

void NetworkPort::followClientMode() {
    const ComPortClient::Mode mode = client_->mode();
    if (mode == toldMode_) return;
    agreedMs_ = context_.nowMs();
    toldMode_ = mode;
    if (mode == ComPortClient::Mode::DataOnly) {
        context_.notes.once(address_.text() +
                            " offers no RFC 2217 port control: data only, its lines are unknown");
    } else if (mode == ComPortClient::Mode::Raw) {
        context_.notes.once(address_.text() +
                            " does not speak Telnet: taken as a plain TCP port, data only, its "
                            "lines are unknown");
    }
}

bool NetworkPort::settled(std::uint64_t nowMs) const {
    const ComPortClient::Mode mode = client_->mode();
    if (mode == ComPortClient::Mode::Negotiating) return false;
    if (mode != ComPortClient::Mode::ComPort) return true;
    const bool answered = client_->linesKnown() && client_->settings().baudRate.has_value();
    return answered || nowMs - agreedMs_ >= kFirstAnswersMs;
}

void NetworkPort::followOutage(std::uint64_t nowMs) {
    // A server is back once it has answered, not when it merely took the connection (one that
    // takes it and hangs up at once is still down).
    if (!outage_ || link_ != Link::Up || !settled(nowMs)) return;
    outage_ = false;
    context_.notes.say(address_.text() + " is back");
}

void NetworkPort::updateWatch() {
    if (!context_.watch) return;
    int fd = -1;
    unsigned events = 0;
    switch (link_) {
        case Link::Resolving:
            if (resolver_) fd = resolver_->readyFd();
            events = DescriptorWatch::kReadable;
            break;
        case Link::Connecting:
            fd = fd_;
            events = DescriptorWatch::kWritable;
            break;
        case Link::Up:
            fd = fd_;
            events = (readPaused_ ? 0u : DescriptorWatch::kReadable) |
                     (client_->output().empty() ? 0u : DescriptorWatch::kWritable);
            break;
        case Link::Idle:
        case Link::Down:
            break;
    }
    if (fd < 0) events = 0;
    if (fd == watchedFd_ && events == watchedEvents_) return;
    if (watchedFd_ >= 0 && watchedFd_ != fd) context_.watch->watch(watchedFd_, 0, {});
    if (fd >= 0) context_.watch->watch(fd, events, [this] { service(); });
    watchedFd_ = fd;
    watchedEvents_ = events;
}

std::optional<std::uint64_t> NetworkPort::nextDeadline() const {
    switch (link_) {
        case Link::Connecting:
            return connectDeadline_;
        case Link::Down:
            return retryAt_;
        case Link::Up: {
            std::optional<std::uint64_t> due = client_->deadline();
            if (outage_ && client_->mode() == ComPortClient::Mode::ComPort) {
                due = agreedMs_ + kFirstAnswersMs;
            }
            if (readPaused_) due = std::min(due.value_or(UINT64_MAX), allowance_->resumeAt());
            return due;
        }
        case Link::Idle:
        case Link::Resolving:
            return std::nullopt;
    }
    return std::nullopt;
}

void NetworkPort::scheduleWakeup() {
    if (!context_.scheduler) return;
    const std::optional<std::uint64_t> due = nextDeadline();
    if (due == wakeupAt_) return;
    if (wakeup_ != 0) context_.scheduler->cancel(wakeup_);
    wakeup_ = 0;
    wakeupAt_ = due;
    if (!due) return;
    const std::uint64_t now = context_.nowMs();
    wakeup_ = context_.scheduler->after(*due > now ? *due - now : 0, [this] {
        wakeup_ = 0;
        wakeupAt_.reset();
        service();
    });
}

PortCondition NetworkPort::condition() const {
    if (outage_ || link_ == Link::Down) return PortCondition::ServerDown;
    if (link_ != Link::Up || !settled(context_.nowMs())) return PortCondition::Connecting;
    return client_->linesKnown() ? PortCondition::Ok : PortCondition::LinesUnknown;
}

void NetworkPort::hold(bool held) {
    held_ = held;
    if (!held) received_.clear();
}

std::size_t NetworkPort::read(std::uint8_t* buffer, std::size_t size) {
    const std::size_t n = std::min(size, received_.size());
    std::copy_n(received_.begin(), n, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

std::size_t NetworkPort::write(const std::uint8_t* bytes, std::size_t size) {
    std::size_t taken = 0;
    if (link_ == Link::Up) {
        taken = client_->send(bytes, size);
        flush();
    } else if (!outage_ && link_ != Link::Down) {
        taken = std::min(size, kEarlyData - std::min(kEarlyData, early_.size()));
        early_.insert(early_.end(), bytes, bytes + taken);
    }
    traffic_.tx += static_cast<std::uint32_t>(taken);
    updateWatch();
    return taken;
}

std::optional<std::uint8_t> NetworkPort::modemStatus() const {
    if (link_ != Link::Up || !client_->linesKnown()) return std::nullopt;
    return static_cast<std::uint8_t>(*client_->modemState() & kModemLines);
}

std::optional<bool> NetworkPort::dtr() const {
    if (link_ != Link::Up || client_->mode() != ComPortClient::Mode::ComPort) return std::nullopt;
    return client_->dtr();
}

std::optional<bool> NetworkPort::rts() const {
    if (link_ != Link::Up || client_->mode() != ComPortClient::Mode::ComPort) return std::nullopt;
    return client_->rts();
}

std::optional<ComPortSettings> NetworkPort::settings() {
    if (link_ != Link::Up || client_->mode() != ComPortClient::Mode::ComPort) return std::nullopt;
    const std::uint64_t now = context_.nowMs();
    if (now - settingsAskedMs_ >= kSettingsLifetimeMs) {
        settingsAskedMs_ = now;
        client_->askSettings();
        flush();
        updateWatch();
    }
    if (link_ != Link::Up) return std::nullopt;
    const ComPortSettings& known = client_->settings();
    if (known == ComPortSettings{}) return std::nullopt;
    return known;
}

bool NetworkPort::setDtr(bool on) {
    if (link_ != Link::Up || !client_->setDtr(on)) return false;
    flush();
    updateWatch();
    return true;
}

bool NetworkPort::setRts(bool on) {
    if (link_ != Link::Up || !client_->setRts(on)) return false;
    flush();
    updateWatch();
    return true;
}

}  // namespace lg::host::rfc2217
