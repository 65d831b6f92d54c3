#include "platform/sim/uart.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/io_bus.h"
#include "platform/uart_registers.h"
#include "sim_test_support.h"

namespace lg {
namespace {

using namespace uart;

constexpr std::uint16_t kBase = 0x3F8;

class RecordingPeer : public UartPeer {
  public:
    std::string bytes;
    std::vector<std::uint64_t> times;
    int controlChanges = 0;
    bool dtr = false;
    bool rts = false;
    Scheduler* scheduler = nullptr;
    void byteFromUart(std::uint8_t byte) override {
        bytes += static_cast<char>(byte);
        if (scheduler) times.push_back(scheduler->now());
    }
    void controlLinesFromUart(bool d, bool r) override {
        ++controlChanges;
        dtr = d;
        rts = r;
    }
};

struct ModelCase {
    UartType type;
    std::uint8_t scratchReadBack;  // after writing 0x5A
    std::uint8_t fifoBitsAfterEnable;
    std::size_t receiveBuffer;  // bytes held before an overrun
};

class UartModelTest : public ::testing::TestWithParam<ModelCase> {
  protected:
    UartModelTest() : uart_(GetParam().type, scheduler_) {
        bus_.map(kBase, 8, uart_);
        uart_.setPeer(&peer_);
        peer_.scheduler = &scheduler_;
    }
    std::uint8_t in(std::uint16_t reg) { return bus_.read(kBase + reg); }
    void out(std::uint16_t reg, std::uint8_t value) { bus_.write(kBase + reg, value); }

