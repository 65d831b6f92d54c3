// What the user is told when the kernel refuses to open a device: the group to join only where
// joining it would let them in, otherwise who owns the device and what its mode is. First the
// rule over every kind of node, then the kernel's own refusals on a real pty, opened by a
// process that has given up being root.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "fake_profile.h"
#include "platform/host/devices/permission_note.h"
#include "platform/host/host_comm_driver.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using host::DeviceAccess;

constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kDialout = 20;
constexpr std::uint32_t kUucp = 10;
constexpr std::uint32_t kCharacterDevice = S_IFCHR;

class Accounts : public host::UserAccounts {
  public:
    bool processHasGroup(std::uint32_t group) const override { return inProcess.count(group); }
    bool listedInGroup(std::uint32_t group) const override { return listed.count(group); }
    std::string userName(std::uint32_t user) const override {
        return user == kRoot ? "root" : "user" + std::to_string(user);
    }
    std::string groupName(std::uint32_t group) const override {
        switch (group) {
            case kRoot:
                return "root";
            case kDialout:
                return "dialout";
            case kUucp:
                return "uucp";
            default:
                return std::to_string(group);
        }
    }
    std::set<std::uint32_t> inProcess;
    std::set<std::uint32_t> listed;
};

TEST(PermissionNote, JoiningAGroupIsAdvisedOnlyWhereItWouldLetTheUserIn) {
    struct Case {
        const char* what;
        std::uint32_t group;
        std::uint32_t permissions;
        DeviceAccess access;
        bool listed;     // the system lists the user in the device's group
        bool inProcess;  // the process has the device's group
        const char* said;
    };
    const Case cases[] = {
        {"the usual serial device", kDialout, 0660, DeviceAccess::Read, false, false,
         "/dev/ttyX is not readable: add the user to the dialout group"},
        {"another distribution's group", kUucp, 0660, DeviceAccess::Read, false, false,
         "/dev/ttyX is not readable: add the user to the uucp group"},
        {"read and write through the group", kDialout, 0660, DeviceAccess::ReadWrite, false, false,
         "/dev/ttyX may not be opened for writing: add the user to the dialout group"},
        {"joined since logging in", kDialout, 0660, DeviceAccess::Read, true, false,
         "/dev/ttyX is not readable: the user joined the dialout group after logging in; log "
         "in again"},
        {"root's own device", kRoot, 0600, DeviceAccess::Read, false, false,
         "/dev/ttyX is not readable: it belongs to root:root with mode crw------- (0600), which "
         "does not let its group read it"},
        {"the root group", kRoot, 0660, DeviceAccess::Read, false, false,
         "/dev/ttyX is not readable: it belongs to root:root with mode crw-rw---- (0660), and "
         "its group is root's"},
        {"a group without permission", kDialout, 0600, DeviceAccess::Read, false, false,
         "/dev/ttyX is not readable: it belongs to root:dialout with mode crw------- (0600), "
         "which does not let its group read it"},
        {"a group that may only read", kDialout, 0640, DeviceAccess::ReadWrite, false, false,
         "/dev/ttyX may not be opened for writing: it belongs to root:dialout with mode "
         "crw-r----- (0640), which does not let its group write it"},
        {"a group that may only write", kDialout, 0620, DeviceAccess::ReadWrite, false, false,
         "/dev/ttyX may not be opened for writing: it belongs to root:dialout with mode "
         "crw--w---- (0620), which does not let its group read and write it"},
        {"in the group, refused all the same", kDialout, 0660, DeviceAccess::Read, true, true,
         "/dev/ttyX is not readable: it belongs to root:dialout with mode crw-rw---- (0660); the "
         "user is in that group already, so something beyond these permissions (an access "
         "list or a security module) refuses it"},
    };
    for (const Case& c : cases) {
        Accounts accounts;
        if (c.listed) accounts.listed.insert(c.group);
        if (c.inProcess) accounts.inProcess.insert(c.group);
        host::NodeInfo node;
        node.characterDevice = true;
        node.mode = kCharacterDevice | c.permissions;
        node.owner = kRoot;
        node.group = c.group;
        EXPECT_EQ(host::PermissionNote("/dev/ttyX", node, c.access, accounts), c.said) << c.what;
    }
}

// The program as an ordinary user sees it: a child gives up being root and asks the comm
// driver about a pty whose owner and mode the test set, as the kernel refuses it then.
class RefusedByTheKernel : public ::testing::Test {
  protected:
    struct Outcome {
        std::string notes;
        int openResult = 0;
    };

    Outcome askAsNobody(std::uint32_t group, mode_t permissions) {
        Outcome outcome;
        if (::chown(pty.slaveName().c_str(), 0, group) != 0 ||
            ::chmod(pty.slaveName().c_str(), permissions) != 0) {
            ADD_FAILURE() << "cannot set up " << pty.slaveName();
            return outcome;
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return outcome;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            test::FakeProfile profile;
            profile.set("/windows/SYSTEM.INI", "Devices", "COM1", pty.slaveName());
            std::string notes;
            host::HostPortOptions options;
            options.lockDirectory = locks.path();
            options.notes = [&notes](const std::string& text) { notes += text + "\n"; };
            HostCommDriver driver(profile, "/windows/SYSTEM.INI", std::move(options));
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            driver.GetPortCondition(0);
            const std::int16_t opened = driver.OpenComm("COM1", 1, 1);
            if (opened >= 0) driver.CloseComm(opened);
            notes += "OpenComm " + std::to_string(opened) + "\n";
            const bool written = ::write(pipeFds[1], notes.data(), notes.size()) ==
                                 static_cast<ssize_t>(notes.size());
            ::_exit(written ? 0 : 3);
        }
        ::close(pipeFds[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            outcome.notes.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return outcome;
    }

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the device away";
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(::chmod(locks.path().c_str(), 01777), 0);
        group* dialout = ::getgrnam("dialout");
        if (!dialout) GTEST_SKIP() << "no dialout group on this machine";
        dialoutGroup = dialout->gr_gid;
    }

    test::PtyPair pty;
    test::TempDir locks;
    std::uint32_t dialoutGroup = 0;
};

TEST_F(RefusedByTheKernel, SaysWhatWouldHelp) {
    const std::string device = pty.slaveName();
    struct Case {
        const char* what;
        bool dialout;  // the device's group is dialout, else root
        mode_t permissions;
        std::string said;
    };
    const Case cases[] = {
        {"root's own", false, 0600,
         "lineglow: " + device +
             " is not readable: it belongs to root:root with mode crw------- (0600), which does "
             "not let its group read it\nOpenComm " +
             std::to_string(IE_OPEN) + "\n"},
        {"the dialout group's", true, 0660,
         "lineglow: " + device +
             " is not readable: add the user to the dialout group\n"
             "OpenComm " +
             std::to_string(IE_OPEN) + "\n"},
        {"readable by all, writable by dialout", true, 0664,
         "lineglow: " + device +
             " may not be opened for writing: add the user to the dialout group\nOpenComm " +
             std::to_string(IE_OPEN) + "\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = askAsNobody(c.dialout ? dialoutGroup : 0, c.permissions);
        EXPECT_EQ(outcome.notes, c.said) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(locks.path())) << "no lock is left behind";
}

}  // namespace
}  // namespace lg
