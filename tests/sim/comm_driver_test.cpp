#include "platform/sim/comm_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/transcript.h"
#include "platform/messages.h"
#include "platform/sim/sim_machine.h"
#include "platform/uart_registers.h"
#include "portinfo/uart_chip.h"
#include "sim_test_support.h"

namespace lg {
namespace {

using namespace uart;

struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Posted&, const Posted&) = default;
};

class CommDriverTest : public ::testing::Test {
  protected:
    CommDriverTest() { build(MachineConfig{}); }

    void build(const MachineConfig& config) {
        machine_.reset();
        machine_ = std::make_unique<SimMachine>(config, scheduler_, profile_, transcript_, "/win",
                                                "/prog");
        machine_->setMessagePoster([this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            posted_.push_back({w, m, wp, lp});
            return true;
        });
    }
    CommDriver& comm() { return machine_->comm(); }
    std::string read(std::int16_t id) {
        std::uint8_t buffer[512];
        const std::int16_t n = comm().ReadComm(id, buffer, sizeof buffer);
        return n > 0 ? std::string(reinterpret_cast<char*>(buffer), n) : std::string();
    }
    std::int16_t write(std::int16_t id, std::string_view text) {
        return comm().WriteComm(id, reinterpret_cast<const std::uint8_t*>(text.data()),
                                static_cast<std::int16_t>(text.size()));
    }
    std::uint8_t in(std::uint16_t port) { return machine_->hardware().inp(port); }

    VirtualScheduler scheduler_;
    test::MemoryProfile profile_;
    Transcript transcript_;
    std::unique_ptr<SimMachine> machine_;
    std::vector<Posted> posted_;
};

TEST_F(CommDriverTest, OpenCommNamesAndErrors) {
    struct Case {
        const char* name;
        std::int16_t result;
    };
    const Case cases[] = {
        {"COM1", 0},        {"com2", 1},        {"COM3", IE_HARDWARE}, {"COM4", IE_HARDWARE},
        {"COM5", IE_BADID}, {"COM0", IE_BADID}, {"COM", IE_BADID},     {"COM1:", IE_BADID},
        {"", IE_BADID},     {"LPT1", 128},      {"Lpt2", IE_HARDWARE}, {"LPT4", IE_BADID},
        {"AUX", IE_BADID},
    };
    for (const Case& c : cases) {
        const std::int16_t id = comm().OpenComm(c.name, 64, 64);
        EXPECT_EQ(id, c.result) << c.name;
        if (id >= 0) {
            EXPECT_EQ(comm().CloseComm(id), 0) << c.name;
        }
    }
}

TEST_F(CommDriverTest, OpenIsExclusive) {
    ASSERT_EQ(comm().OpenComm("COM1", 64, 64), 0);
    EXPECT_EQ(comm().OpenComm("com1", 64, 64), IE_OPEN);
    EXPECT_EQ(comm().OpenComm("LPT1", 1, 1), 128);
    EXPECT_EQ(comm().OpenComm("LPT1", 1, 1), IE_OPEN);
    EXPECT_EQ(comm().CloseComm(0), 0);
    EXPECT_EQ(comm().CloseComm(0), IE_NOPEN);
    EXPECT_EQ(comm().CloseComm(128), 0);
    EXPECT_EQ(comm().OpenComm("COM1", 64, 64), 0);
}

