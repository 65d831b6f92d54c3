// TD and RD on the 8250 driver: another program sends bytes that the UART's loopback brings
// back in; the lamps light from the driver's byte counts and from the readiness watch, and the
// program that holds the port reads every byte it sent (the watch never takes one).
#include <gtest/gtest.h>

#include <linux/serial.h>

#include <string>
#include <thread>

#include "guest_holder.h"
#include "guest_ports.h"
#include "guest_program.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

class Traffic : public ::testing::TestWithParam<int> {};

TEST_P(Traffic, LoopedBytesLightTdAndRdAndAllReachTheHolder) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const int size = GetParam();
    GuestProgram program;
    program.writeSystemIni(GuestSystemIni());
    program.writeIni(GuestIni());
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        Holder terminal({.loopback = true, .speed = B115200});
        ASSERT_TRUE(terminal.ok());
        serial_icounter_struct before{};
        ASSERT_EQ(::ioctl(terminal.fd(), TIOCGICOUNT, &before), 0);
        std::this_thread::sleep_for(1200ms);  // the samples see the port quiet
        const auto since = std::chrono::steady_clock::now();
        const std::string sent(static_cast<std::size_t>(size), 'x');
        ASSERT_EQ(::write(terminal.fd(), sent.data(), sent.size()), size);
        EXPECT_TRUE(p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.rd; }, 3000ms))
            << "RD never lit";
        EXPECT_TRUE(p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.td; }, 3000ms))
            << "TD never lit";
        std::string received;
        for (int i = 0; i < 100 && received.size() < sent.size(); ++i) {
            char buffer[4096];
            const ssize_t n = ::read(terminal.fd(), buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0) std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(received, sent) << "the holder got " << received.size() << " of " << size;
        serial_icounter_struct after{};
        ASSERT_EQ(::ioctl(terminal.fd(), TIOCGICOUNT, &after), 0);
        EXPECT_EQ(after.tx - before.tx, size);
        EXPECT_EQ(after.rx - before.rx, size);
        terminal.release();
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, Traffic, ::testing::Values(1, 64, 3000),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

// The first byte in lights RD between two samples, from the readiness watch: the holder raises
// OUT1 (RI through the loopback, which only a sample sees) to learn when the samples come, and
// sends a byte a third of the way to the next one.
TEST(TrafficBetweenSamples, TheFirstByteInLightsRdBeforeTheNextSample) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    GuestProgram program;
    program.writeSystemIni(GuestSystemIni());
    program.writeIni(GuestIni());
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        Holder terminal({.loopback = true});
        ASSERT_TRUE(terminal.ok());
        std::this_thread::sleep_for(1200ms);
        auto since = std::chrono::steady_clock::now();
        terminal.set(0x2000);  // TIOCM_OUT1
        const auto sample = p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.ri; }, 3000ms);
        ASSERT_TRUE(sample) << "no sample saw RI";
        std::this_thread::sleep_until(sample->when + 300ms);
        since = std::chrono::steady_clock::now();
        ASSERT_EQ(::write(terminal.fd(), "x", 1), 1);
        const auto rd = p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.rd; }, 3000ms);
        ASSERT_TRUE(rd) << "RD never lit";
        EXPECT_LT(rd->when, sample->when + 1000ms) << "RD waited for the next sample";
        char byte = 0;
        for (int i = 0; i < 50 && ::read(terminal.fd(), &byte, 1) != 1; ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(byte, 'x') << "the byte is the holder's";
        terminal.clear(0x2000);
        terminal.release();
    });
}

}  // namespace
}  // namespace lg::test
