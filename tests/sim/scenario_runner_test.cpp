#include "platform/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/system_code_space.h"
#include "platform/core/transcript.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/sim/sim_machine.h"
#include "platform/uart_registers.h"
#include "sim_test_support.h"

namespace lg {
namespace {

class RecordingProgram : public ProgramControl {
  public:
    explicit RecordingProgram(Scheduler& scheduler) : scheduler_(scheduler) {}
    std::vector<std::string> calls;

    void answerNext(bool yes) override { note(yes ? "answer yes" : "answer no"); }
    void close() override { note("close"); }
    void endSession() override { note("endsession"); }
    void menu(int id) override { note("menu " + std::to_string(id)); }
    void snapshot(const std::string& file) override { note("snapshot " + file); }
    void end() override { note("end"); }
    void dialog(const DialogAction& action) override {
        note("dialog " + std::to_string(static_cast<int>(action.kind)) + " " +
             std::to_string(action.id) + " " + std::to_string(action.code) + " '" + action.text +
             "' " + action.where);
    }
    void answerColour(std::optional<std::uint32_t> colour) override {
        note(colour ? "colour " + std::to_string(*colour) : std::string("colour cancel"));
    }
    void mouseClick(int x, int y, bool ctrl) override {
        note("mouse " + std::to_string(x) + " " + std::to_string(y) + (ctrl ? " ctrl" : ""));
    }

