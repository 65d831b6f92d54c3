// A device that answers but cannot tell its modem lines (TIOCMGET fails: a pty, an adapter
// without line state): the port's condition says so while it lasts, the user is told once
// why, the lines read as off (nothing rings, no carrier), and traffic is still seen.
#include <cerrno>

#include "host_fixture.h"
#include "platform/uart_registers.h"

namespace lg {
namespace {

constexpr std::int16_t kCom1 = 0;
constexpr const char* kDevice = "/dev/ttyFAKE0";
constexpr std::uint16_t kMsr = 0x3F8 + uart::kMsr;

class LinesUnknownTest : public test::HostFixture {
  protected:
    void SetUp() override {
        device = &attach("COM1", kDevice);
        device->lines.reset();  // TIOCMGET: ENOTTY
        sysfs("ttyFAKE0", "4\n", "0x000003F8\n", "4\n");
    }
    test::FakeDevice* device = nullptr;
};

TEST_F(LinesUnknownTest, TheConditionFollowsWhatTheDeviceCanTell) {
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);  // not asked yet
    EXPECT_EQ(hardware().inp(kMsr) & 0xF0, 0);                       // no line reads as on
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::LinesUnknown);
    hardware().inp(kMsr);
    hardware().inp(kMsr);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "lineglow: /dev/ttyFAKE0 cannot tell its modem lines (Inappropriate ioctl for "
              "device); their lamps show no light, and no ring or call is seen on it");

    device->lines = host::kLineDcd | host::kLineCts;
    EXPECT_EQ(hardware().inp(kMsr) & 0x90, 0x90);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(LinesUnknownTest, TheDriversCopyOfTheLinesIsEmptyAndTrafficStillShows) {
    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    const std::uint8_t* record = driver().SetCommEventMask(kCom1, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[kCommRecordMsrOffset], 0);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::LinesUnknown);

    device->count.reset();  // no kernel counts either: our own bytes show
    driver().GetCommEventMask(kCom1, EV_TXEMPTY);
    const std::uint8_t bytes[] = {'A', 'T', '\r'};
    EXPECT_EQ(driver().WriteComm(kCom1, bytes, 3), 3);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, EV_TXEMPTY), EV_TXEMPTY);
}

TEST_F(LinesUnknownTest, ADeviceThatIsGoneIsGoneNotUnknown) {
    hardware().inp(kMsr);
    io.unplug(kDevice);
    hardware().inp(kMsr);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Gone);
}

}  // namespace
}  // namespace lg