TEST_F(CommDriverTest, LineSettingsComeFromWinIni) {
    struct Case {
        const char* entry;  // nullptr: no entry
        std::uint32_t baud;
        std::uint8_t byteSize;
        std::uint8_t parity;
        std::uint8_t stopBits;
    };
    const Case cases[] = {
        {nullptr, 9600, 8, NOPARITY, ONESTOPBIT},
        {"9600,n,8,1,x", 9600, 8, NOPARITY, ONESTOPBIT},
        {"19200,e,7,2,p", 19200, 7, EVENPARITY, TWOSTOPBITS},
        {"2400,O,8,1", 2400, 8, ODDPARITY, ONESTOPBIT},
        {"110,m,5,1.5", 110, 5, MARKPARITY, ONE5STOPBITS},
        {"300,s,6,2", 300, 6, SPACEPARITY, TWOSTOPBITS},
        {"57600,n,8,1", 57600, 8, NOPARITY, ONESTOPBIT},
        {"56000,n,8,1", 57600, 8, NOPARITY, ONESTOPBIT},
        {"115200,n,8,1", 115200, 8, NOPARITY, ONESTOPBIT},
        {"fast,q,9,3", 9600, 8, NOPARITY, ONESTOPBIT},
    };
    for (const Case& c : cases) {
        test::MemoryProfile profile;
        if (c.entry) profile.set("ports", "COM2:", c.entry);
        SimMachine machine(MachineConfig{}, scheduler_, profile, transcript_, "/w", "/p");
        CommDriver& driver = machine.comm();
        ASSERT_EQ(driver.OpenComm("COM2", 16, 16), 1) << c.entry;
        DCB dcb;
        ASSERT_EQ(driver.GetCommState(1, dcb), 0);
        EXPECT_EQ(dcb.Id, 1);
        EXPECT_EQ(dcb.BaudRate, c.baud) << (c.entry ? c.entry : "none");
        EXPECT_EQ(dcb.ByteSize, c.byteSize) << (c.entry ? c.entry : "none");
        EXPECT_EQ(dcb.Parity, c.parity) << (c.entry ? c.entry : "none");
        EXPECT_EQ(dcb.StopBits, c.stopBits) << (c.entry ? c.entry : "none");
        EXPECT_EQ(machine.hardware().inp(0x2F8 + kLcr) & kLcrDivisorLatch, 0)
            << "the divisor latch is closed again";
    }
}

TEST_F(CommDriverTest, GetCommStateOnlyWhileOpen) {
    DCB dcb{7, 1234, 1, 2, 3};
    const DCB untouched = dcb;
    EXPECT_LT(comm().GetCommState(0, dcb), 0);
    EXPECT_EQ(dcb, untouched);
    ASSERT_EQ(comm().OpenComm("COM1", 16, 16), 0);
    EXPECT_EQ(comm().GetCommState(0, dcb), 0);
    EXPECT_EQ(dcb.BaudRate, 9600);
    comm().CloseComm(0);
    DCB after = untouched;
    EXPECT_LT(comm().GetCommState(0, after), 0);
    EXPECT_EQ(after, untouched);
}

TEST_F(CommDriverTest, OpenRaisesDtrAndRtsAndCloseDropsThem) {
    EXPECT_EQ(in(0x2F8 + kMcr) & (kMcrDtr | kMcrRts), 0);
    ASSERT_EQ(comm().OpenComm("COM2", 16, 16), 1);
    EXPECT_EQ(in(0x2F8 + kMcr) & (kMcrDtr | kMcrRts), kMcrDtr | kMcrRts);
    EXPECT_EQ(comm().EscapeCommFunction(1, CLRDTR), 0);
    EXPECT_EQ(in(0x2F8 + kMcr) & (kMcrDtr | kMcrRts), kMcrRts);
    comm().CloseComm(1);
    EXPECT_EQ(in(0x2F8 + kMcr) & (kMcrDtr | kMcrRts), 0);
}

TEST_F(CommDriverTest, DtrAndRtsCanBeSetOnAPortNobodyHolds) {
    machine_->hardware().outp(0x2F8 + kMcr, kMcrOut2);
    EXPECT_EQ(comm().EscapeCommFunction(1, SETDTR), 0) << "not open";
    EXPECT_EQ(in(0x2F8 + kMcr), kMcrOut2 | kMcrDtr) << "the other bits stay";
    EXPECT_EQ(comm().EscapeCommFunction(1, SETRTS), 0);
    EXPECT_EQ(comm().EscapeCommFunction(1, CLRDTR), 0);
    EXPECT_EQ(in(0x2F8 + kMcr), kMcrOut2 | kMcrRts);
    EXPECT_EQ(comm().ModemControlError(1), "");

    EXPECT_EQ(comm().EscapeCommFunction(2, SETDTR), IE_HARDWARE) << "COM3 has no UART";
    EXPECT_EQ(comm().ModemControlError(2), "COM3 has no UART on this machine");
    EXPECT_EQ(comm().EscapeCommFunction(1, SETXON), IE_NOPEN) << "flow control needs it open";
}

