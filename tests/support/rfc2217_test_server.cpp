#include "support/rfc2217_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/uart_registers.h"

namespace lg::test {

namespace {
constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                       kSe = 240;
constexpr std::uint8_t kBinary = 0, kEcho = 1, kSga = 3, kComPort = 44;

void nonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}
}  // namespace

Rfc2217TestServer::Rfc2217TestServer(Options options) : options_(options) {
    if (::pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) return;
    listen();
    thread_ = std::thread([this] { run(); });
}

Rfc2217TestServer::~Rfc2217TestServer() {
    stop_ = true;
    wake();
    if (thread_.joinable()) thread_.join();
    if (clientFd_ >= 0) ::close(clientFd_);
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int fd : wakePipe_) {
        if (fd >= 0) ::close(fd);
    }
}

std::string Rfc2217TestServer::address() const {
    return "rfc2217://127.0.0.1:" + std::to_string(port_);
}

void Rfc2217TestServer::listen() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);  // 0 the first time: the kernel picks a free port
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    nonBlocking(listenFd_);
}

void Rfc2217TestServer::wake() {
    if (wakePipe_[1] >= 0) (void)!::write(wakePipe_[1], "x", 1);
}

void Rfc2217TestServer::run() {
    while (!stop_) {
        {
            std::lock_guard lock(mutex_);
            if (listenRequested_ && listenFd_ < 0) listen();
            if (!listenRequested_ && listenFd_ >= 0) {
                ::close(listenFd_);
                listenFd_ = -1;
            }
            if (dropRequested_ && clientFd_ >= 0) {
                ::close(clientFd_);
                clientFd_ = -1;
                pendingOut_.clear();
            }
            dropRequested_ = false;
            while (clientFd_ >= 0 && !pendingOut_.empty()) {
                ssize_t n = ::send(clientFd_, pendingOut_.data(), pendingOut_.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                pendingOut_.erase(pendingOut_.begin(), pendingOut_.begin() + n);
            }
            changed_.notify_all();
        }
        pollfd fds[3];
        int count = 0;
        fds[count++] = {wakePipe_[0], POLLIN, 0};
        const int listenAt = listenFd_ >= 0 ? count : -1;
        if (listenFd_ >= 0) fds[count++] = {listenFd_, POLLIN, 0};
        const int clientAt = clientFd_ >= 0 ? count : -1;
        if (clientFd_ >= 0) {
            short events = options_.readsClient ? POLLIN : 0;
            {
                std::lock_guard lock(mutex_);
                if (!pendingOut_.empty()) events |= POLLOUT;
            }
            fds[count++] = {clientFd_, events, 0};
        }
        if (::poll(fds, static_cast<nfds_t>(count), 100) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
            }
        }
        if (listenAt >= 0 && (fds[listenAt].revents & POLLIN)) accept();
        if (clientAt >= 0 && clientFd_ >= 0 && options_.readsClient &&
            (fds[clientAt].revents & (POLLIN | POLLHUP | POLLERR))) {
            readClient();
        }
    }
}

void Rfc2217TestServer::accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (!options_.readsClient) {
        // A stalled server: what the client sends piles up in the client's buffers, not here.
        int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    std::lock_guard lock(mutex_);
    if (clientFd_ >= 0) ::close(clientFd_);  // a new client takes the port over
    clientFd_ = fd;
    ++connections_;
    pendingOut_.clear();
    parse_ = Parse::Data;
    comPortOn_ = false;
    modemMask_ = 0xFF;
    reportedLines_ = lines_;
    if (!dtr_) dtr_ = true;
    if (!rts_) rts_ = true;
    if (options_.telnet) {
        write({kIac, kWill, kSga, kIac, kWill, kEcho, kIac, kDo, kBinary});
    }
    changed_.notify_all();
}