    VirtualScheduler scheduler_;
    IoBus bus_;
    Uart uart_;
    RecordingPeer peer_;
};

TEST_P(UartModelTest, RegistersReadBackAsTheModelDoes) {
    out(kIer, 0xFF);
    EXPECT_EQ(in(kIer), 0x0F) << "only the low four IER bits exist";
    out(kIer, 0x0A);
    EXPECT_EQ(in(kIer), 0x0A);

    out(kScr, 0x5A);
    EXPECT_EQ(in(kScr), GetParam().scratchReadBack);

    out(kMcr, 0xFF);
    EXPECT_EQ(in(kMcr), 0x1F);
    out(kMcr, 0);

    out(kFcr, 0xC1);
    EXPECT_EQ(in(kIir)&kIirFifoMask, GetParam().fifoBitsAfterEnable);
    out(kFcr, 0x00);
    EXPECT_EQ(in(kIir)&kIirFifoMask, 0);
}

TEST_P(UartModelTest, DivisorLatchSharesTheFirstTwoAddresses) {
    out(kIer, 0x05);
    out(kLcr, kLcrDivisorLatch | 0x03);
    out(kDll, 0x80);
    out(kDlm, 0x01);
    EXPECT_EQ(in(kDll), 0x80);
    EXPECT_EQ(in(kDlm), 0x01);
    out(kLcr, 0x03);
    EXPECT_EQ(in(kIer), 0x05) << "the latch write did not reach IER";
    EXPECT_EQ(uart_.divisor(), 0x0180);
    EXPECT_EQ(in(kLcr), 0x03);
}

TEST_P(UartModelTest, ModemStatusDeltasAreClearedByReading) {
    EXPECT_EQ(in(kMsr), 0x00);
    uart_.setStatusInputs({.cts = true, .dsr = false, .ri = false, .dcd = true});
    EXPECT_EQ(in(kMsr), kMsrCts | kMsrDcd | kMsrDeltaCts | kMsrDeltaDcd);
    EXPECT_EQ(in(kMsr), kMsrCts | kMsrDcd);

    uart_.setStatusInputs({.cts = true, .dsr = false, .ri = true, .dcd = true});
    EXPECT_EQ(in(kMsr), kMsrCts | kMsrDcd | kMsrRi) << "RI rising sets no delta";
    uart_.setStatusInputs({.cts = true, .dsr = false, .ri = false, .dcd = true});
    EXPECT_EQ(in(kMsr), kMsrCts | kMsrDcd | kMsrTrailingRi);
}

TEST_P(UartModelTest, LineStatusAndReceiveOverrun) {
    EXPECT_EQ(in(kLsr), kLsrThrEmpty | kLsrTransmitterEmpty);
    out(kFcr, kFcrEnable);
    const std::size_t held = GetParam().receiveBuffer;
    uart_.receiveFromLine(std::string(held, 'a') + "b");
    EXPECT_EQ(in(kLsr) & (kLsrDataReady | kLsrOverrun), kLsrDataReady | kLsrOverrun);
    EXPECT_EQ(in(kLsr)&kLsrOverrun, 0) << "reading LSR clears the error";
    std::string read;
    while (in(kLsr)&kLsrDataReady) read += static_cast<char>(in(kRbr));
    // Without a FIFO the last byte replaces the unread one; a full FIFO keeps what it has.
    EXPECT_EQ(read, held == 1 ? "b" : std::string(held, 'a'));
}

TEST_P(UartModelTest, TransmitsAtTheLineRate) {
    out(kLcr, kLcrDivisorLatch);
    out(kDll, 12);  // 9600 bps
    out(kDlm, 0);
    out(kLcr, 0x03);  // 8N1: 10 bits, 1.04 ms a byte
    out(kFcr, kFcrEnable);
    std::string sent;
    for (int i = 0; i < 10; ++i) {
        while (!(in(kLsr)&kLsrThrEmpty)) test::RunFor(scheduler_, 1);
        out(kThr, static_cast<std::uint8_t>('0' + i));
    }
    test::RunUntil(scheduler_, 20);
    EXPECT_EQ(peer_.bytes, "0123456789");
    ASSERT_EQ(peer_.times.size(), 10u);
    EXPECT_EQ(peer_.times.front(), 2u);  // 1.04 ms, delivered in the 2nd millisecond
    EXPECT_EQ(peer_.times.back(), 11u) << ::testing::PrintToString(peer_.times);  // 10.4 ms
    EXPECT_TRUE(in(kLsr)&kLsrTransmitterEmpty);
}

TEST_P(UartModelTest, LoopbackTurnsOutputsIntoInputs) {
    uart_.setStatusInputs({.cts = false, .dsr = true, .ri = false, .dcd = false});
    in(kMsr);
    out(kMcr, kMcrLoop | kMcrDtr | kMcrOut2);
    EXPECT_EQ(in(kMsr)&0xF0, kMsrDsr | kMsrDcd);
    EXPECT_FALSE(uart_.dtrOutput()) << "the pins are quiet in loopback";
    out(kThr, 'x');
    test::RunFor(scheduler_, 5);
    EXPECT_EQ(peer_.bytes, "");
    ASSERT_TRUE(in(kLsr)&kLsrDataReady);
    EXPECT_EQ(in(kRbr), 'x');
    out(kMcr, kMcrDtr | kMcrRts);
    EXPECT_TRUE(peer_.dtr);
    EXPECT_TRUE(peer_.rts);
}

INSTANTIATE_TEST_SUITE_P(Models, UartModelTest,
                         ::testing::Values(ModelCase{UartType::Uart8250, 0xFF, 0x00, 1},
                                           ModelCase{UartType::Uart16450, 0x5A, 0x00, 1},
                                           ModelCase{UartType::Uart16550, 0x5A, 0x80, 1},
                                           ModelCase{UartType::Uart16550A, 0x5A, 0xC0, 16}),
                         [](const auto& info) {
                             return std::string("U") + UartTypeName(info.param.type);
                         });

// A FIFO model for the 16550A, whose receive and interrupt behaviour differs from the others.
class UartInterruptTest : public ::testing::Test {
  protected:
    UartInterruptTest() : uart_(UartType::Uart16550A, scheduler_) {
        bus_.map(kBase, 8, uart_);
        uart_.setInterruptHandler([this] {
            ++calls_;
            identified_.push_back(bus_.read(kBase + kIir) & 0x0F);
        });
    }
    VirtualScheduler scheduler_;
    IoBus bus_;
    Uart uart_;
    int calls_ = 0;
    std::vector<int> identified_;
};

TEST_F(UartInterruptTest, OutputIsGatedByOut2) {
    bus_.write(kBase + kIer, kIerModemStatus);
    uart_.setStatusInputs({.cts = true});
    EXPECT_EQ(calls_, 0);
    EXPECT_FALSE(uart_.interruptAsserted());
    bus_.write(kBase + kMcr, kMcrOut2);
    EXPECT_GE(calls_, 1) << "the pending modem-status interrupt reaches the handler";
    EXPECT_EQ(identified_.front(), kIirModemStatus);
}

TEST_F(UartInterruptTest, TransmitterEmptyIsRaisedByIerAndClearedByReadingIir) {
    bus_.write(kBase + kMcr, kMcrOut2);
    bus_.write(kBase + kIer, kIerTransmitterEmpty);
    ASSERT_EQ(calls_, 1);
    EXPECT_EQ(identified_[0], kIirTransmitterEmpty);
    EXPECT_FALSE(uart_.interruptAsserted()) << "reading IIR took it back";
}

TEST_F(UartInterruptTest, PartlyFilledFifoTimesOutAfterTheBurst) {
    bus_.write(kBase + kFcr, 0xC1);  // trigger level 14
    bus_.write(kBase + kIer, kIerReceivedData);
    bus_.write(kBase + kMcr, kMcrOut2);
    uart_.setInterruptHandler([this] {
        ++calls_;
        const int iir = bus_.read(kBase + kIir) & 0x0F;
        identified_.push_back(iir);
        while (bus_.read(kBase + kLsr) & kLsrDataReady) bus_.read(kBase + kRbr);
    });
    uart_.receiveFromLine("hello");
    ASSERT_EQ(identified_.size(), 1u) << "one interrupt for the whole burst";
    EXPECT_EQ(identified_[0], kIirReceiveTimeout);
    uart_.receiveFromLine(std::string(20, 'x'));
    ASSERT_EQ(identified_.size(), 3u);
    EXPECT_EQ(identified_[1], kIirReceivedData) << "the trigger level was reached";
    EXPECT_EQ(identified_[2], kIirReceiveTimeout);
}

TEST(IoBusTest, UnmappedAddressesFloatAndOverlapsAreRefused) {
    VirtualScheduler scheduler;
    IoBus bus;
    Uart first(UartType::Uart16450, scheduler);
    Uart second(UartType::Uart16450, scheduler);
    EXPECT_TRUE(bus.map(0x3F8, 8, first));
    EXPECT_FALSE(bus.map(0x3FC, 8, second));
    EXPECT_EQ(bus.read(0x2F9), 0xFF);
    bus.write(0x2F9, 0x0F);
    EXPECT_EQ(bus.read(0x2F9), 0xFF);
    bus.write(0x3FF, 0x42);
    EXPECT_EQ(bus.read(0x3FF), 0x42);
}

}  // namespace
}  // namespace lg
