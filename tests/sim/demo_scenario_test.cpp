#include "platform/scenario/demo_scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_space.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "platform/core/transcript.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/sim/sim_machine.h"
#include "platform/uart_registers.h"
#include "sim_test_support.h"

namespace lg {
namespace {

class NoProgram : public ProgramControl {
  public:
    void answerNext(bool) override {}
    void close() override {}
    void endSession() override {}
    void menu(int) override {}
    void snapshot(const std::string&) override {}
    void end() override { ended = true; }
    void dialog(const DialogAction&) override {}
    void answerColour(std::optional<std::uint32_t>) override {}
    bool ended = false;
};

TEST(DemoScenario, LoopsThroughAnIncomingAndAnOutgoingCall) {
    const ScenarioParseResult parsed = ParseScenario(DemoScenarioText(), kDemoScenarioName);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Scenario& scenario = *parsed.scenario;
    EXPECT_EQ(scenario.actions.back().at, 60000u) << "a round lasts a minute";

    VirtualScheduler scheduler;
    test::MemoryProfile profile;
    Transcript transcript;
    SimMachine machine(scenario.machine, scheduler, profile, transcript, "/w", "/p");
    SystemCodeSpace code;
    CommApi api(machine.comm(), code);
    machine.attachCommApi(api);
    NoProgram program;
    ScenarioRunner runner(scenario, scheduler, &machine, program);
    runner.setLoop(true);
    runner.start();

    std::vector<std::uint64_t> carrierRises;
    std::vector<std::uint64_t> carrierFalls;
    int ringSamples = 0;
    bool dcd = false;
    for (std::uint64_t t = 0; t <= 2 * 60000; t += 100) {
        test::RunUntil(scheduler, t);
        const std::uint8_t msr = machine.hardware().inp(0x3F8 + uart::kMsr);
        const bool now = msr & uart::kMsrDcd;
        if (now && !dcd) carrierRises.push_back(t);
        if (!now && dcd) carrierFalls.push_back(t);
        if (msr & uart::kMsrRi) ++ringSamples;
        dcd = now;
    }
    // Round one: answered at 18 s, connected 2.5 s later, remote hang-up at 31 s; dialled at
    // 35 s, connected 2.5 s later, "+++" at 49 s and ATH at 51 s. Round two the same, 60 s on.
    EXPECT_EQ(carrierRises, (std::vector<std::uint64_t>{20600, 37600, 80600, 97600}));
    EXPECT_EQ(carrierFalls, (std::vector<std::uint64_t>{31000, 51100, 91000, 111100}));
    // Two full rings of 2 s and the third from 17 s until the ATA reaches the modem after 18 s.
    EXPECT_EQ(ringSamples, 2 * (20 + 20 + 11));
    const std::string& seen = machine.secondProgram().received();
    EXPECT_NE(seen.find("ATDT5551234\r"), std::string::npos);
    EXPECT_NE(seen.find("ATA\r\r\nCONNECT 14400/ARQ\r\n"), std::string::npos);
    EXPECT_NE(seen.find("ATH\r\r\nNO CARRIER\r\n"), std::string::npos);
    EXPECT_FALSE(program.ended);
}

TEST(DemoScenario, IniTurnsOnWhatIsWorthSeeing) {
    const std::string ini = DemoIniText();
    for (const char* line :
         {"[LineglowMonitor: Main]\nDefault Port=1\n", "[LineglowMonitor on COM1]\n",
          "NewOrientation=5\n", "Log RI=1\n", "Log DCD=1\n", "Dial number=1\n",
          "Log total bytes=1\n", "SPY Connect in Display=1\n", "SPY Connect in Title=1\n",
          "SPY Speed in Display=1\n", "SPY Speed in Title=1\n", "Status in Title=1\n",
          "DCD Interval=5\n"}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace lg
