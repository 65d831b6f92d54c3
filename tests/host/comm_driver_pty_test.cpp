// The comm driver on real pseudo-terminals: what a pty allows (open, read, write, termios,
// lock files, exclusive use).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "dcb_printer.h"
#include "fake_profile.h"
#include "platform/host/host_comm_driver.h"
#include "platform/messages.h"
#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::ChildProcess;
using test::FakeProfile;
using test::PtyPair;
using test::TempDir;

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";
constexpr std::int16_t kCom2 = 1;

std::string lockContentOf(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

// TIOCGEXCL on a descriptor of the device: 1 while it is held exclusively.
int exclusiveFlag(int fd) {
    int flag = -1;
    return ::ioctl(fd, TIOCGEXCL, &flag) == 0 ? flag : -errno;
}

// What a terminal program of an ordinary user gets from opening path: 0, or the errno. Root
// passes the exclusive flag by, so a child that is root gives up being root first.
int errnoOfOrdinaryOpen(const std::string& path) {
    if (::geteuid() == 0) ::chmod(path.c_str(), 0666);
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Refuses to open one device, as the kernel does for a user outside the dialout group.
class DenyingIo : public host::RealTtyIo {
  public:
    explicit DenyingIo(std::string path) : path_(std::move(path)) {}
    int open(const std::string& path, int flags) override {
        return path == path_ ? -EACCES : RealTtyIo::open(path, flags);
    }

  private:
    std::string path_;
};

class PtyDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        profile.set(kSystemIni, "Devices", "COM2", pty.slaveName());
        lockName = host::UucpLock::FileName(pty.slaveName());
    }

    std::unique_ptr<HostCommDriver> makeDriver(host::TtyIo* io = nullptr,
                                               std::string lockDirectory = {}) {
        host::HostPortOptions options;
        options.io = io;
        options.lockDirectory = lockDirectory.empty() ? locks.path() : lockDirectory;
        options.notes = [this](const std::string& text) { notes.push_back(text); };
        return std::make_unique<HostCommDriver>(profile, kSystemIni, std::move(options));
    }

    PtyPair pty;
    TempDir locks;
    FakeProfile profile;
    std::string lockName;
    std::vector<std::string> notes;
};

TEST_F(PtyDriverTest, OpenTakesTheLockAndASecondOpenerIsRefused) {
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("com2", 50, 50), kCom2);
    EXPECT_EQ(locks.read(lockName), lockContentOf(::getpid()));
    EXPECT_EQ(driver->OpenComm("COM2", 50, 50), IE_OPEN);

    EXPECT_EQ(driver->CloseComm(kCom2), 0);
    EXPECT_FALSE(locks.exists(lockName));
    EXPECT_EQ(driver->CloseComm(kCom2), IE_NOPEN);
    EXPECT_EQ(driver->OpenComm("COM2", 50, 50), kCom2);
}

TEST_F(PtyDriverTest, PortIsFreeForOtherProgramsOnceClosed) {
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 50, 50), kCom2);
    ASSERT_NE(driver->SetCommEventMask(kCom2, 0), nullptr);  // the watch stays open from here
    EXPECT_EQ(exclusiveFlag(pty.slave()), 1);
    EXPECT_EQ(errnoOfOrdinaryOpen(pty.slaveName()), EBUSY);

    ASSERT_EQ(driver->CloseComm(kCom2), 0);
    EXPECT_EQ(exclusiveFlag(pty.slave()), 0);
    EXPECT_EQ(errnoOfOrdinaryOpen(pty.slaveName()), 0);
}

// Root may open a port another program holds exclusively; closing it leaves that program's
// flag alone. An ordinary user is refused the port instead.
TEST_F(PtyDriverTest, ExclusiveFlagOfAnotherProgramOutlivesOurUse) {
    ASSERT_EQ(::ioctl(pty.slave(), TIOCEXCL), 0);
    auto driver = makeDriver();
    const std::int16_t opened = driver->OpenComm("COM2", 50, 50);
    EXPECT_EQ(opened, ::geteuid() == 0 ? kCom2 : IE_OPEN);
    if (opened == kCom2) driver->CloseComm(kCom2);
    driver.reset();
    EXPECT_EQ(exclusiveFlag(pty.slave()), 1);
    EXPECT_EQ(errnoOfOrdinaryOpen(pty.slaveName()), EBUSY);
}

TEST_F(PtyDriverTest, DriverGivesUpItsLocksWhenItEnds) {
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    driver.reset();
    EXPECT_FALSE(locks.exists(lockName));
}

std::string commandOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    std::getline(file, command);
    return command;
}

