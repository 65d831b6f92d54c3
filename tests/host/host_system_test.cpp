// Module paths and version resources of the host machine.
#include <gtest/gtest.h>

#include "fake_profile.h"
#include "platform/host/system/host_clock.h"
#include "platform/host/system/host_system.h"

namespace lg {
namespace {

std::string stringAt(System& system, std::string_view module, std::string_view key) {
    auto block = system.GetFileVersionInfo(system.GetModuleFileName(module));
    if (!block) return "(no block)";
    auto translation = VerQueryValue(*block, "\\VarFileInfo\\Translation");
    if (!translation || *translation != std::vector<std::uint8_t>{0x09, 0x04, 0xE4, 0x04})
        return "(no translation)";
    auto value = VerQueryValue(*block, "\\StringFileInfo\\040904E4\\" + std::string(key));
    return value ? std::string(value->begin(), value->end()) : "(no value)";
}

TEST(HostSystem, ModulesAndTheirVersions) {
    test::FakeProfile profile;
    HostSystem system(profile, "/home/u/.config/lineglow", "/home/u/.local/share/lineglow");
    EXPECT_EQ(system.GetWindowsDirectory(), "/home/u/.config/lineglow");
    EXPECT_EQ(system.GetModuleFileName("LineGlow.EXE"),
              "/home/u/.local/share/lineglow/LINEGLOW.EXE");
    EXPECT_EQ(system.GetModuleFileName("nothing.dll"), "");
    EXPECT_EQ(system.GetModuleFileName(""), "");
    EXPECT_EQ(stringAt(system, "user.exe", "ProductVersion"), "3.10");
    EXPECT_EQ(stringAt(system, "COMM.DRV", "FileVersion"), "1.0");
    EXPECT_EQ(system.GetVersion() & 0xFFFF, 0x0A03u);  // Windows 3.10
}

TEST(HostSystem, CommDriverIsTheOneSystemIniNames) {
    test::FakeProfile profile;
    profile.set("/win/SYSTEM.INI", "boot", "comm.drv", "serialx.drv");
    HostSystem system(profile, "/win", "/prog");
    EXPECT_EQ(system.GetModuleFileName("serialx.drv"), "/win/SYSTEM/SERIALX.DRV");
    EXPECT_EQ(stringAt(system, "serialx.drv", "FileVersion"), "1.0");
    EXPECT_EQ(system.GetModuleFileName("comm.drv"), "");
}

TEST(HostClock, LocalDateAndTimeAreInRange) {
    HostClock clock;
    DateTime now = clock.GetLocalDateTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.dayOfWeek >= 0 && now.dayOfWeek <= 6);
    EXPECT_TRUE(now.hundredths >= 0 && now.hundredths <= 99);
    std::uint32_t before = clock.GetTickCount();
    clock.Sleep(20);
    EXPECT_GE(static_cast<std::int32_t>(clock.GetTickCount() - before), 20);
}

}  // namespace
}  // namespace lg
