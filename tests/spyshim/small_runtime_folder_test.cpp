// Spied programs that move more bytes than the runtime folder has room for (a 128 KiB tmpfs
// with 60 KiB used, as a small /run/user can be): they run to their end as they do without the
// spy, and their traffic still reaches Lineglow.
#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <fstream>

#include "spy_rig.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

using namespace std::chrono_literals;

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// This test process in a mount namespace of its own (and a user namespace where it is not
// root), with the runtime folder a small tmpfs.
class SmallRuntimeFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            GTEST_SKIP() << "no mount namespace can be made here";
        }
        if (uid != 0) {
            writeFile("/proc/self/setgroups", "deny");
            writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
            writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        }
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        runtime = test::PrivateFolder(dir);
        ASSERT_EQ(mount("lineglow-test", runtime.c_str(), "tmpfs", 0, "size=128k,mode=0700"), 0);
        mounted = true;
        ASSERT_TRUE(writeFile(runtime + "/filler", std::string(60 * 1024, 'f')));
        ASSERT_TRUE(pty.ok());
    }
    void TearDown() override {
        if (mounted) umount2(runtime.c_str(), MNT_DETACH);
    }

    test::TempDir dir;
    std::string runtime;
    bool mounted = false;
    test::PtyPair pty;
};

TEST_F(SmallRuntimeFolderTest, DdRunsToItsEndAndEveryByteIsSeen) {
    auto reader = test::ReaderFor(runtime, pty.slaveName());
    ASSERT_TRUE(reader);
    test::FarEnd far(pty.master(), false);
    test::Finished dd = test::RunThroughSpy(
        runtime, {"dd", "if=/dev/zero", "of=" + pty.slaveName(), "bs=64", "count=5000"});
    std::printf("spied dd exit status %d: %s", dd.status, dd.err.c_str());
    EXPECT_EQ(dd.status, 0) << dd.err;
    ASSERT_TRUE(test::WaitFor([&] { return far.sent().size() == 320000; }));
    EXPECT_TRUE(test::WaitFor([&] { return reader->taken(spyring::kWrite).size() == 320000; }));
    EXPECT_TRUE(reader->taken(spyring::kWrite) == std::string(320000, '\0'));
    EXPECT_EQ(reader->lost(), 0u);
}

bool installed(const std::string& program) {
    return system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(SmallRuntimeFolderTest, PicocomTakesAPasteOf81KilobytesAndEndsAsItWould) {
    if (!installed("picocom") || !installed("tmux")) GTEST_SKIP() << "picocom or tmux missing";
    auto reader = test::ReaderFor(runtime, pty.slaveName());
    ASSERT_TRUE(reader);
    test::FarEnd far(pty.master(), false);
    const std::string socket = "lineglow-test-paste-" + std::to_string(getpid());
    const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
    const std::string status = dir.file("status");
    const std::string command = "env XDG_RUNTIME_DIR=" + runtime + " " + SPY_LAUNCHER +
                                " picocom -q -b 115200 " + pty.slaveName() + "; echo $? > " +
                                status;
    ASSERT_EQ(system((tmux + "new-session -d -s t -x 80 -y 24 '" + command + "'").c_str()), 0);
    std::string paste;
    for (int line = 0; paste.size() < 81 * 1024; ++line)
        paste += "line " + std::to_string(line) + " of the text pasted into picocom\r";
    dir.write("paste", paste);
    std::this_thread::sleep_for(500ms);  // picocom has the port
    system((tmux + "load-buffer " + dir.file("paste")).c_str());
    system((tmux + "paste-buffer -t t").c_str());
    EXPECT_TRUE(test::WaitFor([&] { return far.sent().size() >= paste.size(); }, 20s))
        << far.sent().size() << " of " << paste.size();
    system((tmux + "send-keys -t t C-a C-x").c_str());
    EXPECT_TRUE(test::WaitFor([&] { return !dir.read("status").empty(); }));
    system((tmux + "kill-server 2>/dev/null").c_str());
    std::printf("spied picocom exit status %s", dir.read("status").c_str());
    EXPECT_EQ(dir.read("status"), "0\n");
    EXPECT_TRUE(far.sent() == paste);
    EXPECT_TRUE(test::WaitFor([&] { return reader->taken(spyring::kWrite) == paste; }))
        << reader->taken(spyring::kWrite).size() << " of " << paste.size() << " bytes seen";
}

}  // namespace
}  // namespace lg