TEST_F(CommDriverTest, GetBaseIrqComesFromTheMachineTable) {
    MachineConfig config;
    config.com[2] = {UartType::Uart16450, 0x3E8, 5};
    build(config);
    EXPECT_EQ(comm().EscapeCommFunction(0, GETBASEIRQ), (4 << 16) | 0x3F8) << "port not open";
    ASSERT_EQ(comm().OpenComm("COM1", 16, 16), 0);
    EXPECT_EQ(comm().EscapeCommFunction(0, GETBASEIRQ), (4 << 16) | 0x3F8);
    EXPECT_EQ(comm().EscapeCommFunction(2, GETBASEIRQ), (5 << 16) | 0x3E8);
    EXPECT_LT(comm().EscapeCommFunction(3, GETBASEIRQ), 0);
    EXPECT_LT(comm().EscapeCommFunction(9, GETBASEIRQ), 0);
}

TEST_F(CommDriverTest, EventRecordAndItsModemStatusCopy) {
    EXPECT_EQ(comm().SetCommEventMask(1, 0), nullptr);
    machine_->setLine(2, StatusLine::Dsr, LineDrive::On);
    ASSERT_EQ(comm().OpenComm("COM2", 16, 16), 1);
    const std::uint8_t* record = comm().SetCommEventMask(1, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[kCommRecordMsrOffset] & 0xF0, kMsrDsr) << "read when the port opened";

    machine_->setLine(2, StatusLine::Dcd, LineDrive::On);
    machine_->setLine(2, StatusLine::Cts, LineDrive::On);
    EXPECT_EQ(record[kCommRecordMsrOffset] & 0xF0, kMsrDsr | kMsrDcd | kMsrCts);
    // A program reading the MSR itself takes the deltas, not the driver's copy.
    in(0x2F8 + kMsr);
    machine_->setLine(2, StatusLine::Dcd, LineDrive::Off);
    EXPECT_EQ(record[kCommRecordMsrOffset] & 0xF0, kMsrDsr | kMsrCts);
    machine_->setLine(2, StatusLine::Dcd, LineDrive::Auto);
    EXPECT_EQ(record[kCommRecordMsrOffset] & 0xF0, kMsrDsr | kMsrCts);

    // As on the real chips, a rising RI raises no interrupt; its trailing edge does.
    machine_->setLine(2, StatusLine::Ri, LineDrive::On);
    EXPECT_EQ(record[kCommRecordMsrOffset] & kMsrRi, 0);
    EXPECT_EQ(in(0x2F8 + kMsr) & kMsrRi, kMsrRi) << "the UART itself shows it";
    machine_->setLine(2, StatusLine::Ri, LineDrive::Off);
    EXPECT_EQ(record[kCommRecordMsrOffset] & (kMsrRi | kMsrTrailingRi), kMsrTrailingRi);

    comm().CloseComm(1);
    EXPECT_EQ(comm().SetCommEventMask(1, 0), nullptr);
}

TEST_F(CommDriverTest, EventsAreRecordedByMaskAndClearedWhenRead) {
    ASSERT_EQ(comm().OpenComm("COM2", 64, 64), 1);
    const std::uint8_t* record = comm().SetCommEventMask(1, EV_RXCHAR | EV_TXEMPTY | EV_RLSD);
    machine_->receive(2, "ab");
    machine_->setLine(2, StatusLine::Dcd, LineDrive::On);
    EXPECT_EQ(record[0] | (record[1] << 8), EV_RXCHAR | EV_RLSD) << "the event word";
    EXPECT_EQ(comm().GetCommEventMask(1, EV_RXCHAR), EV_RXCHAR);
    EXPECT_EQ(comm().GetCommEventMask(1, EV_RXCHAR | EV_RLSD), EV_RLSD) << "RXCHAR was cleared";
    EXPECT_EQ(comm().GetCommEventMask(1, 0xFFFF), 0);

    ASSERT_EQ(write(1, "xyz"), 3);
    test::RunFor(scheduler_, 10);
    EXPECT_EQ(comm().GetCommEventMask(1, EV_RXCHAR | EV_TXEMPTY), EV_TXEMPTY);

    // Mask 0, as the monitor sets it before it reads the copy: nothing is recorded meanwhile.
    comm().SetCommEventMask(1, 0);
    machine_->receive(2, "c");
    comm().SetCommEventMask(1, EV_RXCHAR | EV_TXEMPTY);
    EXPECT_EQ(comm().GetCommEventMask(1, EV_RXCHAR | EV_TXEMPTY), 0);
    EXPECT_EQ(read(1), "abc");
}

