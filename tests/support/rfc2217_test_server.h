// A small Telnet Com Port Control (RFC 2217) server on 127.0.0.1 for the tests, on a thread of
// its own: it stands for ser2net or a device server with a modem on its port. The test sets the
// modem lines and the line settings, sends data from the "device", and reads back what the
// client sent and which port-control commands it gave. It can also play a server without the
// option, a plain TCP server, or a hostile one (raw bytes of the test's choice, a socket it
// never reads).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lg::test {

class Rfc2217TestServer {
  public:
    struct Options {
        bool telnet = true;             // false: a plain TCP server that never speaks Telnet
        bool comPort = true;            // false: the option is refused (DONT COM-PORT-OPTION)
        bool readsClient = true;        // false: the socket is never read (a stalled server)
        bool answersModemState = true;  // false: lines are reported only when they change
    };

    Rfc2217TestServer() : Rfc2217TestServer(Options{}) {}
    explicit Rfc2217TestServer(Options options);
    ~Rfc2217TestServer();
    Rfc2217TestServer(const Rfc2217TestServer&) = delete;
    Rfc2217TestServer& operator=(const Rfc2217TestServer&) = delete;

    std::uint16_t port() const { return port_; }
    // rfc2217://127.0.0.1:PORT
    std::string address() const;

    // The modem-status lines (the MSR state bits, uart::kMsrStateMask): a connected
    // client is notified as the mask it set asks.
    void setModemLines(std::uint8_t lines);
    void setLineSettings(std::uint32_t baud, std::uint8_t dataSize, std::uint8_t parity,
                         std::uint8_t stopSize);
    // Bytes from the device to the client (IAC doubled unless the server is plain TCP).
    void sendData(const std::string& bytes);
    // Bytes as they are, Telnet commands or not.
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    // Closes the client's connection.
    void dropClient();
    // Stops and starts accepting connections on the same port (a server going away and coming
    // back).
    void stopListening();
    void startListening();

    // What the client sent as data (Telnet commands removed).
    std::string receivedData() const;
    // The COM-PORT-OPTION subnegotiations the client sent: command code and value.
    std::vector<std::vector<std::uint8_t>> commands() const;
    int connections() const;
    bool connected() const;
    std::optional<bool> dtr() const;
    std::optional<bool> rts() const;

    // Waits (up to timeoutMs) for a condition on the server's state.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) const;

  private:
    void run();
    void listen();
    void accept();
    void readClient();
    void handle(const std::uint8_t* bytes, std::size_t size);
    void negotiation(std::uint8_t verb, std::uint8_t option);
    void subnegotiation(const std::vector<std::uint8_t>& payload);
    void notifyModemState(bool force);
    void reply(std::uint8_t code, const std::vector<std::uint8_t>& value);
    void write(const std::vector<std::uint8_t>& bytes);
    void wake();

    Options options_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::uint8_t> pendingOut_;
    bool dropRequested_ = false;
    bool listenRequested_ = true;
    std::uint8_t lines_ = 0;
    std::uint8_t reportedLines_ = 0;
    std::uint8_t modemMask_ = 0xFF;
    std::uint32_t baud_ = 9600;
    std::uint8_t dataSize_ = 8;
    std::uint8_t parity_ = 1;
    std::uint8_t stopSize_ = 1;
    std::optional<bool> dtr_;
    std::optional<bool> rts_;
    bool comPortOn_ = false;
    std::string received_;
    std::vector<std::vector<std::uint8_t>> commands_;
    int connections_ = 0;

    // Parser state of the client's stream.
    enum class Parse { Data, Iac, Verb, Sb, SbIac } parse_ = Parse::Data;
    std::uint8_t verb_ = 0;
    std::vector<std::uint8_t> sb_;
};

}  // namespace lg::test