void Rfc2217TestServer::readClient() {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, 0);
        std::lock_guard lock(mutex_);
        if (n > 0) {
            if (options_.telnet) {
                handle(buffer, static_cast<std::size_t>(n));
            } else {
                received_.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
            }
            changed_.notify_all();
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            ::close(clientFd_);
            clientFd_ = -1;
            changed_.notify_all();
        }
        return;
    }
}

void Rfc2217TestServer::handle(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = bytes[i];
        switch (parse_) {
            case Parse::Data:
                if (b == kIac) {
                    parse_ = Parse::Iac;
                } else {
                    received_ += static_cast<char>(b);
                }
                break;
            case Parse::Iac:
                if (b == kIac) {
                    received_ += static_cast<char>(kIac);
                    parse_ = Parse::Data;
                } else if (b >= kWill && b <= kDont) {
                    verb_ = b;
                    parse_ = Parse::Verb;
                } else if (b == kSb) {
                    sb_.clear();
                    parse_ = Parse::Sb;
                } else {
                    parse_ = Parse::Data;
                }
                break;
            case Parse::Verb:
                negotiation(verb_, b);
                parse_ = Parse::Data;
                break;
            case Parse::Sb:
                if (b == kIac) {
                    parse_ = Parse::SbIac;
                } else {
                    sb_.push_back(b);
                }
                break;
            case Parse::SbIac:
                if (b == kSe) {
                    if (!sb_.empty() && sb_[0] == kComPort) {
                        subnegotiation(std::vector<std::uint8_t>(sb_.begin() + 1, sb_.end()));
                    }
                    parse_ = Parse::Data;
                } else {
                    sb_.push_back(b);
                    parse_ = Parse::Sb;
                }
                break;
        }
    }
}

void Rfc2217TestServer::negotiation(std::uint8_t verb, std::uint8_t option) {
    if (verb == kWill && option == kComPort) {
        if (comPortOn_) return;
        comPortOn_ = options_.comPort;
        write({kIac, options_.comPort ? kDo : kDont, kComPort});
    } else if (verb == kWill) {
        write({kIac, option == kBinary || option == kSga ? kDo : kDont, option});
    } else if (verb == kDo) {
        write({kIac, option == kBinary || option == kSga ? kWill : kWont, option});
    }
}

void Rfc2217TestServer::subnegotiation(const std::vector<std::uint8_t>& payload) {
    if (payload.empty()) return;
    commands_.push_back(payload);
    const std::uint8_t code = payload[0];
    const std::uint8_t value = payload.size() > 1 ? payload[1] : 0;
    switch (code) {
        case 0:
            if (payload.size() == 1) {
                const std::string name = "TestServer";
                reply(100, std::vector<std::uint8_t>(name.begin(), name.end()));
            }
            break;
        case 1:
            if (payload.size() == 5) {
                const std::uint32_t baud = (std::uint32_t{payload[1]} << 24) |
                                           (std::uint32_t{payload[2]} << 16) |
                                           (std::uint32_t{payload[3]} << 8) | payload[4];
                if (baud != 0) baud_ = baud;
                reply(
                    101,
                    {static_cast<std::uint8_t>(baud_ >> 24), static_cast<std::uint8_t>(baud_ >> 16),
                     static_cast<std::uint8_t>(baud_ >> 8), static_cast<std::uint8_t>(baud_)});
            }
            break;
        case 2:
            if (value != 0) dataSize_ = value;
            reply(102, {dataSize_});
            break;
        case 3:
            if (value != 0) parity_ = value;
            reply(103, {parity_});
            break;
        case 4:
            if (value != 0) stopSize_ = value;
            reply(104, {stopSize_});
            break;
        case 5:
            if (value == 8 || value == 9) dtr_ = value == 8;
            if (value == 11 || value == 12) rts_ = value == 11;
            if (value >= 7 && value <= 9) {
                reply(105, {static_cast<std::uint8_t>(dtr_.value_or(true) ? 8 : 9)});
            } else if (value >= 10 && value <= 12) {
                reply(105, {static_cast<std::uint8_t>(rts_.value_or(true) ? 11 : 12)});
            } else {
                reply(105, {value});
            }
            break;
        case 7:
            if (options_.answersModemState) notifyModemState(true);
            break;
        case 10:
            reply(110, {value});
            break;
        case 11:
            modemMask_ = value;
            reply(111, {value});
            if (options_.answersModemState) notifyModemState(true);
            break;
        default:
            break;
    }
}

