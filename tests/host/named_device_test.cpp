// A device named on the command line: which port watches it, and the errors for paths that are
// no device. Ptys stand in for serial devices; a parallel port is a device node named parportN.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "fake_profile.h"
#include "platform/host/devices/named_device.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg::host {
namespace {

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";
constexpr PortId kCom1{PortKind::Serial, 1};
constexpr PortId kCom2{PortKind::Serial, 2};
constexpr PortId kCom3{PortKind::Serial, 3};
constexpr PortId kCom4{PortKind::Serial, 4};
constexpr PortId kLpt1{PortKind::Parallel, 1};
constexpr PortId kLpt2{PortKind::Parallel, 2};

TEST(NamedDevice, KindFromTheRealName) {
    const std::pair<const char*, PortKind> names[] = {
        {"/dev/parport0", PortKind::Parallel}, {"/dev/parport12", PortKind::Parallel},
        {"/dev/parport", PortKind::Serial},    {"/dev/parportx", PortKind::Serial},
        {"/dev/ttyUSB0", PortKind::Serial},    {"/dev/pts/3", PortKind::Serial},
        {"/dev/lp0", PortKind::Serial},
    };
    for (const auto& [name, kind] : names) EXPECT_EQ(KindOfDevice(name), kind) << name;
}

// A pty as the serial device, a link to it as a stable name would be, and a SYSTEM.INI that
// maps every port away from the machine's own devices unless a case maps one to the pty.
class NamedSerialDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        link_ = dir_.file("usb-Adapter_1234-if00-port0");
        ASSERT_EQ(::symlink(pty_.slaveName().c_str(), link_.c_str()), 0);
        for (int i = 0; i < kPortCount; ++i) mapTo(PortAtIndex(i), dir_.file("absent"));
    }
    void mapTo(PortId port, const std::string& device) {
        profile_.set(kSystemIni, "Devices", PortName(port), device);
    }
    NamedDeviceChoice choose(const std::string& path, std::optional<PortId> requested = {}) {
        return ChoosePortForDevice(path, DeviceMap(profile_, kSystemIni), requested);
    }

    test::PtyPair pty_;
    test::TempDir dir_;
    test::FakeProfile profile_;
    std::string link_;
};

TEST_F(NamedSerialDevice, UnmappedDeviceIsWatchedAsCom1) {
    NamedDeviceChoice result = choose(pty_.slaveName());
    ASSERT_TRUE(result.choice) << result.error;
    EXPECT_EQ(result.choice->port, kCom1);
    EXPECT_EQ(result.choice->path, pty_.slaveName());
    EXPECT_FALSE(result.choice->mapped);
}

TEST_F(NamedSerialDevice, MappedDeviceIsWatchedAsItsPort) {
    mapTo(kCom3, pty_.slaveName());
    NamedDeviceChoice result = choose(pty_.slaveName());
    ASSERT_TRUE(result.choice) << result.error;
    EXPECT_EQ(result.choice->port, kCom3);
    EXPECT_TRUE(result.choice->mapped);
}

TEST_F(NamedSerialDevice, LinkCountsAsTheDeviceItPointsTo) {
    mapTo(kCom2, pty_.slaveName());
    NamedDeviceChoice byLink = choose(link_);
    ASSERT_TRUE(byLink.choice) << byLink.error;
    EXPECT_EQ(byLink.choice->port, kCom2);
    EXPECT_TRUE(byLink.choice->mapped);

    // And the other way round: the map holds the link, the command line the device.
    mapTo(kCom2, dir_.file("absent"));
    mapTo(kCom4, link_);
    NamedDeviceChoice byDevice = choose(pty_.slaveName());
    ASSERT_TRUE(byDevice.choice) << byDevice.error;
    EXPECT_EQ(byDevice.choice->port, kCom4);
}

TEST_F(NamedSerialDevice, UnmappedLinkKeepsItsStableName) {
    NamedDeviceChoice result = choose(link_);
    ASSERT_TRUE(result.choice) << result.error;
    EXPECT_EQ(result.choice->port, kCom1);
    EXPECT_EQ(result.choice->path, link_);  // comes back under this name when replugged
}

TEST_F(NamedSerialDevice, RelativePathIsMadeAbsolute) {
    char* previous = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    NamedDeviceChoice result = choose("./usb-Adapter_1234-if00-port0");
    ASSERT_EQ(::chdir(previous), 0);
    std::free(previous);
    ASSERT_TRUE(result.choice) << result.error;
    EXPECT_EQ(result.choice->path, link_);
}

