#include <gtest/gtest.h>

#include <string>

#include "platform/core/transcribed_sound.h"
#include "platform/core/transcript.h"
#include "platform/messages.h"
#include "platform/sim/bios_data_area.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system.h"
#include "platform/system.h"
#include "sim_test_support.h"
#include "support/fake_platform.h"

namespace lg {
namespace {

TEST(SimClock, TickCountWrapsPast32Bits) {
    VirtualScheduler scheduler;
    SimClock clock(scheduler, DateTime{2024, 1, 1, 1, 0, 0, 0, 0}, 0xFFFFFF00u);
    EXPECT_EQ(clock.GetTickCount(), 0xFFFFFF00u);
    scheduler.advanceTo(0xFF);
    EXPECT_EQ(clock.GetTickCount(), 0xFFFFFFFFu);
    scheduler.advanceTo(0x100 + 5000);
    EXPECT_EQ(clock.GetTickCount(), 5000u);
    const std::uint32_t before = 0xFFFFFFF0u;
    EXPECT_EQ(static_cast<std::int32_t>(clock.GetTickCount() - before), 5016)
        << "differences stay right across the wrap";
}

TEST(SimClock, DateAndTimeFollowTheScheduler) {
    struct Case {
        DateTime start;
        std::uint64_t elapsedMs;
        DateTime expected;
    };
    const Case cases[] = {
        {{2024, 2, 28, 0, 23, 59, 59, 0}, 2000, {2024, 2, 29, 4, 0, 0, 1, 0}},
        {{2023, 12, 31, 0, 23, 59, 59, 50}, 510, {2024, 1, 1, 1, 0, 0, 0, 1}},
        {{2000, 2, 28, 0, 12, 0, 0, 0}, 86'400'000, {2000, 2, 29, 2, 12, 0, 0, 0}},
        {{1999, 12, 31, 0, 23, 0, 0, 0}, 600'000 + 1234, {1999, 12, 31, 5, 23, 10, 1, 23}},
    };
    for (const Case& c : cases) {
        VirtualScheduler scheduler;
        SimClock clock(scheduler, c.start);
        scheduler.advanceTo(c.elapsedMs);
        EXPECT_EQ(clock.GetLocalDateTime(), c.expected)
            << c.start.year << "-" << c.start.month << "-" << c.start.day << " + " << c.elapsedMs;
    }
}

TEST(SimClock, SleepRunsTheEventsThatFallDue) {
    VirtualScheduler scheduler;
    SimClock clock(scheduler, DateTime{2024, 1, 1, 1, 0, 0, 0, 0});
    std::vector<std::uint64_t> ran;
    scheduler.at(50, [&] {
        ran.push_back(scheduler.now());
        scheduler.after(10, [&] { ran.push_back(scheduler.now()); });
    });
    scheduler.at(150, [&] { ran.push_back(scheduler.now()); });
    clock.Sleep(100);
    EXPECT_EQ(scheduler.now(), 100u);
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{50, 60}));
}

TEST(SimClock, WithoutAStartTheHostClockIsUsed) {
    VirtualScheduler scheduler;
    SimClock clock(scheduler);
    EXPECT_GE(clock.GetLocalDateTime().year, 2020);
}

TEST(SimSystem, VersionsModulesAndVersionResources) {
    MachineConfig config;
    config.windows = {3, 95};
    config.dos = {7, 10};
    SimSystem system(config, "/win", "/prog");
    EXPECT_EQ(system.GetVersion(), MakeVersion(3, 95, 7, 10));
    EXPECT_EQ(system.GetWindowsDirectory(), "/win");
    const std::string program = system.GetModuleFileName("lineglow.exe");
    EXPECT_EQ(program, "/prog/LINEGLOW.EXE");
    EXPECT_EQ(program.substr(0, program.size() - 13), "/prog") << "the program's directory";
    EXPECT_EQ(system.GetModuleFileName("USER.EXE"), "/win/SYSTEM/USER.EXE");
    EXPECT_EQ(system.GetModuleFileName("comm.drv"), "/win/SYSTEM/COMM.DRV");
    EXPECT_EQ(system.GetModuleFileName("gdi.exe"), "");

    const auto block = system.GetFileVersionInfo(system.GetModuleFileName("user.exe"));
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(VerQueryValue(*block, "\\VarFileInfo\\Translation"),
              (std::vector<std::uint8_t>{0x09, 0x04, 0xE4, 0x04}));
    const auto product = VerQueryValue(*block, "\\StringFileInfo\\040904e4\\ProductVersion");
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(std::string(product->begin(), product->end()), "3.95");
    const auto driver = system.GetFileVersionInfo("/win/SYSTEM/COMM.DRV");
    ASSERT_TRUE(driver.has_value());
    EXPECT_TRUE(VerQueryValue(*driver, "\\StringFileInfo\\040904E4\\FileVersion").has_value());
    EXPECT_FALSE(system.GetFileVersionInfo("/prog/LINEGLOW.EXE").has_value());
}

TEST(BiosDataArea, WordsFromTheMachineTable) {
    const BiosDataArea standard{MachineConfig{}};
    EXPECT_EQ(standard.word(0x00), 0x3F8);
    EXPECT_EQ(standard.word(0x02), 0x2F8);
    EXPECT_EQ(standard.word(0x04), 0);
    EXPECT_EQ(standard.word(0x06), 0);
    EXPECT_EQ(standard.word(0x08), 0x378);
    EXPECT_EQ(standard.word(0x0A), 0);
    EXPECT_EQ((standard.word(0x10) >> 9) & 7, 2) << "serial ports";
    EXPECT_EQ(standard.word(0x10) >> 14, 1) << "parallel ports";

    MachineConfig config;
    config.com[0].type = UartType::None;
    config.com[3] = {UartType::Uart8250, 0x2E8, 3};
    config.lpt[2] = {true, 0x3BC};
    const BiosDataArea custom{config};
    EXPECT_EQ(custom.word(0x00), 0);
    EXPECT_EQ(custom.word(0x06), 0x2E8);
    EXPECT_EQ(custom.word(0x0C), 0x3BC);
    EXPECT_EQ((custom.word(0x10) >> 9) & 7, 2);
    EXPECT_EQ(custom.word(0x10) >> 14, 2);
    EXPECT_EQ(custom.word(0x4000), 0) << "beyond the area";
}

TEST(SimMachineServices, HardwareSeesDevicesAndTheDosVersion) {
    VirtualScheduler scheduler;
    test::MemoryProfile profile;
    Transcript transcript;
    MachineConfig config;
    config.dos = {5, 0};
    SimMachine machine(config, scheduler, profile, transcript, "/w", "/p");
    Hardware& hw = machine.hardware();
    EXPECT_EQ(hw.GetDosVersion().major, 5);
    EXPECT_EQ(hw.GetDosVersion().minor, 0);
    EXPECT_EQ(hw.BiosDataWord(0x08), 0x378);
    EXPECT_EQ(hw.inp(0x3E9), 0xFF) << "COM3 is absent";
    hw.outp(0x378, 0x5A);
    EXPECT_EQ(hw.inp(0x378), 0x5A);
    EXPECT_EQ(hw.inp(0x379), 0xDF) << "an idle printer";
    machine.setLptRegister(1, LptRegister::Status, 0x00);
    EXPECT_EQ(hw.inp(0x379), 0x07) << "the unwired status bits read 1";
    machine.setLptRegister(1, LptRegister::Control, 0x15);
    EXPECT_EQ(hw.inp(0x37A), 0xD5);
}

TEST(SimMachineServices, SoundAndShellPrintTranscriptLines) {
    Transcript transcript;
    transcript.setEnabled(true);
    TranscribedSound sound(transcript);
    SimShell shell(transcript);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(sound.sndPlaySound("/no/such/ring.wav", 0));
    EXPECT_EQ(shell.WinExec("notepad /p/LINEGLOW.DCD", 1), 33);
    shell.WinHelp(1, "lineglow.hlp", HELP_CONTEXT, 6);
    shell.WinHelp(1, "lineglow.hlp", HELP_INDEX, 0);
    shell.WinHelp(1, "lineglow.hlp", HELP_QUIT, 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Printed as they come and not kept: a run of any length keeps no transcript in memory.
    EXPECT_TRUE(transcript.lines().empty());
    EXPECT_EQ(printed,
              "Sound: /no/such/ring.wav\nExec: notepad /p/LINEGLOW.DCD\n"
              "Help: lineglow.hlp 6\nHelp: lineglow.hlp INDEX\nHelp: lineglow.hlp QUIT\n");
}

TEST(SimMachineServices, DemoSoundsPlayThroughTheSoundDeviceAsWell) {
    Transcript transcript;
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    TranscribedSound sound(transcript);
    test::FakeSound speaker;
    sound.sndPlaySound("/sounds/ring.wav", SND_SYNC);
    EXPECT_TRUE(speaker.played.empty());
    sound.playThrough(&speaker);
    sound.sndPlaySound("/sounds/connect.wav", SND_SYNC);
    EXPECT_EQ(speaker.played, std::vector<std::string>{"/sounds/connect.wav"});
    EXPECT_EQ(transcript.lines().back(), "Sound: /sounds/connect.wav");
}

}  // namespace
}  // namespace lg
