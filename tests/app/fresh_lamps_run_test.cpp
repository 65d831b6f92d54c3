// Lamps within a frame on the emulated PC: a change of a modem-status line, and the first byte
// of a burst, are painted in the simulated millisecond they happen, long before the next sample;
// the next sample takes the lamps over, and the call log still follows the samples.
#include <gtest/gtest.h>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

// Layout 4's columns.
constexpr int kRingColumn = 1;
constexpr int kCarrierColumn = 2;
constexpr int kReceiveColumn = 3;
constexpr int kTransmitColumn = 4;

bool Lit(const Image* panel, int column) {
    return test::Layout4LampLit(panel, column);
}

// Two samples a second: at 500, 1000, 1500, ... of the run.
const std::string kIni =
    test::MainSection(1) +
    test::PortSection("COM1", "NewOrientation=4\nLampLook=1\nLog DCD=1\nDCD Interval=1\n");

TEST(FreshLampsRun, ALineChangeIsPaintedInItsOwnMillisecond) {
    struct Case {
        const char* name;
        const char* change;  // at 1210, well between the samples of 1000 and 1500
        int column;
    };
    const Case cases[] = {
        {"carrier", "line COM1 dcd on", kCarrierColumn},
        {"ring", "line COM1 ri on", kRingColumn},
        {"first byte out", "program write \"AT\\r\"", kTransmitColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.writeIni(kIni);
        rig.run(std::string("start 2024-05-01 10:00:00\nat 600 program open COM1\n"
                            "at 1100 snapshot before.png\nat 1210 ") +
                c.change +
                "\n"
                "at 1211 snapshot after.png\n"
                "at 1499 snapshot late.png\n"
                "at 2000 end\n");
        EXPECT_FALSE(Lit(rig.snapshot("before.png"), c.column));
        EXPECT_TRUE(Lit(rig.snapshot("after.png"), c.column)) << "a millisecond after the change";
        EXPECT_TRUE(Lit(rig.snapshot("late.png"), c.column)) << "and held until the next sample";
    }
}

TEST(FreshLampsRun, TheSampleTakesTheLampsOverAndTheLogKeepsItsTimes) {
    SimRig rig;
    rig.writeIni(kIni);
    rig.run(
        "start 2024-05-01 10:00:00\n"
        "at 600 program open COM1\n"
        "at 1210 program write \"AT\\r\"\n"
        "at 1215 snapshot burst.png\nat 1300 snapshot echo.png\n"
        "at 2001 snapshot sampled.png\n"
        "at 2210 line COM1 dcd on\n"
        "at 2211 snapshot carrier.png\n"
        "at 2300 line COM1 dcd off\n"
        "at 2301 snapshot dropped.png\n"
        "at 4000 end\n");
    EXPECT_TRUE(Lit(rig.snapshot("burst.png"), kTransmitColumn));
    EXPECT_TRUE(Lit(rig.snapshot("echo.png"), kReceiveColumn)) << "the modem's echo";
    EXPECT_FALSE(Lit(rig.snapshot("sampled.png"), kTransmitColumn))
        << "the samples took the lamps over: no traffic since the one of 1500";
    EXPECT_TRUE(Lit(rig.snapshot("carrier.png"), kCarrierColumn));
    EXPECT_FALSE(Lit(rig.snapshot("dropped.png"), kCarrierColumn));
    EXPECT_EQ(rig.connectionLog(), "") << "a carrier that no sample saw is no call";
}

TEST(FreshLampsRun, WithoutSamplingTheLampsWaitForUpdateNow) {
    SimRig rig;
    rig.writeIni(kIni + "Timer Interval=0\n");
    rig.run(
        "start 2024-05-01 10:00:00\n"
        "at 1210 line COM1 dcd on\n"
        "at 1500 snapshot still.png\n"
        "at 2000 end\n");
    EXPECT_FALSE(Lit(rig.snapshot("still.png"), kCarrierColumn));
}

}  // namespace
}  // namespace lg
