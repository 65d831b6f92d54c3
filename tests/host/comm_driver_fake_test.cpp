// The comm driver over the fake kernel: modem lines, kernel traffic counts, the watch
// descriptor, base and IRQ, kernel errors on open.
#include <fcntl.h>

#include <cerrno>

#include "host_fixture.h"
#include "platform/messages.h"
#include "support/child_process.h"

namespace lg {
namespace {

using test::HostFixture;

constexpr const char* kModem = "/dev/ttyFAKE0";
constexpr std::int16_t kCom1 = 0;

class CommDriverTest : public HostFixture {
  protected:
    void SetUp() override { modem = &attach("COM1", kModem); }
    void holdByTerminal() {
        locks.write(host::UucpLock::FileName(kModem), std::to_string(terminal.pid()) + "\n");
    }
    test::FakeDevice* modem = nullptr;
    test::ChildProcess terminal = test::ChildProcess::living();
};

TEST_F(CommDriverTest, RecordHoldsTheModemStatusWhileAProgramHoldsThePort) {
    modem->lines = host::kLineCts | host::kLineDsr | host::kLineDcd | host::kLineDtr;
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);

    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    const std::uint8_t* record = driver().SetCommEventMask(kCom1, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[kCommRecordMsrOffset], 0xB0);

    modem->lines = host::kLineRi;
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), record);
    EXPECT_EQ(record[kCommRecordMsrOffset], 0x40);

    driver().CloseComm(kCom1);
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);
    holdByTerminal();
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), record);
}

TEST_F(CommDriverTest, KernelCountsShowTheTrafficOfEveryProgram) {
    modem->count = host::TrafficCount{100, 50};
    const std::uint16_t both = EV_RXCHAR | EV_TXEMPTY;
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), 0);

    modem->count->rx += 3;
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), EV_RXCHAR);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), 0);

    modem->count->rx += 1;
    modem->count->tx += 1;
    EXPECT_EQ(driver().GetCommEventMask(kCom1, EV_RXCHAR), EV_RXCHAR);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), EV_TXEMPTY);  // kept until asked for
}

TEST_F(CommDriverTest, OneWatchDescriptorThatChangesNothing) {
    holdByTerminal();
    modem->count = host::TrafficCount{};
    for (int tick = 0; tick < 50; ++tick) {
        now += 55;
        driver().EnableCommNotification(kCom1, 3, 1, 1);
        driver().SetCommEventMask(kCom1, 0);
        driver().GetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY);
        DCB dcb;
        driver().GetCommState(kCom1, dcb);
        hardware().inp(0x3FE);
        hardware().inp(0x3FC);
        driver().poll();
    }
    ASSERT_EQ(io.opensOf(kModem), 1);
    EXPECT_EQ(io.opens[0].flags, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    for (const std::string& call : io.callsOn(kModem)) {
        EXPECT_TRUE(call == "tiocmget" || call == "tiocgicount" || call == "tcgetattr" ||
                    call == "tiocgserial")
            << call;
    }
    EXPECT_EQ(locks.read(host::UucpLock::FileName(kModem)), std::to_string(terminal.pid()) + "\n");
}