TEST_F(CommDriverTest, QueuesHoldWhatWasAskedFor) {
    ASSERT_EQ(comm().OpenComm("COM2", 4, 8), 1);
    machine_->receive(2, "123456");
    EXPECT_EQ(read(1), "1234") << "bytes beyond the receive queue are lost";
    EXPECT_EQ(read(1), "");
    EXPECT_EQ(write(1, "abcdefghijkl"), -8) << "the negative of what was taken";
    EXPECT_EQ(comm().ReadComm(2, nullptr, 0), IE_NOPEN);
    EXPECT_LT(write(3, "x"), 0);
}

TEST_F(CommDriverTest, TransmissionTakesTheLineTime) {
    ASSERT_EQ(comm().OpenComm("COM2", 256, 256), 1);  // 9600,n,8,1: 1.04 ms a byte
    ASSERT_EQ(write(1, std::string(96, 'x')), 96);    // 100 ms
    test::RunUntil(scheduler_, 60);
    EXPECT_GT(machine_->driver().transmitQueueLength(1), 0u);
    test::RunUntil(scheduler_, 99);
    EXPECT_EQ(machine_->driver().transmitQueueLength(1), 0u) << "the rest is in the FIFO";
    EXPECT_FALSE(in(0x2F8 + kLsr) & kLsrTransmitterEmpty) << "the last byte is on the line";
    test::RunUntil(scheduler_, 100);
    EXPECT_TRUE(in(0x2F8 + kLsr) & kLsrTransmitterEmpty);
}

TEST_F(CommDriverTest, NotificationsWhileEnabled) {
    constexpr HWND kWindow = 77;
    EXPECT_FALSE(comm().EnableCommNotification(1, kWindow, 1, 1)) << "port not open";
    ASSERT_EQ(comm().OpenComm("COM2", 256, 256), 1);
    EXPECT_TRUE(comm().EnableCommNotification(1, kWindow, 1, 1));

    machine_->receive(2, "hello");
    EXPECT_TRUE(posted_.empty()) << "posted as an event of its own";
    test::RunFor(scheduler_, 0);
    EXPECT_EQ(posted_, (std::vector<Posted>{{kWindow, WM_COMMNOTIFY, 1, CN_RECEIVE}}))
        << "one notification for the block";

    posted_.clear();
    write(1, "0123456789");
    test::RunFor(scheduler_, 20);
    EXPECT_EQ(posted_, (std::vector<Posted>{{kWindow, WM_COMMNOTIFY, 1, CN_TRANSMIT}}));

    posted_.clear();
    EXPECT_TRUE(comm().EnableCommNotification(1, 0, 1, 1));
    machine_->receive(2, "more");
    write(1, "x");
    test::RunFor(scheduler_, 20);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(CommDriverTest, ChipDetectionOnAnOpenPortLeavesTheDriverWorking) {
    ASSERT_EQ(comm().OpenComm("COM2", 256, 256), 1);
    const std::uint8_t* record = comm().SetCommEventMask(1, EV_RXCHAR);
    EXPECT_EQ(DetectUartChip(machine_->hardware(), 0x2F8), UartChip::Uart16550A);
    machine_->receive(2, "still here");
    EXPECT_EQ(read(1), "still here");
    machine_->setLine(2, StatusLine::Cts, LineDrive::On);
    EXPECT_EQ(record[kCommRecordMsrOffset] & kMsrCts, kMsrCts);
    ASSERT_EQ(write(1, std::string(40, 'y')), 40);
    test::RunFor(scheduler_, 60);
    EXPECT_EQ(machine_->driver().transmitQueueLength(1), 0u);
    EXPECT_TRUE(in(0x2F8 + kLsr) & kLsrTransmitterEmpty);
}

}  // namespace
}  // namespace lg
