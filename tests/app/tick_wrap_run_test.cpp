// The program on the emulated PC across the wrap of the 32-bit tick count, placed in the middle
// of a call with the scenario's "ticks" directive.
#include <gtest/gtest.h>

#include <regex>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

TEST(TickWrapRun, CallAndRingsAcrossTheWrapAreLoggedWithTheirTrueLength) {
    test::SimRig rig;
    rig.writeIni(test::MainSection(1) +
                 test::PortSection("COM1", "Log RI=1\nLog DCD=1\nDial number=1\n"));
    rig.run(
        "start 2026-03-09 08:00:00\n"
        // The count wraps 300 s into the run: during the call, and again in no time.
        "ticks 4294667296\n"
        "at 1000 program open COM1\n"
        "at 2000 program write \"ATDT5551234\\r\"\n"
        "at 604515 hangup COM1\n"
        "at 606000 program close\n"
        "at 700000 ring COM1 2\n"
        "at 740000 end\n");
    std::smatch m;
    const std::string log = rig.connectionLog();
    ASSERT_TRUE(std::regex_match(
        log, m,
        std::regex("Connected: 3/9/26 08:00:0[45]  Disconnected: 3/9/26 08:10:0[456]"
                   "  Time=  0:(\\d\\d):(\\d\\d)  Dialed: 5551234  \r\n")))
        << log;
    EXPECT_NEAR(std::stoi(m[1]) * 60 + std::stoi(m[2]), 600, 1);
    EXPECT_EQ(rig.ringLog(), "Call: 3/9/26 08:11:40   Signals= 2\r\n");
}

}  // namespace
}  // namespace lg