// The watch is opened first and asked whether the device is a port; only then the port is
// opened for writing, and made exclusive.
TEST_F(CommDriverTest, OwnerDescriptorIsExclusive) {
    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    ASSERT_EQ(io.opens.size(), 2u);
    EXPECT_EQ(io.opens[0].flags, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    EXPECT_EQ(io.opens[1].flags, O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_EQ(io.callsOn(kModem),
              (std::vector<std::string>{"tcgetattr", "tcgetattr", "tiocgexcl", "tiocexcl"}));
    EXPECT_TRUE(modem->exclusive);
}

// Testing a port (the check at start, -AUTOCHECK, the summary) leaves it as it found it: a port
// that nobody watched has no descriptor of ours left and is not looked at again; a watched one
// keeps its watch.
TEST_F(CommDriverTest, TestingAPortLeavesItsWatchAsItWas) {
    const std::string other = "/dev/ttyFAKE1";
    attach("COM2", other);
    ASSERT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);  // COM1 is watched
    for (const char* name : {"COM1", "COM2"}) {
        SCOPED_TRACE(name);
        const std::int16_t id = driver().OpenComm(name, 1, 1);
        ASSERT_GE(id, 0);
        driver().CloseComm(id);
    }
    for (int i = 0; i < 60; ++i) {
        now += 50;
        driver().poll();
    }
    EXPECT_EQ(io.opensOf(other), 2) << "looked at read-only, then opened for the test";
    EXPECT_EQ(io.opensOf(kModem), 2) << "the watch, then the test";
    EXPECT_EQ(io.openDescriptors(), 1) << "COM1's watch";
}

// The flag stays with the tty while any descriptor is open on it (the watch is), so the driver
// clears what it set, and only that.
TEST_F(CommDriverTest, ExclusiveFlagAfterClose) {
    struct Case {
        const char* what;
        bool exclusiveBefore;
        bool hangUpWhileOpen;
        bool exclusiveAfter;
    };
    const Case cases[] = {
        {"set by us", false, false, false},
        {"set by us, owner descriptor hung up since", false, true, false},
        {"set before by another program", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modem->exclusive = c.exclusiveBefore;
        host::HostPortOptions options;
        options.io = &io;
        options.lockDirectory = locks.path();
        options.nowMs = [this] { return now; };
        options.notes = [this](const std::string& text) { notes.push_back(text); };
        HostCommDriver fresh(profile, test::kSystemIni, std::move(options));
        ASSERT_EQ(fresh.OpenComm("COM1", 1, 1), kCom1);
        ASSERT_NE(fresh.SetCommEventMask(kCom1, 0), nullptr);  // the watch is open
        if (c.hangUpWhileOpen) {
            now += 2000;  // the watch may be opened again at once
            io.hangUp(kModem);
            std::uint8_t byte = 0;
            EXPECT_EQ(fresh.ReadComm(kCom1, &byte, 1), -1);
            EXPECT_NE(fresh.SetCommEventMask(kCom1, 0), nullptr);
        }
        EXPECT_EQ(fresh.CloseComm(kCom1), 0);
        EXPECT_EQ(modem->exclusive, c.exclusiveAfter);
    }
}

TEST_F(CommDriverTest, OpenResultsForKernelAnswers) {
    struct Case {
        const char* what;
        int openError;
        bool tty;
        std::int16_t result;
    };
    const Case cases[] = {
        {"free tty", 0, true, kCom1},
        {"held exclusively by another program", -EBUSY, true, IE_OPEN},
        {"no such device", -ENOENT, true, IE_HARDWARE},
        {"driver without hardware", -EIO, true, IE_HARDWARE},
        {"device gone", -ENODEV, true, IE_HARDWARE},
        {"not a tty", 0, false, IE_HARDWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modem->openError = c.openError;
        modem->tty = c.tty;
        host::HostPortOptions options;
        options.io = &io;
        options.lockDirectory = locks.path();
        HostCommDriver fresh(profile, test::kSystemIni, std::move(options));
        EXPECT_EQ(fresh.OpenComm("COM1", 1, 1), c.result);
        EXPECT_EQ(locks.exists(host::UucpLock::FileName(kModem)), c.result == kCom1);
    }
    EXPECT_EQ(io.openDescriptors(), 0);
}

TEST_F(CommDriverTest, BaseAndIrqAsTheKernelKnowsThem) {
    sysfs("ttyFAKE0", "4\n", "0x000002F8\n", "3\n");
    test::FakeDevice& usb = attach("COM2", "/dev/ttyFAKEUSB0");
    usb.serial = host::SerialInfo{0, 0x3E8, 5};
    attach("COM3", "/dev/ttyFAKEPTS");
    attach("LPT1", "/dev/parportFAKE0").parallel = true;
    io.files["/proc/sys/dev/parport/parportFAKE0/base-addr"] = "888\t1912\n";
    io.files["/proc/sys/dev/parport/parportFAKE0/irq"] = "7\n";
    attach("LPT2", "/dev/parportFAKE1").parallel = true;
    io.files["/proc/sys/dev/parport/parportFAKE1/base-addr"] = "632\t1656\n";
    io.files["/proc/sys/dev/parport/parportFAKE1/irq"] = "-1\n";

    EXPECT_EQ(driver().EscapeCommFunction(0, GETBASEIRQ), 0x000302F8);
    EXPECT_EQ(driver().EscapeCommFunction(1, GETBASEIRQ), 0x000503E8);
    EXPECT_LT(driver().EscapeCommFunction(2, GETBASEIRQ), 0);  // pty: no serial info
    EXPECT_LT(driver().EscapeCommFunction(3, GETBASEIRQ), 0);  // no device at all
    EXPECT_EQ(driver().EscapeCommFunction(128, GETBASEIRQ), 0x00070378);
    EXPECT_LT(driver().EscapeCommFunction(129, GETBASEIRQ), 0);  // no interrupt line
    EXPECT_EQ(io.opensOf(kModem), 0);  // sysfs answered without opening the port
}

TEST_F(CommDriverTest, NotificationsSeeOtherProgramsTraffic) {
    modem->count = host::TrafficCount{};
    std::vector<LPARAM> posted;
    driver().setNotificationPoster([&](HWND, UINT, WPARAM, LPARAM bits) {
        posted.push_back(bits);
        return true;
    });
    ASSERT_TRUE(driver().EnableCommNotification(kCom1, 9, 1, -1));
    driver().poll();
    modem->count->rx += 10;
    modem->count->tx += 10;
    driver().poll();
    modem->count->tx += 10;
    driver().poll();
    EXPECT_EQ(posted, (std::vector<LPARAM>{CN_RECEIVE}));

    io.unplug(kModem);
    EXPECT_FALSE(driver().EnableCommNotification(3, 9, 1, 1));  // COM4: nothing there
}

}  // namespace
}  // namespace lg