// A lock held by another program, or one that names no process, keeps the port from us; the user
// is told once who holds it (or that its lock file names nobody), at the first refused open.
TEST_F(PtyDriverTest, ExistingLockFiles) {
    ChildProcess terminal = ChildProcess::living();
    const std::string port = "COM2: " + pty.slaveName();
    const std::string lockFile = locks.file(lockName);
    const std::string inUse = port + " is in use by " + commandOf(terminal.pid()) + " (process " +
                              std::to_string(terminal.pid()) + "), whose lock file is " + lockFile +
                              "; Lineglow watches its lines and leaves it to that program";
    const std::string namesNobody = port + " counts as in use: its lock file " + lockFile +
                                    " names no process; remove that file if no program uses the "
                                    "port";
    struct Case {
        const char* what;
        std::string content;
        std::int16_t result;
        bool lockBecomesOurs;
        std::string said;
    };
    const Case cases[] = {
        {"live terminal program", lockContentOf(terminal.pid()), IE_OPEN, false, inUse},
        {"dead program", lockContentOf(ChildProcess::ended()), kCom2, true, ""},
        {"pid without padding", std::to_string(terminal.pid()) + "\n", IE_OPEN, false, inUse},
        {"no pid at all", "garbage\n", IE_OPEN, false, namesNobody},
        {"a binary pid", std::string("\x39\x30\x00\x00", 4), IE_OPEN, false, namesNobody},
        {"empty", "", IE_OPEN, false, namesNobody},
        {"our own leftover", lockContentOf(::getpid()), kCom2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        locks.write(lockName, c.content);
        auto driver = makeDriver();
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::int16_t result = driver->OpenComm("COM2", 1, 1);
            EXPECT_EQ(result, c.result);
            if (result >= 0) driver->CloseComm(result);
            if (c.lockBecomesOurs) locks.write(lockName, c.content);
        }
        if (!c.lockBecomesOurs) {
            EXPECT_EQ(locks.read(lockName), c.content);
        }
        EXPECT_EQ(notes, c.said.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{"lineglow: " + c.said});
    }
}

// A lock file that cannot be read holds the port as well, and says so.
TEST_F(PtyDriverTest, UnreadableLockFileIsNamed) {
    std::filesystem::create_directory(locks.file(lockName));
    auto driver = makeDriver();
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), IE_OPEN);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: COM2: " + pty.slaveName() +
                         " counts as in use: its lock file " + locks.file(lockName) +
                         " cannot be read (it is not a regular file); remove that file if no "
                         "program uses the port"}));
}

// A FIFO at the lock's name (the lock folder is often writable by everyone) must not stall the
// open; it is taken as a lock of another program and left alone.
TEST_F(PtyDriverTest, FifoAsTheLockFileHoldsThePortWithoutWaiting) {
    ::alarm(30);
    ASSERT_EQ(::mkfifo(locks.file(lockName).c_str(), 0600), 0);
    auto driver = makeDriver();
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), IE_OPEN);
    ::alarm(0);
    struct stat st;
    ASSERT_EQ(::stat(locks.file(lockName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PtyDriverTest, LockDirectoryThatCannotBeWrittenDoesNotStopTheOpen) {
    auto driver = makeDriver(nullptr, locks.file("missing"));
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    EXPECT_EQ(driver->CloseComm(kCom2), 0);
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(locks.file("missing")), std::string::npos);
}

TEST_F(PtyDriverTest, ReadsAndWritesWithoutWaiting) {
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 50, 50), kCom2);
    std::uint8_t buffer[16];
    EXPECT_EQ(driver->ReadComm(kCom2, buffer, sizeof buffer), 0);

    pty.send("ATZ\r");
    std::int16_t n = 0;
    for (int tries = 0; tries < 100 && n == 0; ++tries) {
        n = driver->ReadComm(kCom2, buffer, sizeof buffer);
        if (n == 0) ::usleep(1000);
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(buffer, buffer + 4), "ATZ\r");

    const std::string reply = "OK\r\n";
    EXPECT_EQ(driver->WriteComm(kCom2, reinterpret_cast<const std::uint8_t*>(reply.data()), 4), 4);
    EXPECT_EQ(pty.receive(), reply);

    EXPECT_EQ(driver->ReadComm(0, buffer, 1), IE_NOPEN);
}

// A pty keeps the rate and the stop bits a program sets (it forces 8 bits without parity; the
// framing cases are in line_settings_test.cpp).
TEST_F(PtyDriverTest, RateOfThePortAsTheDriverReportsIt) {
    struct Case {
        speed_t speed;
        std::uint32_t baudField;
    };
    const Case cases[] = {
        {B110, CBR_110},     {B300, CBR_300},     {B9600, CBR_9600}, {B19200, CBR_19200},
        {B38400, CBR_38400}, {B57600, CBR_56000}, {B1800, 1800},     {B50, 50},
        {B115200, 115200},   {B230400, 230400},   {B921600, 921600}, {B3000000, 3000000},
    };
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudField);
        pty.setLine(c.speed, CS8 | CSTOPB);
        DCB dcb;
        ASSERT_EQ(driver->GetCommState(kCom2, dcb), 0);
        EXPECT_EQ(dcb, (DCB{kCom2, c.baudField, 8, NOPARITY, TWOSTOPBITS}));
    }
}

