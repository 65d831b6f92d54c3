#include "platform/host/network/rfc2217/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>

namespace lg::host::rfc2217 {

struct HostResolver::Job {
    std::mutex mutex;
    bool done = false;
    std::vector<SocketAddress> addresses;
    std::string error;
    int eventFd = -1;
    ~Job() {
        if (eventFd >= 0) ::close(eventFd);
    }
};

namespace {

bool numericAddress(const std::string& host, std::uint16_t port, SocketAddress& address) {
    sockaddr_in v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        std::memcpy(&address.storage, &v4, sizeof v4);
        address.length = sizeof v4;
        return true;
    }
    sockaddr_in6 v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        std::memcpy(&address.storage, &v6, sizeof v6);
        address.length = sizeof v6;
        return true;
    }
    return false;
}

void lookUp(const std::shared_ptr<HostResolver::Job>& job, std::string host, std::uint16_t port);

}  // namespace

HostResolver::HostResolver(const std::string& host, std::uint16_t port)
    : job_(std::make_shared<Job>()) {
    SocketAddress address;
    if (numericAddress(host, port, address)) {
        job_->addresses.push_back(address);
        job_->done = true;
        return;
    }
    job_->eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (job_->eventFd < 0) {
        job_->error = std::strerror(errno);
        job_->done = true;
        return;
    }
    std::shared_ptr<Job> job = job_;
    try {
        std::thread([job, host, port] { lookUp(job, host, port); }).detach();
    } catch (const std::system_error& e) {
        std::lock_guard lock(job_->mutex);
        job_->error = e.what();
        job_->done = true;
    }
}

HostResolver::~HostResolver() = default;

int HostResolver::readyFd() const {
    return job_->eventFd;
}

bool HostResolver::done() const {
    std::lock_guard lock(job_->mutex);
    return job_->done;
}

std::vector<SocketAddress> HostResolver::addresses() const {
    std::lock_guard lock(job_->mutex);
    return job_->addresses;
}

std::string HostResolver::error() const {
    std::lock_guard lock(job_->mutex);
    return job_->error;
}

namespace {

void lookUp(const std::shared_ptr<HostResolver::Job>& job, std::string host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int r = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    std::vector<SocketAddress> addresses;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        SocketAddress address;
        std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        addresses.push_back(address);
    }
    if (found) ::freeaddrinfo(found);
    std::lock_guard lock(job->mutex);
    job->addresses = std::move(addresses);
    if (r != 0)
        job->error = ::gai_strerror(r);
    else if (job->addresses.empty())
        job->error = "no address";
    job->done = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(job->eventFd, &one, sizeof one);
}

}  // namespace

}  // namespace lg::host::rfc2217
