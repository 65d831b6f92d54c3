// A USB adapter that is unplugged and plugged in again, and a modem hang-up that only looks
// like a lost device.
#include <cstdio>

#include "host_fixture.h"
#include "platform/uart_registers.h"
#include "support/child_process.h"

namespace lg {
namespace {

constexpr const char* kAdapter = "/dev/ttyFAKEUSB0";
constexpr std::uint16_t kMsr = 0x3F8 + uart::kMsr;
constexpr std::int16_t kCom1 = 0;

class DeviceLossTest : public test::HostFixture {
  protected:
    void SetUp() override {
        adapter = &attach("COM1", kAdapter);
        adapter->lines = host::kLineCts | host::kLineDsr | host::kLineDcd;
        locks.write(host::UucpLock::FileName(kAdapter), std::to_string(terminal.pid()) + "\n");
    }
    // One sampling tick of the monitor: the shadow and the register reads.
    std::uint8_t tick() {
        now += 55;
        driver().SetCommEventMask(kCom1, 0);
        driver().GetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY);
        driver().poll();
        return hardware().inp(kMsr) & 0xF0;
    }
    test::FakeDevice* adapter = nullptr;
    test::ChildProcess terminal = test::ChildProcess::living();
};

TEST_F(DeviceLossTest, UnpluggedAdapterGoesDarkAndIsPickedUpAgain) {
    EXPECT_EQ(tick(), 0xB0);
    io.unplug(kAdapter);
    EXPECT_EQ(tick(), 0x00);
    const std::uint8_t* record = driver().SetCommEventMask(kCom1, 0);
    ASSERT_NE(record, nullptr);  // the terminal program still holds its lock
    EXPECT_EQ(record[kCommRecordMsrOffset], 0x00);
    EXPECT_EQ(io.openDescriptors(), 0);  // the dead descriptor was let go

    const int opensWhileGone = io.opensOf(kAdapter);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(tick(), 0x00);  // just under a second
    EXPECT_LE(io.opensOf(kAdapter) - opensWhileGone, 1);
    for (int i = 0; i < 36; ++i) tick();  // two more seconds
    EXPECT_LE(io.opensOf(kAdapter) - opensWhileGone, 3);

    io.plugIn(kAdapter);
    for (int i = 0; i < 20 && tick() == 0; ++i) {
    }
    EXPECT_EQ(tick(), 0xB0);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: /dev/ttyFAKEUSB0 disappeared; waiting for it to return",
                         "lineglow: /dev/ttyFAKEUSB0 is back"}));
}

TEST_F(DeviceLossTest, HangUpReopensAtOnceWithoutTellingTheUser) {
    for (int i = 0; i < 30; ++i) tick();  // the watch is older than a second
    io.hangUp(kAdapter);
    tick();
    EXPECT_EQ(tick(), 0xB0);
    EXPECT_EQ(io.opensOf(kAdapter), 2);
    EXPECT_TRUE(notes.empty());
}

TEST_F(DeviceLossTest, OwnReadsOnAVanishedDeviceFailWithoutBlocking) {
    std::remove(locks.file(host::UucpLock::FileName(kAdapter)).c_str());
    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    io.unplug(kAdapter);
    std::uint8_t byte = 0;
    EXPECT_EQ(driver().ReadComm(kCom1, &byte, 1), -1);
    EXPECT_EQ(driver().WriteComm(kCom1, &byte, 1), -1);
    EXPECT_EQ(driver().CloseComm(kCom1), 0);
    EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
}  // namespace lg