TEST_F(PtyDriverTest, StateByIdIsWhatEveryProgramOnTheDeviceSees) {
    pty.setLine(B4800, CS8);
    auto driver = makeDriver();
    DCB dcb;
    EXPECT_EQ(driver->GetCommState(kCom2, dcb), 0);
    EXPECT_EQ(dcb, (DCB{kCom2, CBR_4800, 8, NOPARITY, ONESTOPBIT}));
    // Another program (stty, a terminal program) changes the line: the next read follows.
    pty.setLine(B921600, CS8 | CSTOPB);
    EXPECT_EQ(driver->GetCommState(kCom2, dcb), 0);
    EXPECT_EQ(dcb, (DCB{kCom2, 921600, 8, NOPARITY, TWOSTOPBITS}));
    // The driver's event record still exists only while some program holds the port.
    EXPECT_EQ(driver->SetCommEventMask(kCom2, 0), nullptr);
    ChildProcess terminal = ChildProcess::living();
    locks.write(lockName, lockContentOf(terminal.pid()));
    EXPECT_NE(driver->SetCommEventMask(kCom2, 0), nullptr);
    EXPECT_EQ(locks.read(lockName), lockContentOf(terminal.pid()));
}

TEST_F(PtyDriverTest, StateOfADeviceThatIsNotThereLeavesTheDcbAlone) {
    profile.set(kSystemIni, "Devices", "COM3", locks.file("ttyGONE"));
    auto driver = makeDriver();
    const DCB untouched{9, 1234, 1, 2, 3};
    DCB dcb = untouched;
    EXPECT_LT(driver->GetCommState(2, dcb), 0);
    EXPECT_EQ(dcb, untouched);
}

TEST_F(PtyDriverTest, PortsThatAreNotThere) {
    profile.set(kSystemIni, "Devices", "COM3", locks.file("ttyGONE"));
    locks.write("plain-file", "not a tty");
    profile.set(kSystemIni, "Devices", "COM4", locks.file("plain-file"));
    auto driver = makeDriver();
    EXPECT_EQ(driver->OpenComm("COM3", 1, 1), IE_HARDWARE);
    EXPECT_EQ(driver->OpenComm("COM4", 1, 1), IE_HARDWARE);
    for (const char* name : {"COM5", "COM0", "LPT4", "COM", "COM1:", "PRN", "", "COM22"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(driver->OpenComm(name, 1, 1), IE_BADID);
    }
    EXPECT_FALSE(locks.exists(host::UucpLock::FileName(locks.file("ttyGONE"))));
    EXPECT_FALSE(locks.exists(host::UucpLock::FileName(locks.file("plain-file"))));
}

TEST_F(PtyDriverTest, PermissionDeniedIsExplainedOnceNamingTheDevice) {
    DenyingIo io(pty.slaveName());
    auto driver = makeDriver(&io);
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), IE_OPEN);
    EXPECT_EQ(driver->OpenComm("COM2", 1, 1), IE_OPEN);
    EXPECT_EQ(driver->GetCommEventMask(kCom2, EV_RXCHAR), 0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("lineglow: " + pty.slaveName() + " is not readable: ", 0), 0u)
        << notes[0];
    EXPECT_FALSE(locks.exists(lockName));
}

// A pty keeps no TIOCGICOUNT counts: the driver counts what our own program moves.
TEST_F(PtyDriverTest, TrafficEventsFromOurOwnReadsAndWrites) {
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    const std::uint16_t both = EV_RXCHAR | EV_TXEMPTY;
    EXPECT_EQ(driver->GetCommEventMask(kCom2, both), 0);

    const std::uint8_t byte = 'A';
    ASSERT_EQ(driver->WriteComm(kCom2, &byte, 1), 1);
    EXPECT_EQ(driver->GetCommEventMask(kCom2, both), EV_TXEMPTY);
    EXPECT_EQ(driver->GetCommEventMask(kCom2, both), 0);

    pty.send("x");
    std::uint8_t buffer[4];
    for (int tries = 0; tries < 100 && driver->ReadComm(kCom2, buffer, 4) == 0; ++tries)
        ::usleep(1000);
    EXPECT_EQ(driver->GetCommEventMask(kCom2, both), EV_RXCHAR);
}

TEST_F(PtyDriverTest, NotificationsArePostedByPoll) {
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;
    auto driver = makeDriver();
    ASSERT_EQ(driver->OpenComm("COM2", 1, 1), kCom2);
    EXPECT_FALSE(driver->EnableCommNotification(kCom2, 7, 1, 1));  // nowhere to post yet

    driver->setNotificationPoster([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        posted.push_back({w, m, wp, lp});
        return true;
    });
    ASSERT_TRUE(driver->EnableCommNotification(kCom2, 7, 1, 1));
    driver->poll();
    const std::uint8_t byte = 'A';
    ASSERT_EQ(driver->WriteComm(kCom2, &byte, 1), 1);
    driver->poll();
    driver->poll();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, 7u);
    EXPECT_EQ(posted[0].message, WM_COMMNOTIFY);
    EXPECT_EQ(posted[0].wParam, kCom2);
    EXPECT_EQ(posted[0].lParam, CN_TRANSMIT);

    EXPECT_TRUE(driver->EnableCommNotification(kCom2, 0, 1, 1));
    ASSERT_EQ(driver->WriteComm(kCom2, &byte, 1), 1);
    driver->poll();
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
}  // namespace lg
