// The lamps of CTS, DSR, DCD and RI on the 8250 driver: the far end of ttyS1's cable changes
// its lines faster than Lineglow samples them (once a second here), and the panel shows every
// state, from the driver's modem-status interrupt through the TIOCMIWAIT thread.
#include <gtest/gtest.h>

#include <filesystem>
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
        {true, false, false, false}, {true, true, false, false},  {true, true, true, false},
        {false, true, true, true},   {false, true, true, false},  {false, false, true, false},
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
        EXPECT_TRUE(p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.ri; }, 3000ms))
            << "RI never lit";
        since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Cable::Set({}));
        EXPECT_TRUE(p.waitForPaint(
            since, [](const PaintedLamps& l) { return !l.ri; }, 3000ms))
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

// The lamps follow the line watch; the call log and the sounds keep to the samples. A carrier
// that comes and goes between two samples lights CD and is neither logged nor heard; one that
// stays over samples is both.
TEST_F(Lamps, LogsAndSoundsKeepToTheSamples) {
    program.progdir.write("connect.wav", "");
    program.progdir.write("disconnect.wav", "");
    program.writeIni(GuestIni("Log DCD=1\nDCD Interval=1\nConnectPlaySound=1\nConnectSound=" +
                              program.progdir.file("connect.wav") +
                              "\nDisconnectPlaySound=1\nDisconnectSound=" +
                              program.progdir.file("disconnect.wav") + "\n"));
    auto sounds = [](const std::vector<std::string>& transcript) {
        std::vector<std::string> played;
        for (const std::string& line : transcript) {
            if (line.rfind("Sound: ", 0) == 0) played.push_back(line.substr(line.rfind('/') + 1));
        }
        return played;
    };
    const std::string log = program.progdir.file("LINEGLOW.DCD");
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        // RI's leading edge is seen by a sample alone: its paint tells when the samples come.
        auto since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Cable::Set({false, false, false, true}));
        const auto sample = p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.ri; }, 3000ms);
        ASSERT_TRUE(sample);
        ASSERT_TRUE(Cable::Set({}));
        std::this_thread::sleep_until(sample->when + 300ms);
        since = std::chrono::steady_clock::now();
        ASSERT_TRUE(Cable::Set({false, false, true, false}));
        std::this_thread::sleep_until(sample->when + 600ms);
        ASSERT_TRUE(Cable::Set({}));
        EXPECT_TRUE(p.waitForPaint(
            since, [](const PaintedLamps& l) { return l.dcd; }, 1000ms))
            << "the carrier between the samples lit CD";
        std::this_thread::sleep_until(sample->when + 1500ms);  // the next sample has come
        EXPECT_TRUE(sounds(p.transcriptLines()).empty());
        EXPECT_FALSE(std::filesystem::exists(log)) << "a carrier no sample saw is no call";

        ASSERT_TRUE(Cable::Set({false, false, true, false}));
        std::this_thread::sleep_for(2500ms);
        ASSERT_TRUE(Cable::Set({}));
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(sounds(p.transcriptLines()),
                  (std::vector<std::string>{"connect.wav", "disconnect.wav"}));
    });
    const std::string text = program.progdir.read("LINEGLOW.DCD");
    EXPECT_NE(text.find("Connected: "), std::string::npos) << text;
}

}  // namespace
}  // namespace lg::test
