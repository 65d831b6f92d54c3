// DTR and RTS set at the user's command on the host machine: TIOCMBIS / TIOCMBIC through a
// descriptor opened for that moment (no lock file, after the watch), or through our own while we
// hold the port; and, when the kernel refuses, why, naming the device and the program that
// holds it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "host_fixture.h"
#include "platform/comm.h"
#include "platform/host/devices/device_holders.h"
#include "platform/host/tty/control_lines.h"
#include "platform/modem_pty/modem_line_io.h"
#include "platform/modem_pty/modem_pty.h"
#include "support/child_process.h"

namespace lg {
namespace {

using test::HostFixture;

constexpr const char* kModem = "/dev/ttyFAKE0";
constexpr std::int16_t kCom1 = 0;

class ControlLinesTest : public HostFixture {
  protected:
    void SetUp() override {
        modem = &attach("COM1", kModem);
        modem->lines = host::kLineCts | host::kLineDsr;
        modem->openRaisesLines = true;
    }
    test::FakeDevice* modem = nullptr;
};

// Each function changes its own line alone: no descriptor is opened for it, since every open
// raises DTR and RTS (a dropped DTR would come back with a dropped RTS).
TEST_F(ControlLinesTest, EachFunctionSetsItsLineAloneThroughTheWatch) {
    struct Case {
        std::int16_t function;
        int before;
        int after;
        const char* call;
    };
    const Case cases[] = {
        {SETDTR, 0, host::kLineDtr, "tiocmbis"},
        {CLRDTR, host::kLineDtr | host::kLineRts, host::kLineRts, "tiocmbic"},
        {SETRTS, host::kLineDtr, host::kLineDtr | host::kLineRts, "tiocmbis"},
        {CLRRTS, host::kLineRts, 0, "tiocmbic"},
        {CLRRTS, host::kLineRts | host::kLineDtr, host::kLineDtr, "tiocmbic"},
        {SETRTS, 0, host::kLineRts, "tiocmbis"},
    };
    ASSERT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);  // the watch is open
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        modem->lines = host::kLineCts | c.before;
        EXPECT_EQ(driver().EscapeCommFunction(kCom1, c.function), 0);
        EXPECT_EQ(*modem->lines, host::kLineCts | c.after);
        EXPECT_EQ(driver().ModemControlError(kCom1), "");
        EXPECT_EQ(io.callsOn(kModem).back(), c.call);
    }
    ASSERT_EQ(io.opensOf(kModem), 1) << "the watch alone";
    EXPECT_EQ(io.opens.front().flags, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    EXPECT_EQ(io.openDescriptors(), 1) << "only the watch stays open";
    EXPECT_TRUE(std::filesystem::is_empty(locks.path())) << "no lock file is taken";
}

TEST_F(ControlLinesTest, WorksWhileATerminalHoldsTheLockAndThroughOurOwnDescriptor) {
    test::ChildProcess terminal = test::ChildProcess::living();
    locks.write(host::UucpLock::FileName(kModem), std::to_string(terminal.pid()) + "\n");
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, SETDTR), 0);
    EXPECT_EQ(*modem->lines & host::kLineDtr, host::kLineDtr);

    std::filesystem::remove(locks.file(host::UucpLock::FileName(kModem)));
    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    const int opens = io.opensOf(kModem);
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, CLRDTR), 0);
    EXPECT_EQ(*modem->lines & host::kLineDtr, 0);
    EXPECT_EQ(io.opensOf(kModem), opens) << "our own descriptor, no other open";
    driver().CloseComm(kCom1);
}

