// Port names, the SYSTEM.INI device map, lock file names and the kernel release.
#include <gtest/gtest.h>
#include <unistd.h>

#include "fake_profile.h"
#include "platform/host/devices/device_map.h"
#include "platform/host/devices/uucp_lock.h"
#include "platform/host/system/kernel_release.h"
#include "support/temp_dir.h"

namespace lg::host {
namespace {

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";

TEST(PortMap, NamesAndCommunicationsIds) {
    const std::pair<const char*, std::int16_t> names[] = {
        {"COM1", 0}, {"com4", 3}, {"Com2", 1}, {"LPT1", 128}, {"lpt3", 130},
    };
    for (const auto& [name, id] : names) {
        SCOPED_TRACE(name);
        auto port = ParsePortName(name);
        ASSERT_TRUE(port);
        EXPECT_EQ(CommIdOf(*port), id);
        EXPECT_EQ(PortFromCommId(id), port);
    }
    for (std::int16_t id : {-1, 4, 127, 131}) EXPECT_FALSE(PortFromCommId(id)) << id;
}

TEST(PortMap, DevicesFromSystemIniWithDefaults) {
    test::FakeProfile profile;
    profile.set(kSystemIni, "devices", "com2", "/dev/ttyUSB0");
    profile.set(kSystemIni, "Devices", "COM3", "ttyACM0");
    profile.set(kSystemIni, "Devices", "LPT2", "/dev/parport7");
    profile.set(kSystemIni, "386Enh", "COM4Base", "2E0");
    profile.set(kSystemIni, "386Enh", "COM3Base", "2G8");
    DeviceMap map(profile, kSystemIni);
    EXPECT_EQ(map.devicePath({PortKind::Serial, 1}), "/dev/ttyS0");
    EXPECT_EQ(map.devicePath({PortKind::Serial, 2}), "/dev/ttyUSB0");
    EXPECT_EQ(map.devicePath({PortKind::Serial, 3}), "/dev/ttyACM0");
    EXPECT_EQ(map.devicePath({PortKind::Serial, 4}), "/dev/ttyS3");
    EXPECT_EQ(map.devicePath({PortKind::Parallel, 1}), "/dev/parport0");
    EXPECT_EQ(map.devicePath({PortKind::Parallel, 2}), "/dev/parport7");
    EXPECT_EQ(map.devicePath({PortKind::Parallel, 3}), "/dev/parport2");
    EXPECT_EQ(map.standardBase({PortKind::Serial, 1}), 0x3F8);
    EXPECT_EQ(map.standardBase({PortKind::Serial, 3}), 0x3E8);  // "2G8" does not convert
    EXPECT_EQ(map.standardBase({PortKind::Serial, 4}), 0x2E0);
}

TEST(PortMap, EmptyValueMapsToNoDevice) {
    test::FakeProfile profile;
    profile.set(kSystemIni, "Devices", "COM1", "");
    profile.set(kSystemIni, "Devices", "LPT1", "");
    DeviceMap map(profile, kSystemIni);
    EXPECT_EQ(map.devicePath({PortKind::Serial, 1}), "");
    EXPECT_EQ(map.devicePath({PortKind::Parallel, 1}), "");
    EXPECT_EQ(map.devicePath({PortKind::Serial, 2}), "/dev/ttyS1");
}

TEST(PortMap, LockFileNames) {
    test::TempDir dir;
    ASSERT_EQ(::symlink("/dev/null", dir.file("modem").c_str()), 0);
    EXPECT_EQ(UucpLock::FileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(UucpLock::FileName("/dev/pts/3"), "LCK..pts_3");
    EXPECT_EQ(UucpLock::FileName(dir.file("modem")), "LCK..null");  // the device, not the link
}

TEST(PortMap, DosVersionFromTheKernelRelease) {
    const std::pair<const char*, std::pair<int, int>> releases[] = {
        {"6.1.0-18-amd64", {6, 1}},    {"5.15.90", {5, 15}},
        {"6.18.44-fc-v3296", {6, 18}}, {"4", {4, 0}},
        {"300.400", {255, 255}},       {"", {0, 0}},
    };
    for (const auto& [release, version] : releases) {
        DosVersion dos = ParseKernelRelease(release);
        EXPECT_EQ(dos.major, version.first) << release;
        EXPECT_EQ(dos.minor, version.second) << release;
    }
}

}  // namespace
}  // namespace lg::host
