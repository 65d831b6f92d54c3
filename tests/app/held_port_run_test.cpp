// The whole program on the Linux host machine, with its port's lock file made by another
// program before it starts: a live lock, one that names no process, and one in binary. The
// user is told once who holds the port (or that the lock names nobody), the lock file is left
// alone, and the caption never shows line settings that were not read from the port.
#include <gtest/gtest.h>

#include "host_rig.h"
#include "platform/host/devices/uucp_lock.h"
#include "support/child_process.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

TEST(HeldPort, TheHolderIsSaidOnceAndTheCaptionShowsWhatWasRead) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::ChildProcess terminal = test::ChildProcess::living();
    struct Case {
        const char* what;
        std::string content;
        std::string said;  // after "lineglow: COM1: <device> "
    };
    const Case cases[] = {
        {"live", std::to_string(terminal.pid()) + "\n",
         "is in use by picocom (process " + std::to_string(terminal.pid()) +
             "), whose lock file is "},
        {"garbage", "hello\n", "counts as in use: its lock file "},
        {"binary", std::string("\x10\x27\x00\x00", 4), "counts as in use: its lock file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::HostRig rig;
        rig.sysfs.deviceNode("ttyS0", pty.slaveName());
        rig.sysfs.process(terminal.pid(), "picocom", 3, "/dev/ttyS0");
        rig.windir.write("LINEGLOW.INI",
                         test::MainSection(1) +
                             test::PortSection("COM1", "Status in Title=1\nTimer Interval=18\n"));
        const std::string lockName = host::UucpLock::FileName(pty.slaveName());
        rig.locks.write(lockName, c.content);
        // A switch away and back tests the port again.
        EXPECT_EQ(rig.run("at 500 menu 102\nat 800 menu 101\nat 1500 end\n"), 0);
        EXPECT_EQ(rig.locks.read(lockName), c.content);
        std::vector<std::string> aboutTheLock;
        for (const std::string& note : rig.notes) {
            if (note.find("lock file") != std::string::npos) aboutTheLock.push_back(note);
        }
        ASSERT_EQ(aboutTheLock.size(), 1u);
        EXPECT_EQ(aboutTheLock[0].rfind("lineglow: COM1: " + rig.dev("ttyS0") + " " + c.said, 0),
                  0u)
            << aboutTheLock[0];
        const auto captions = rig.linesStartingWith("Caption: COM 1 ");
        ASSERT_FALSE(captions.empty());
        for (const std::string& caption : captions) {
            EXPECT_TRUE(caption == "Caption: COM 1  8N1 38400" ||
                        caption == "Caption: COM 1  lines unknown")
                << caption;
        }
    }
}

}  // namespace
}  // namespace lg
