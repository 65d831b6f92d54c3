// Looks up a host name without holding up the program: the lookup (getaddrinfo, which can wait
// for a name server for seconds) runs on a thread of its own, and an event descriptor becomes
// readable when it is done. A numeric address is answered at once. A lookup that is no longer
// wanted is let go: its thread finishes on its own and drops the result.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lg::host::rfc2217 {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

class HostResolver {
  public:
    HostResolver(const std::string& host, std::uint16_t port);
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Readable once the lookup is done; -1 when it was done at once.
    int readyFd() const;
    bool done() const;
    // Once done: the addresses in the order to try them, or why there are none.
    std::vector<SocketAddress> addresses() const;
    std::string error() const;

    // What the lookup thread and the resolver share.
    struct Job;

  private:
    std::shared_ptr<Job> job_;
};

}  // namespace lg::host::rfc2217
