// A device path that comes to name another device while it is watched, on real ptys: the
// symbolic link a port is mapped to is pointed at another pty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "fake_profile.h"
#include "platform/host/host_comm_driver.h"
#include "support/child_process.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";
constexpr std::int16_t kCom1 = 0;

TEST(ReplacedDevice, LinkPointedAtAnotherPtyIsWatchedAsThatPty) {
    test::PtyPair first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    first.setLine(B4800, CS8);
    second.setLine(B19200, CS8);
    test::TempDir dir;
    const std::string link = dir.file("modem");
    ASSERT_EQ(::symlink(first.slaveName().c_str(), link.c_str()), 0);

    // A terminal program holds both ptys, so their settings are read through the watch.
    test::ChildProcess terminal = test::ChildProcess::living();
    test::TempDir locks;
    char pid[16];
    std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(terminal.pid()));
    locks.write(host::UucpLock::FileName(first.slaveName()), pid);
    locks.write(host::UucpLock::FileName(second.slaveName()), pid);

    test::FakeProfile profile;
    profile.set(kSystemIni, "Devices", "COM1", link);
    std::uint64_t now = 1000;
    std::vector<std::string> notes;
    host::HostPortOptions options;
    options.lockDirectory = locks.path();
    options.nowMs = [&] { return now; };
    options.notes = [&](const std::string& text) { notes.push_back(text); };
    HostCommDriver driver(profile, kSystemIni, std::move(options));

    DCB dcb;
    ASSERT_EQ(driver.GetCommState(kCom1, dcb), 0);
    EXPECT_EQ(dcb.BaudRate, CBR_4800);

    const std::string next = dir.file("modem.next");
    ASSERT_EQ(::symlink(second.slaveName().c_str(), next.c_str()), 0);
    ASSERT_EQ(::rename(next.c_str(), link.c_str()), 0);
    now += 1500;
    driver.poll();
    ASSERT_EQ(driver.GetCommState(kCom1, dcb), 0);
    EXPECT_EQ(dcb.BaudRate, CBR_19200);
    EXPECT_EQ(notes, (std::vector<std::string>{"lineglow: " + link +
                                               " now names another device; watching that one"}));
}

}  // namespace
}  // namespace lg
