// A second program on the emulated PC that uses the comm API as a terminal program would: it
// opens a COM port with queues of 1024 bytes, writes what it is told to, and while the port is
// open reads each block that arrives with one ReadComm of up to 256 bytes, as an event of its
// own right after the driver queued the block. Its calls go through CommApi, so interceptions
// installed on ReadComm and WriteComm see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/comm_api.h"
#include "platform/core/scheduler.h"
#include "platform/sim/comm_driver.h"

namespace lg {

class SecondProgram {
  public:
    static constexpr std::uint16_t kQueueSize = 1024;
    static constexpr std::int16_t kReadSize = 256;
    static constexpr std::size_t kKeptInput = 64 * 1024;

    SecondProgram(Scheduler& scheduler, SimCommDriver& driver);
    ~SecondProgram();
    SecondProgram(const SecondProgram&) = delete;
    SecondProgram& operator=(const SecondProgram&) = delete;

    void attachCommApi(CommApi& api) { api_ = &api; }

    // comPort 1-4. Failures are noted on standard error; the program goes on.
    void open(int comPort);
    void write(std::string_view text);
    void close();

    bool isOpen() const { return id_ >= 0; }
    // The last kKeptInput bytes it has read.
    const std::string& received() const { return received_; }
    int readCalls() const { return readCalls_; }

  private:
    void blockQueued();
    void readBlock();

    Scheduler& scheduler_;
    SimCommDriver& driver_;
    CommApi* api_ = nullptr;
    std::int16_t id_ = -1;
    std::string portName_;
    std::string received_;
    int readCalls_ = 0;
    Scheduler::EventId readEvent_ = 0;
};

}  // namespace lg