TEST_F(ControlLinesTest, RefusalsSayWhyAndWhatToDo) {
    attach("LPT1", "/dev/parportFAKE0").parallel = true;
    struct Case {
        const char* what;
        std::int16_t id;
        int openError;
        bool controlLines;
        bool present;
        const char* says;
    };
    const Case cases[] = {
        {"not allowed", kCom1, -EACCES, true, true,
         "/dev/ttyFAKE0 may not be opened for writing: add the user to the dialout group"},
        {"no lines to set", kCom1, 0, false, true,
         "/dev/ttyFAKE0 has no modem lines that can be set (Inappropriate ioctl for device)"},
        {"unplugged", kCom1, 0, true, false,
         "/dev/ttyFAKE0 is not there; connect the device, or map COM1 to another one in "
         "/windows/SYSTEM.INI [Devices]"},
        {"parallel", 128, 0, true, true, "LPT1 is a parallel port and has no modem lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modem->controlLines = c.controlLines;
        modem->present = c.present;
        // The watch opens read-only; only writing is refused.
        if (c.openError != 0) driver().GetPortCondition(kCom1);
        modem->openError = c.openError;
        EXPECT_LT(driver().EscapeCommFunction(c.id, SETDTR), 0);
        EXPECT_EQ(driver().ModemControlError(c.id), c.says);
        modem->openError = 0;
        modem->present = true;
        modem->controlLines = true;
    }
    EXPECT_EQ(driver().EscapeCommFunction(kCom1, SETDTR), 0);
    EXPECT_EQ(driver().ModemControlError(kCom1), "") << "a success clears the last error";
}

TEST_F(ControlLinesTest, APortWithoutDeviceSaysWhereToMapIt) {
    host::Notes notes([](const std::string&) {});
    const host::Freshness fresh{};
    std::uint32_t watches = 0;
    const host::DeviceContext context{io,      notes, [] { return std::uint64_t{0}; },    fresh,
                                      watches, {},    host::UserAccounts::ofThisProcess()};
    host::WatchedDevice none("", true, context);
    host::ControlLineRequest request;
    request.lines = host::kLineRts;
    request.portName = "COM3";
    request.systemIniPath = test::kSystemIni;
    EXPECT_EQ(host::SetControlLines(io, none, request),
              "COM3 has no device; map COM3 to a serial port device in /windows/SYSTEM.INI "
              "[Devices]");
    EXPECT_TRUE(io.opens.empty());
}

// /proc as ProgramsHolding reads it: a process folder with its name and descriptor links.
class FakeProc {
  public:
    void process(int pid, const std::string& command, const std::string& device) {
        const std::string folder = dir.file(std::to_string(pid));
        std::filesystem::create_directories(folder + "/fd");
        std::ofstream(folder + "/comm") << command << "\n";
        std::filesystem::create_symlink("/dev/null", folder + "/fd/0");
        std::filesystem::create_symlink(device, folder + "/fd/3");
    }
    test::TempDir dir;
};

TEST_F(ControlLinesTest, AnExclusiveHolderIsNamed) {
    FakeProc proc;
    proc.process(4242, "picocom", kModem);
    proc.process(4300, "minicom", kModem);
    proc.process(4400, "bash", "/dev/pts/9");
    proc.process(static_cast<int>(::getpid()), "lineglow", kModem);

    host::WatchedDevice& device = driver().ports().device({host::PortKind::Serial, 1});
    ASSERT_GE(device.queryFd(), 0);
    modem->exclusive = true;
    host::ControlLineRequest request;
    request.lines = host::kLineDtr;
    request.on = true;
    request.portName = "COM1";
    request.procRoot = proc.dir.path();
    EXPECT_EQ(host::SetControlLines(io, device, request),
              "/dev/ttyFAKE0 is held by picocom (process 4242) and minicom (process 4300), "
              "which let no other program open it; set the line from there, or close it there "
              "and try again");

    request.procRoot = proc.dir.file("none");
    EXPECT_EQ(host::SetControlLines(io, device, request)
                  .rfind("/dev/ttyFAKE0 is held by another program, which", 0),
              0u)
        << "a holder this user cannot see";

    io.root = true;  // root's open passes the hold, and so does the change
    EXPECT_EQ(host::SetControlLines(io, device, request), "");
    EXPECT_TRUE(*modem->lines & host::kLineDtr);
    EXPECT_TRUE(modem->exclusive) << "the holder's flag stays";
}

// The modem of --modem-pty hears DTR as a modem on a cable would: it hangs up when it drops.
TEST(ModemPtyControlLines, DroppingDtrHangsUpAndRaisingItLetsTheModemDialAgain) {
    VirtualScheduler scheduler;
    std::string error;
    std::unique_ptr<ModemPty> pty = ModemPty::Open(scheduler, error);
    ASSERT_TRUE(pty) << error;
    ModemLineIo io(host::RealTtyIo::instance(), *pty);
    test::FakeProfile profile;
    host::HostPortOptions options;
    options.io = &io;
    test::TempDir locks;
    options.lockDirectory = locks.path();
    options.notes = [](const std::string&) {};
    options.devices.emplace_back(host::PortId{host::PortKind::Serial, 1}, pty->portPath());
    HostCommDriver driver(profile, test::kSystemIni, std::move(options));

    int terminal = ::open(pty->portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    auto pass = [&](std::uint64_t ms) {
        for (std::uint64_t t = 0; t <= ms; t += 5) {
            pty->poll();
            scheduler.advanceTo(scheduler.now() + 5);
            scheduler.runDue();
        }
        pty->poll();
    };
    auto received = [&] {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(terminal, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    };
    ASSERT_EQ(::write(terminal, "ATD1\r", 5), 5);
    pass(2600);
    received();
    ASSERT_TRUE(pty->modem().carrier());

    EXPECT_EQ(driver.EscapeCommFunction(kCom1, CLRDTR), 0) << driver.ModemControlError(kCom1);
    pass(20);
    EXPECT_FALSE(pty->modem().carrier());
    EXPECT_EQ(received(), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(pty->lines() & (host::kLineDtr | host::kLineRts), host::kLineRts);

    EXPECT_EQ(driver.EscapeCommFunction(kCom1, SETDTR), 0);
    ASSERT_EQ(::write(terminal, "ATD1\r", 5), 5);
    pass(2600);
    EXPECT_TRUE(pty->modem().carrier());
    ::close(terminal);
}

}  // namespace
}  // namespace lg
