// DTR and RTS from the system menu and a Ctrl+click on the TR and RS lamps, on the 8250 driver:
// the UART's loopback brings them back as DSR and CTS, the panel shows them, and another program's
// hold of the port (its exclusive flag) is left as it was. Lineglow's own short opens at start-up
// never drop a line that another program holds up.
#include <gtest/gtest.h>

#include <thread>

#include "guest_holder.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "platform/sim/program_control.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;
constexpr int kMenuDtr = 304;
constexpr int kMenuRts = 305;
// Layout 4's lamps: HS AA CD RD SD TR MR RS CS, 13 pixels apart from x 3.
constexpr int kTrX = 3 + 5 * 13 + 6;
constexpr int kRsX = 3 + 7 * 13 + 6;
constexpr int kLampY = 9;

struct Way {
    const char* name;
    bool held;       // another program holds the port (with the loopback on) meanwhile
    bool exclusive;  // and has made it exclusive
    bool click;      // a Ctrl+click on the lamp, else the system menu
};

class ControlLines : public ::testing::TestWithParam<Way> {
  protected:
    void SetUp() override {
        if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
        ASSERT_TRUE(Cable::Set({}));
        program.writeSystemIni(GuestSystemIni());
        program.writeIni(GuestIni());
    }
    GuestProgram program;
};

TEST_P(ControlLines, DtrAndRtsReachTheUart) {
    const Way way = GetParam();
    program.run([&](GuestProgram& p) {
        p.waitForFirstSample();
        // Held: through the UART's loopback, read on the holder's descriptor. Free: on the
        // cable, where the UART drives them (no descriptor is opened to look: every open of a
        // tty raises DTR and RTS).
        Holder loop({.loopback = true, .exclusive = way.exclusive});
        if (way.held) {
            ASSERT_TRUE(loop.ok());
        } else {
            loop.release();
        }
        const bool wasExclusive = way.held && loop.exclusive();
        std::this_thread::sleep_for(1200ms);  // a sample: the lamps show DTR and RTS up

        struct Step {
            const char* what;
            int menu;
            int clickX;
            bool dtr, rts;  // both lines afterwards
        };
        const Step steps[] = {
            {"drop DTR", kMenuDtr, kTrX, false, true},
            {"drop RTS", kMenuRts, kRsX, false, false},
            {"raise DTR", kMenuDtr, kTrX, true, false},
            {"raise RTS", kMenuRts, kRsX, true, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const auto since = std::chrono::steady_clock::now();
            p.onLoop([&](ProgramControl& control) {
                if (way.click) {
                    control.mouseClick(step.clickX, kLampY, true);
                } else {
                    control.menu(step.menu);
                }
            });
            std::this_thread::sleep_for(100ms);
            if (way.held) {
                const int lines = loop.lines();
                EXPECT_EQ((lines & TIOCM_DTR) != 0, step.dtr) << "the driver's DTR";
                EXPECT_EQ((lines & TIOCM_RTS) != 0, step.rts) << "the driver's RTS";
                EXPECT_EQ((lines & TIOCM_DSR) != 0, step.dtr) << "DTR through the loopback";
                EXPECT_EQ((lines & TIOCM_CTS) != 0, step.rts) << "RTS through the loopback";
            } else {
                const Cable::Drive last = Cable::Driven().back();
                EXPECT_EQ(last.dtr, step.dtr) << "DTR on the cable";
                EXPECT_EQ(last.rts, step.rts) << "RTS on the cable";
            }
            EXPECT_TRUE(p.waitForPaint(
                since,
                [&](const PaintedLamps& l) { return l.dtr == step.dtr && l.rts == step.rts; },
                3000ms))
                << "the TR and RS lamps";
        }
        if (way.held) {
            EXPECT_EQ(loop.exclusive(), wasExclusive) << "the holder's exclusive flag";
        }
    });
    for (const std::string& line : program.transcriptLines()) {
        EXPECT_EQ(line.find("could not"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ControlLines,
                         ::testing::Values(Way{"MenuWhileHeld", true, false, false},
                                           Way{"CtrlClickWhileHeld", true, false, true},
                                           Way{"MenuWhileHeldExclusively", true, true, false},
                                           Way{"MenuWhileFree", false, false, false},
                                           Way{"CtrlClickWhileFree", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal program holds a call (DTR up, carrier on); Lineglow starts, probes the port, runs
// and ends: DTR never drops on the cable.
class CallHeld : public ::testing::TestWithParam<bool> {};

TEST_P(CallHeld, StartAndEndNeverDropDtr) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const bool locked = GetParam();
    Holder terminal({.lock = locked});
    ASSERT_TRUE(terminal.ok());
    terminal.set(TIOCM_DTR | TIOCM_RTS);
    ASSERT_TRUE(Cable::Set({true, true, true, false}));
    std::this_thread::sleep_for(100ms);
    const std::size_t before = Cable::Driven().size();
    {
        GuestProgram program;
        program.writeSystemIni(GuestSystemIni());
        program.writeIni(GuestIni());
        program.run([](GuestProgram& p) { p.waitForFirstSample(); });
    }
    std::this_thread::sleep_for(100ms);
    const std::vector<Cable::Drive> driven = Cable::Driven();
    ASSERT_FALSE(driven.empty());
    EXPECT_TRUE(driven.back().dtr);
    for (std::size_t i = before; i < driven.size(); ++i) {
        EXPECT_TRUE(driven[i].dtr) << "DTR dropped during Lineglow's run, change " << i;
    }
    EXPECT_TRUE(terminal.lines() & TIOCM_DTR);
    ASSERT_TRUE(Cable::Set({}));
}

INSTANTIATE_TEST_SUITE_P(Holders, CallHeld, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "WithLockFile" : "WithoutLockFile");
});

}  // namespace
}  // namespace lg::test
