// A serial port that a server on the network serves (ser2net, a device server): one TCP
// connection to the address the user gave, speaking the Telnet Com Port Control Option through
// ComPortClient. Nothing here waits: the name lookup runs on a thread, the socket is
// non-blocking, and every step is taken by service(), which the loop calls when the socket (or
// the lookup) is ready, at the deadlines it asks for, and which the comm driver's calls may call
// in between.
//
// A server that cannot be reached, refuses, or drops the connection is tried again after a
// pause that doubles from kFirstRetryMs up to kLastRetryMs (back to the first after a connection
// that lasted kSteadyMs). The user is told once per outage, and when the server is back: when
// a new connection has got through the negotiation and the first answers.
//
// It reads no faster than the port's line could carry (ReadAllowance): what a flooding server
// sends beyond that waits in the socket, and TCP's flow control holds the server back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/comm.h"
#include "platform/core/scheduler.h"
#include "platform/descriptor_watch.h"
#include "platform/host/network/rfc2217/com_port_client.h"
#include "platform/host/network/rfc2217/host_resolver.h"
#include "platform/host/network/rfc2217/network_address.h"
#include "platform/host/network/rfc2217/read_allowance.h"
#include "platform/host/system/host_notes.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host::rfc2217 {

class NetworkPort {
  public:
    enum class Link : std::uint8_t { Idle, Resolving, Connecting, Up, Down };

    static constexpr std::uint64_t kConnectTimeoutMs = 10000;
    static constexpr std::uint64_t kFirstRetryMs = 500;
    static constexpr std::uint64_t kLastRetryMs = 10000;
    static constexpr std::uint64_t kSteadyMs = 5000;
    // The line settings are asked for again when the program reads them and the last answer
    // is older than this.
    static constexpr std::uint64_t kSettingsLifetimeMs = 5000;
    // Received data kept for the program while it has the port open.
    static constexpr std::size_t kReceiveQueue = 64 * 1024;
    // How long a new connection may take to report the lines and the rate before the port is
    // shown with what it has.
    static constexpr std::uint64_t kFirstAnswersMs = 2000;
    // Data accepted for sending before the first connection is made.
    static constexpr std::size_t kEarlyData = 4096;

    struct Context {
        Notes& notes;
        std::function<std::uint64_t()> nowMs;
        DescriptorWatch* watch = nullptr;  // nullptr: service() is called often enough anyway
        Scheduler* scheduler = nullptr;    // nullptr: deadlines are met by the next service()
    };

    NetworkPort(NetworkAddress address, Context context);
    ~NetworkPort();
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    const NetworkAddress& address() const { return address_; }
    // Starts connecting on first use.
    void use();
    // Takes every step that is possible now without waiting.
    void service();
    // Whether the loop wakes this port by itself (a watch and a scheduler were given).
    bool selfServiced() const { return context_.watch && context_.scheduler; }

    Link link() const { return link_; }
    PortCondition condition() const;
    // Grows with each new connection; traffic counts of an earlier one do not continue.
    std::uint32_t generation() const { return generation_; }

    // While held (the program has the port open), received data waits for read(); otherwise
    // it goes to the carrier.
    void hold(bool held);
    bool held() const { return held_; }
    std::size_t read(std::uint8_t* buffer, std::size_t size);
    // Bytes taken for the server: all of them while the connection is up or being made (up to
    // the limits of the output), none while the server is down (nothing is connected).
    std::size_t write(const std::uint8_t* bytes, std::size_t size);
    // The server is down: from the failure until a new connection has settled.
    bool down() const { return outage_ || link_ == Link::Down; }
    // Data that arrived while the port was not held, as it arrives.
    void setCarrier(std::function<void(const std::uint8_t*, std::size_t)> carrier) {
        carrier_ = std::move(carrier);
    }
    // Data bytes received from and sent to the server on all connections.
    TrafficCount traffic() const { return traffic_; }

    // The server's modem status (the MSR's line bits, uart::kMsrStateMask) when it has reported
    // one on this connection.
    std::optional<std::uint8_t> modemStatus() const;
    std::optional<bool> dtr() const;
    std::optional<bool> rts() const;
    // The server's line settings; asks again when the last answer is stale.
    std::optional<ComPortSettings> settings();
    // SET-CONTROL through the server; false when the server offers no port control now.
    bool setDtr(bool on);
    bool setRts(bool on);

    // For tests: the client of the current connection.
    const ComPortClient* client() const { return client_.get(); }

  private:
    void startAttempt();
    void takeLookup();
    // Ends the watch of fd before it is closed or let go.
    void forgetWatch(int fd);
    void tryNextAddress();
    void connected();
    void lost(const std::string& message);
    std::string broken(int error) const;
    void goDown(const std::string& message);
    void checkConnect();
    void receiveAll();
    void flush();
    void deliver(const std::uint8_t* bytes, std::size_t size);
    void closeSocket();
    void followClientMode();
    // The connection has answered what the port is shown with (or had its time for it).
    bool settled(std::uint64_t nowMs) const;
    void followOutage(std::uint64_t nowMs);
    void updateWatch();
    void scheduleWakeup();
    std::optional<std::uint64_t> nextDeadline() const;

    NetworkAddress address_;
    Context context_;
    Link link_ = Link::Idle;
    std::unique_ptr<HostResolver> resolver_;
    std::vector<SocketAddress> candidates_;
    std::string lastError_;
    int fd_ = -1;
    int watchedFd_ = -1;
    unsigned watchedEvents_ = 0;
    std::uint64_t connectDeadline_ = 0;
    std::uint64_t retryAt_ = 0;
    std::uint64_t retryDelay_ = kFirstRetryMs;
    std::uint64_t upSince_ = 0;
    bool outage_ = false;  // the user was told that the server is down
    std::unique_ptr<ComPortClient> client_;
    std::optional<ReadAllowance> allowance_;  // of the current connection
    bool readPaused_ = false;                 // the allowance is used up: the socket waits
    ComPortClient::Mode toldMode_ = ComPortClient::Mode::Negotiating;
    std::uint64_t agreedMs_ = 0;
    std::uint64_t settingsAskedMs_ = 0;
    std::uint32_t generation_ = 0;
    bool held_ = false;
    std::deque<std::uint8_t> received_;
    std::vector<std::uint8_t> early_;
    std::function<void(const std::uint8_t*, std::size_t)> carrier_;
    TrafficCount traffic_;
    Scheduler::EventId wakeup_ = 0;
    std::optional<std::uint64_t> wakeupAt_;
    bool servicing_ = false;
};

}  // namespace lg::host::rfc2217
