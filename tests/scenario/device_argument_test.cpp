// The lineglow command given a device path instead of a port number, on the Linux machine with
// a pty as the device. Every port of SYSTEM.INI is mapped away from the machine's own devices
// unless a case maps one to the pty; with -AUTOCHECK only a port that watches the pty is
// present, so the port in the caption shows which port watches it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

class DeviceArgument : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        std::filesystem::create_directories(dir_.file("win"));
        dir_.write("win/LINEGLOW.INI", test::MainSection());
        dir_.write("run.scn", "at 1000 end\n");
    }
    // SYSTEM.INI with the pty as the given port (none: every port elsewhere).
    void writeSystemIni(const std::string& portOfPty) {
        test::DevicesSection devices(dir_.file("absent"));
        if (!portOfPty.empty()) devices.map(portOfPty, pty_.slaveName());
        dir_.write("win/SYSTEM.INI", "[boot]\ncomm.drv=comm.drv\n\n" + devices.text());
    }
    test::ProgramResult run(std::vector<std::string> programArgs) {
        std::vector<std::string> args = {"--machine",          "host",           "--scenario",
                                         dir_.file("run.scn"), "--windir",       dir_.file("win"),
                                         "--progdir",          dir_.file("prog")};
        args.insert(args.end(), programArgs.begin(), programArgs.end());
        return RunLineglow(args);
    }

    test::PtyPair pty_;
    TempDir dir_;
};

TEST_F(DeviceArgument, WatchesThePortThatTheDeviceStandsFor) {
    struct Case {
        const char* name;
        std::string portOfPty;                   // in SYSTEM.INI
        std::vector<std::string> before, after;  // parameters around the device
        const char* caption;
    };
    const Case cases[] = {
        {"UnmappedAsCom1", "", {}, {"-AUTOCHECK"}, "Caption: COM 1 \n"},
        {"UnmappedSwitchFirst", "", {"-autocheck"}, {}, "Caption: COM 1 \n"},
        {"MappedAsItsPort", "COM3", {}, {"-AUTOCHECK"}, "Caption: COM 3 \n"},
        {"AsThePortGivenBesideIt", "COM3", {"2", "-AUTOCHECK"}, {}, "Caption: COM 2 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSystemIni(c.portOfPty);
        const std::string systemIni = dir_.read("win/SYSTEM.INI");
        std::vector<std::string> args = c.before;
        args.push_back(pty_.slaveName());
        args.insert(args.end(), c.after.begin(), c.after.end());
        auto result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.caption), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("MessageBox"), std::string::npos) << result.out;
        EXPECT_EQ(dir_.read("win/SYSTEM.INI"), systemIni);  // the mapping is for the run only
    }
}

TEST_F(DeviceArgument, NextRunWithoutTheDeviceUsesSystemIniAgain) {
    writeSystemIni("");
    auto first = run({pty_.slaveName(), "-AUTOCHECK"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(dir_.read("win/LINEGLOW.INI").find("Default Port=1"), std::string::npos);
    auto second = run({"-AUTOCHECK"});
    EXPECT_NE(second.out.find("No port available! Lineglow will not start."), std::string::npos)
        << second.out;
}

TEST_F(DeviceArgument, BadDevicesStopBeforeTheWindowOpens) {
    writeSystemIni("");
    dir_.write("notes.txt", "text\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {"Missing", {dir_.file("ttyUSB9")}, dir_.file("ttyUSB9") + ": no such device"},
        {"NotADevice",
         {dir_.file("notes.txt")},
         dir_.file("notes.txt") + " is not a serial or parallel device"},
        {"WrongKindOfPort",
         {"130", pty_.slaveName()},
         pty_.slaveName() + " is a serial device and cannot be watched as LPT2"},
        {"InvalidPortBesideIt",
         {pty_.slaveName(), "7"},
         "the port number beside " + pty_.slaveName() +
             " must be 1-4 (COM1-COM4) or 129-131 (LPT1-LPT3)"},
        {"OneOfSeveralMissing",
         {pty_.slaveName(), dir_.file("absent")},
         dir_.file("absent") + ": no such device"},
        {"APortNumberBesideSeveral",
         {"2", pty_.slaveName(), pty_.slaveName() + "x"},
         "a port number goes with one device only; several devices are each watched as the "
         "port they stand for"},
        {"TheSameDeviceTwice",
         {pty_.slaveName(), pty_.slaveName()},
         pty_.slaveName() + " is named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = run(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "lineglow: " + c.error + "\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(DeviceArgument, EmulatedPcHasNoHostDevices) {
    auto result = RunLineglow({"--scenario", dir_.file("run.scn"), "--windir", dir_.file("win"),
                               "--progdir", dir_.file("prog"), pty_.slaveName()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "lineglow: " + pty_.slaveName() +
                              " is a device of this computer; the emulated PC (--demo, "
                              "--scenario, --machine sim) has only its own ports\n");
}

}  // namespace
}  // namespace lg