TEST_F(NamedSerialDevice, PortGivenBesideTheDeviceWins) {
    mapTo(kCom3, pty_.slaveName());
    NamedDeviceChoice result = choose(pty_.slaveName(), kCom2);
    ASSERT_TRUE(result.choice) << result.error;
    EXPECT_EQ(result.choice->port, kCom2);
    EXPECT_FALSE(result.choice->mapped);
}

TEST_F(NamedSerialDevice, PathsThatAreNoFittingDevice) {
    dir_.write("notes.txt", "not a device\n");
    struct Case {
        const char* name;
        std::string path;
        std::optional<PortId> requested;
        std::string error;
    };
    const Case cases[] = {
        {"Missing", dir_.file("ttyUSB9"), {}, dir_.file("ttyUSB9") + ": no such device"},
        {"RegularFile",
         dir_.file("notes.txt"),
         {},
         dir_.file("notes.txt") + " is not a serial or parallel device"},
        {"Folder", dir_.path(), {}, dir_.path() + " is not a serial or parallel device"},
        {"SerialAsLpt", pty_.slaveName(), kLpt2,
         pty_.slaveName() + " is a serial device and cannot be watched as LPT2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamedDeviceChoice result = choose(c.path, c.requested);
        EXPECT_FALSE(result.choice);
        EXPECT_EQ(result.error, c.error);
    }
}

// A device node named parportN, made with the numbers of /dev/null; skipped where device nodes
// cannot be made.
TEST(NamedDevice, ParallelPortIsWatchedAsAnLptPort) {
    test::TempDir dir;
    const std::string parport = dir.file("parport0");
    if (::mknod(parport.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    test::FakeProfile profile;
    DeviceMap unmapped(profile, kSystemIni);
    NamedDeviceChoice first = ChoosePortForDevice(parport, unmapped, std::nullopt);
    ASSERT_TRUE(first.choice) << first.error;
    EXPECT_EQ(first.choice->port, kLpt1);

    profile.set(kSystemIni, "Devices", "LPT2", parport);
    NamedDeviceChoice mapped = ChoosePortForDevice(parport, DeviceMap(profile, kSystemIni), {});
    ASSERT_TRUE(mapped.choice) << mapped.error;
    EXPECT_EQ(mapped.choice->port, kLpt2);
    EXPECT_TRUE(mapped.choice->mapped);

    NamedDeviceChoice asCom = ChoosePortForDevice(parport, unmapped, kCom1);
    EXPECT_FALSE(asCom.choice);
    EXPECT_EQ(asCom.error, parport + " is a parallel port and cannot be watched as COM1");
}

// A port on the network named on the command line.
class NamedNetworkPort : public ::testing::Test {
  protected:
    void mapTo(PortId port, const std::string& value) {
        profile_.set(kSystemIni, "Devices", PortName(port), value);
    }
    NamedDeviceChoice choose(const std::string& text, std::optional<PortId> requested = {}) {
        return ChoosePortForDevice(text, DeviceMap(profile_, kSystemIni), requested);
    }
    test::FakeProfile profile_;
};

TEST_F(NamedNetworkPort, IsWatchedAsThePortMappedToItElseAsCom1) {
    NamedDeviceChoice unmapped = choose("rfc2217://ser2net-box:7000");
    ASSERT_TRUE(unmapped.choice) << unmapped.error;
    EXPECT_EQ(unmapped.choice->port, kCom1);
    EXPECT_EQ(unmapped.choice->path, "rfc2217://ser2net-box:7000");
    EXPECT_FALSE(unmapped.choice->mapped);

    mapTo(kCom3, "RFC2217://Ser2net-Box:7000");
    NamedDeviceChoice mapped = choose("rfc2217://ser2net-box:7000");
    ASSERT_TRUE(mapped.choice);
    EXPECT_EQ(mapped.choice->port, kCom3);
    EXPECT_TRUE(mapped.choice->mapped);

    NamedDeviceChoice requested = choose("rfc2217://ser2net-box:7000", kCom2);
    ASSERT_TRUE(requested.choice);
    EXPECT_EQ(requested.choice->port, kCom2);
    EXPECT_FALSE(requested.choice->mapped);
}

TEST_F(NamedNetworkPort, RefusesBadAddressesAndParallelPorts) {
    EXPECT_NE(choose("rfc2217://ser2net-box").error.find("names no port"), std::string::npos);
    NamedDeviceChoice parallel = choose("rfc2217://box:7000", kLpt2);
    EXPECT_FALSE(parallel.choice);
    EXPECT_NE(parallel.error.find("cannot be watched as LPT2"), std::string::npos)
        << parallel.error;
}

}  // namespace
}  // namespace lg::host