void Rfc2217TestServer::notifyModemState(bool force) {
    const std::uint8_t changed = static_cast<std::uint8_t>(lines_ ^ reportedLines_);
    std::uint8_t state = lines_;
    if (changed & uart::kMsrCts) state |= uart::kMsrDeltaCts;
    if (changed & uart::kMsrDsr) state |= uart::kMsrDeltaDsr;
    if ((changed & uart::kMsrRi) && !(lines_ & uart::kMsrRi)) state |= uart::kMsrTrailingRi;
    if (changed & uart::kMsrDcd) state |= uart::kMsrDeltaDcd;
    reportedLines_ = lines_;
    const std::uint8_t value = state & modemMask_;
    if (value != 0 || force) reply(107, {value});
}

void Rfc2217TestServer::reply(std::uint8_t code, const std::vector<std::uint8_t>& value) {
    std::vector<std::uint8_t> bytes{kIac, kSb, kComPort, code};
    for (std::uint8_t b : value) {
        bytes.push_back(b);
        if (b == kIac) bytes.push_back(kIac);
    }
    bytes.insert(bytes.end(), {kIac, kSe});
    write(bytes);
}

void Rfc2217TestServer::write(const std::vector<std::uint8_t>& bytes) {
    pendingOut_.insert(pendingOut_.end(), bytes.begin(), bytes.end());
    wake();
}

void Rfc2217TestServer::setModemLines(std::uint8_t lines) {
    std::lock_guard lock(mutex_);
    lines_ = lines;
    if (clientFd_ >= 0 && comPortOn_) notifyModemState(false);
}

void Rfc2217TestServer::setLineSettings(std::uint32_t baud, std::uint8_t dataSize,
                                        std::uint8_t parity, std::uint8_t stopSize) {
    std::lock_guard lock(mutex_);
    baud_ = baud;
    dataSize_ = dataSize;
    parity_ = parity;
    stopSize_ = stopSize;
}

void Rfc2217TestServer::sendData(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (clientFd_ < 0) return;
    std::vector<std::uint8_t> out;
    for (char c : bytes) {
        out.push_back(static_cast<std::uint8_t>(c));
        if (options_.telnet && static_cast<std::uint8_t>(c) == kIac) out.push_back(kIac);
    }
    write(out);
}

void Rfc2217TestServer::sendRaw(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    if (clientFd_ >= 0) write(bytes);
}

void Rfc2217TestServer::dropClient() {
    std::lock_guard lock(mutex_);
    dropRequested_ = true;
    wake();
}

void Rfc2217TestServer::stopListening() {
    std::unique_lock lock(mutex_);
    listenRequested_ = false;
    wake();
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return listenFd_ < 0; });
}

void Rfc2217TestServer::startListening() {
    std::unique_lock lock(mutex_);
    listenRequested_ = true;
    wake();
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return listenFd_ >= 0; });
}

std::string Rfc2217TestServer::receivedData() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::vector<std::uint8_t>> Rfc2217TestServer::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

int Rfc2217TestServer::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool Rfc2217TestServer::connected() const {
    std::lock_guard lock(mutex_);
    return clientFd_ >= 0;
}

std::optional<bool> Rfc2217TestServer::dtr() const {
    std::lock_guard lock(mutex_);
    return dtr_;
}

std::optional<bool> Rfc2217TestServer::rts() const {
    std::lock_guard lock(mutex_);
    return rts_;
}

bool Rfc2217TestServer::waitFor(const std::function<bool()>& condition, int timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace lg::test
