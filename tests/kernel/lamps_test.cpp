// The lamps of CTS, DSR, DCD and RI on the 8250 driver: the far end of ttyS1's cable changes
// its lines faster than Lineglow samples them (once a second here), and the panel shows every
// state, from the driver's modem-status interrupt through the TIOCMIWAIT thread.
#include <gtest/gtest.h>

#include <thread>

#include "guest_ports.h"
#include "guest_program.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;
using Levels = Cable::Levels;

bool Shows(const PaintedLamps& paint, const Levels& levels) {
    return paint.cts == levels.cts && paint.dsr == levels.dsr && paint.dcd == levels.dcd &&
           paint.ri == levels.ri;
}

std::string Name(const Levels& l) {
    return std::string(l.cts ? "CTS " : "") + (l.dsr ? "DSR " : "") + (l.dcd ? "DCD " : "") +
           (l.ri ? "RI " : "") + "(" + std::to_string(l.cts) + std::to_string(l.dsr) +
           std::to_string(l.dcd) + std::to_string(l.ri) + ")";
}

class Lamps : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
        ASSERT_TRUE(Cable::Set({}));
        program.writeSystemIni(GuestSystemIni());
        program.writeIni(GuestIni());
    }
    GuestProgram program;
};

// Each state is held for 300 ms, a third of the time between two samples: a panel that waited
// for the samples would skip most of them.
TEST_F(Lamps, EveryDrivenStateIsPaintedInOrder) {
    // RI raises no interrupt when it comes on (the UART reports its trailing edge only), so it
    // comes on here together with another line.
    const std::vector<Levels> sequence = {
        {true, false, false, false}, {true, true, false, false}, {true, true, true, false},
        {false, true, true, true},   {false, true, true, false}, {false, false, true, false},
        {true, false, true, true},   {true, false, false, false}, {false, false, false, false},
    };
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        for (const Levels& levels : sequence) {
            ASSERT_TRUE(Cable::Set(levels));
            std::this_thread::sleep_for(300ms);
        }
        std::this_thread::sleep_for(300ms);
        const std::vector<PaintedLamps> paints = p.paints();
        std::size_t next = 0;
        for (const PaintedLamps& paint : paints) {
            if (next < sequence.size() && Shows(paint, sequence[next])) ++next;
        }
        EXPECT_EQ(next, sequence.size())
            << "never painted: " << Name(sequence[std::min(next, sequence.size() - 1)]);
    });
}

// A ring's leading edge alone wakes nothing; the next sample shows it, and its trailing edge
// puts the lamp out at once.
TEST_F(Lamps, RingComesOnAtTheSampleAndGoesAtOnce) {
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        auto since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Cable::Set({false, false, false, true}));
        EXPECT_TRUE(p.waitForPaint(since, [](const PaintedLamps& l) { return l.ri; }, 3000ms))
            << "RI never lit";
        since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Cable::Set({}));
        EXPECT_TRUE(p.waitForPaint(since, [](const PaintedLamps& l) { return !l.ri; }, 3000ms))
            << "RI never went out";
    });
}

// What the samples read of the UART is what the lamps showed between them: a state held over two
// samples is still painted as it is (all four ways, RI included, which the samples read from the
// register view at COM1's address).
TEST_F(Lamps, SamplesShowTheLinesAsTheyAre) {
    const std::vector<Levels> held = {{false, false, false, false}, {false, true, false, true}};
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        for (const Levels& levels : held) {
            ASSERT_TRUE(Cable::Set(levels));
            std::this_thread::sleep_for(2200ms);
            const std::vector<PaintedLamps> paints = p.paints();
            ASSERT_FALSE(paints.empty());
            EXPECT_TRUE(Shows(paints.back(), levels)) << "after two samples of " << Name(levels);
        }
    });
}

}  // namespace
}  // namespace lg::test
