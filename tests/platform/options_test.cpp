#include "platform/core/platform_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lg {
namespace {

using Args = std::vector<std::string>;
using Machine = PlatformOptions::Machine;

struct OptionsCase {
    const char* name;
    Args args;
    // Expected results; the fields not listed keep their defaults.
    std::string windir = "";
    std::string progdir = "";
    Machine machine = Machine::Host;
    bool machineGiven = false;
    std::string scenarioFile = "";
    double simSpeed = 1.0;
    bool demo = false;
    bool directIo = false;
    bool help = false;
    bool version = false;
    Args programArgs = {};
};

class PlatformOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(PlatformOptionsTest, TakesOutThePlatformOptions) {
    const OptionsCase& c = GetParam();
    const PlatformOptions o = ParsePlatformOptions(c.args);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.windir, c.windir);
    EXPECT_EQ(o.progdir, c.progdir);
    EXPECT_EQ(o.machine, c.machine);
    EXPECT_EQ(o.machineGiven, c.machineGiven);
    EXPECT_EQ(o.scenarioFile, c.scenarioFile);
    EXPECT_EQ(o.simSpeed, c.simSpeed);
    EXPECT_EQ(o.demo, c.demo);
    EXPECT_EQ(o.directIo, c.directIo);
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.programArgs, c.programArgs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformOptionsTest,
    ::testing::Values(
        OptionsCase{.name = "Nothing", .args = {}},
        OptionsCase{.name = "ProgramArgsLeftInOrder",
                    .args = {"3", "-AUTOCHECK", "-x"},
                    .programArgs = {"3", "-AUTOCHECK", "-x"}},
        OptionsCase{.name = "DirectoriesBothForms",
                    .args = {"--windir", "/w", "--progdir=/p"},
                    .windir = "/w",
                    .progdir = "/p"},
        OptionsCase{.name = "OptionsTakenOutWhereverTheyStand",
                    .args = {"-autocheck", "--windir=/w", "129", "--direct-io"},
                    .windir = "/w",
                    .directIo = true,
                    .programArgs = {"-autocheck", "129"}},
        OptionsCase{.name = "ValueMayContainEquals", .args = {"--windir=/a=b"}, .windir = "/a=b"},
        OptionsCase{.name = "ScenarioImpliesSim",
                    .args = {"--scenario", "call.scn"},
                    .machine = Machine::Sim,
                    .scenarioFile = "call.scn"},
        OptionsCase{.name = "ScenarioThenMachineHost",
                    .args = {"--scenario=call.scn", "--machine=host"},
                    .machine = Machine::Host,
                    .machineGiven = true,
                    .scenarioFile = "call.scn"},
        OptionsCase{.name = "MachineHostThenScenario",
                    .args = {"--machine", "host", "--scenario", "call.scn"},
                    .machine = Machine::Host,
                    .machineGiven = true,
                    .scenarioFile = "call.scn"},
        OptionsCase{
            .name = "DemoImpliesSim", .args = {"--demo"}, .machine = Machine::Sim, .demo = true},
        OptionsCase{.name = "MachineSim",
                    .args = {"--machine=sim"},
                    .machine = Machine::Sim,
                    .machineGiven = true},
        OptionsCase{.name = "SimSpeedNumber", .args = {"--sim-speed", "2.5"}, .simSpeed = 2.5},
        OptionsCase{.name = "SimSpeedMax", .args = {"--sim-speed=max"}, .simSpeed = 0},
        OptionsCase{.name = "Help", .args = {"2", "--help"}, .help = true, .programArgs = {"2"}},
        OptionsCase{.name = "Version", .args = {"--version"}, .version = true}),
    [](const auto& info) { return std::string(info.param.name); });

std::string SimSpeedError(const std::string& value) {
    return "--sim-speed needs a number from 0.001 to 1000000 or \"max\", not \"" + value + "\"";
}

TEST(PlatformOptionsTest, SimSpeedAtItsBounds) {
    EXPECT_EQ(ParsePlatformOptions({"--sim-speed", "0.001"}).simSpeed, 0.001);
    EXPECT_EQ(ParsePlatformOptions({"--sim-speed", "1e6"}).simSpeed, 1e6);
}

TEST(PlatformOptionsModemPty, RunsOnTheHostMachineOnly) {
    PlatformOptions withScenario = ParsePlatformOptions({"--modem-pty", "--scenario", "s", "2"});
    EXPECT_EQ(withScenario.error, "");
    EXPECT_TRUE(withScenario.modemPty);
    EXPECT_EQ(withScenario.machine, Machine::Host);  // a scenario alone would mean the emulated PC
    EXPECT_EQ(withScenario.programArgs, Args{"2"});
    const char* refused = "--modem-pty runs on the host machine (not with --machine sim or --demo)";
    EXPECT_EQ(ParsePlatformOptions({"--modem-pty", "--machine", "sim"}).error, refused);
    EXPECT_EQ(ParsePlatformOptions({"--demo", "--modem-pty"}).error, refused);
    EXPECT_EQ(ParsePlatformOptions({"--modem-pty=yes"}).error, "--modem-pty takes no value");
}

TEST(PlatformOptionsErrorTest, BadOrMissingValuesAndUnknownOptionsAreErrors) {
    const std::pair<Args, std::string> cases[] = {
        {{"--windir"}, "--windir needs a value (DIR)"},
        {{"--windir="}, "--windir needs a value (DIR)"},
        {{"--machine", "vm"}, "--machine must be \"host\" or \"sim\", not \"vm\""},
        {{"--sim-speed", "0"}, SimSpeedError("0")},
        {{"--sim-speed=-2"}, SimSpeedError("-2")},
        {{"--sim-speed", "fast"}, SimSpeedError("fast")},
        {{"--sim-speed", "2x"}, SimSpeedError("2x")},
        {{"--sim-speed", "inf"}, SimSpeedError("inf")},
        {{"--sim-speed", "nan"}, SimSpeedError("nan")},
        {{"--sim-speed", "1e-12"}, SimSpeedError("1e-12")},
        {{"--sim-speed", "0.0009"}, SimSpeedError("0.0009")},
        {{"--sim-speed", "1000001"}, SimSpeedError("1000001")},
        {{"--demo=yes"}, "--demo takes no value"},
        {{"3", "--colour=red"}, "unknown option \"--colour\""},
        {{"--"}, "unknown option \"--\""},
    };
    for (const auto& [args, error] : cases) {
        EXPECT_EQ(ParsePlatformOptions(args).error, error) << args.front();
    }
}

TEST(PlatformOptionsUsageTest, ListsEveryOption) {
    const std::string usage = UsageText();
    for (const char* option : {"--windir DIR", "--progdir DIR", "--machine host|sim",
                               "--scenario FILE", "--sim-speed N|max", "--demo", "--mute",
                               "--direct-io", "--help", "--version", "-AUTOCHECK"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace lg