  private:
    void note(const std::string& what) {
        calls.push_back(std::to_string(scheduler_.now()) + " " + what);
    }
    Scheduler& scheduler_;
};

Scenario Parse(const std::string& text) {
    ScenarioParseResult result = ParseScenario(text, "s/run.scn");
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.scenario : Scenario{};
}

class ScenarioRunnerTest : public ::testing::Test {
  protected:
    VirtualScheduler scheduler_;
    RecordingProgram program_{scheduler_};
    test::MemoryProfile profile_;
    Transcript transcript_;
};

TEST_F(ScenarioRunnerTest, ProgramActionsAtTheirTimesInFileOrder) {
    const Scenario scenario = Parse(
        "at 100 menu 2\nat 100 menu 1\nat 250 answer no\nat 250 close\n"
        "at 300 endsession\nat 400 snapshot p.png\n");
    scheduler_.advanceTo(1000);
    ScenarioRunner runner(scenario, scheduler_, nullptr, program_);
    runner.start();
    test::RunUntil(scheduler_, 1099);
    EXPECT_TRUE(program_.calls.empty());
    test::RunUntil(scheduler_, 5000);
    EXPECT_EQ(program_.calls,
              (std::vector<std::string>{"1100 menu 2", "1100 menu 1", "1250 answer no",
                                        "1250 close", "1300 endsession", "1400 snapshot s/p.png"}));
    EXPECT_TRUE(runner.finished());
}

TEST_F(ScenarioRunnerTest, DialogActionsAndColourAnswersReachTheProgram) {
    const Scenario scenario =
        Parse("at 5 colour 1 2 3\nat 5 text 224 \"25\"\nat 6 scroll 314 top\nat 7 cancel\n");
    ScenarioRunner runner(scenario, scheduler_, nullptr, program_);
    runner.start();
    test::RunUntil(scheduler_, 100);
    EXPECT_EQ(program_.calls, (std::vector<std::string>{
                                  "5 colour 197121", "5 dialog 1 224 0 '25' s/run.scn:2: text 224",
                                  "6 dialog 2 314 6 '' s/run.scn:3: scroll 314",
                                  "7 dialog 7 0 0 '' s/run.scn:4: cancel"}));
}

TEST_F(ScenarioRunnerTest, NothingRunsAfterEnd) {
    const Scenario scenario = Parse("at 10 menu 1\nat 20 end\nat 20 menu 2\nat 30 menu 3\n");
    ScenarioRunner runner(scenario, scheduler_, nullptr, program_);
    runner.start();
    test::RunUntil(scheduler_, 100);
    EXPECT_EQ(program_.calls, (std::vector<std::string>{"10 menu 1", "20 end"}));
    EXPECT_TRUE(runner.finished());
}

TEST_F(ScenarioRunnerTest, MachineActionsReachTheEmulatedPc) {
    const Scenario scenario = Parse(
        "machine COM2 16450\n"
        "at 100 line COM2 dcd on\n"
        "at 200 line COM2 dcd auto\n"
        "at 300 lpt LPT1 data 0xA5\n"
        "at 400 program open COM2\n"
        "at 400 receive COM2 \"hi\"\n"
        "at 500 program close\n");
    SimMachine machine(scenario.machine, scheduler_, profile_, transcript_, "/w", "/p");
    SystemCodeSpace code;
    CommApi api(machine.comm(), code);
    machine.attachCommApi(api);
    ScenarioRunner runner(scenario, scheduler_, &machine, program_);
    runner.start();
    auto dcd = [&] { return (machine.hardware().inp(0x2FE) & uart::kMsrDcd) != 0; };
    test::RunUntil(scheduler_, 99);
    EXPECT_FALSE(dcd());
    test::RunUntil(scheduler_, 100);
    EXPECT_TRUE(dcd());
    test::RunUntil(scheduler_, 200);
    EXPECT_FALSE(dcd());
    test::RunUntil(scheduler_, 300);
    EXPECT_EQ(machine.hardware().inp(0x378), 0xA5);
    test::RunUntil(scheduler_, 450);
    EXPECT_TRUE(machine.secondProgram().isOpen());
    EXPECT_EQ(machine.secondProgram().received(), "hi");
    test::RunUntil(scheduler_, 600);
    EXPECT_FALSE(machine.secondProgram().isOpen());
    EXPECT_EQ(machine.uart(2)->type(), UartType::Uart16450);
}

TEST_F(ScenarioRunnerTest, LoopStartsAgainOnePeriodLater) {
    const Scenario scenario = Parse("at 0 menu 1\nat 500 menu 2\nat 1000 menu 3\n");
    ScenarioRunner runner(scenario, scheduler_, nullptr, program_);
    runner.setLoop(true);
    runner.start();
    test::RunUntil(scheduler_, 2600);
    EXPECT_EQ(program_.calls, (std::vector<std::string>{"0 menu 1", "500 menu 2", "1000 menu 3",
                                                        "1000 menu 1", "1500 menu 2", "2000 menu 3",
                                                        "2000 menu 1", "2500 menu 2"}));
    EXPECT_FALSE(runner.finished());
    EXPECT_EQ(runner.rounds(), 3);
    runner.stop();
    test::RunUntil(scheduler_, 10000);
    EXPECT_EQ(program_.calls.size(), 8u);
}

TEST_F(ScenarioRunnerTest, LoopedMachineKeepsItsState) {
    const Scenario scenario = Parse("at 100 program open COM1\nat 200 program write \"AT\\r\"\n");
    SimMachine machine(scenario.machine, scheduler_, profile_, transcript_, "/w", "/p");
    SystemCodeSpace code;
    CommApi api(machine.comm(), code);
    machine.attachCommApi(api);
    ScenarioRunner runner(scenario, scheduler_, &machine, program_);
    runner.setLoop(true);
    ::testing::internal::CaptureStderr();
    runner.start();
    test::RunUntil(scheduler_, 700);
    const std::string notes = ::testing::internal::GetCapturedStderr();
    // The second round's open finds the port still open; the writes go on.
    EXPECT_NE(notes.find("COM1 is still open"), std::string::npos) << notes;
    EXPECT_EQ(machine.secondProgram().received(), "AT\r\r\nOK\r\nAT\r\r\nOK\r\nAT\r\r\nOK\r\n");
}

}  // namespace
}  // namespace lg
