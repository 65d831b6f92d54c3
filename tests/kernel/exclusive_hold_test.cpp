// A user's Lineglow (not root) and a terminal program that holds ttyS1 exclusively (TIOCEXCL):
// "Raise/Drop DTR" leaves the line and the holder's flag alone and says that another program
// holds the port, as an open of the port would have been refused.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "background_program.h"
#include "guest_holder.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

TEST(ExclusiveHold, AUsersDtrCommandIsRefusedAndChangesNothing) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    ASSERT_EQ(::chmod("/dev/ttyS1", 0666), 0);  // the user may use the port (dialout)
    TempDir dir;
    for (const char* folder : {"win", "prog", "home"}) {
        std::filesystem::create_directories(dir.file(folder));
        ::chmod(dir.file(folder).c_str(), 0777);
    }
    ::chmod(dir.path().c_str(), 0755);
    dir.write("win/SYSTEM.INI", GuestSystemIni());
    dir.write("win/LINEGLOW.INI", GuestIni());
    dir.write("run.scn", "at 4000 menu 304\nat 5000 end\n");
    BackgroundProgram lineglow("/usr/bin/setpriv",
                               {"--reuid=65534", "--regid=65534", "--clear-groups", LINEGLOW_BINARY,
                                "--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                                dir.file("win"), "--progdir", dir.file("prog"), "1"},
                               {"HOME=" + dir.file("home"), "XDG_RUNTIME_DIR=" + dir.file("home")});
    // The watch is open once the caption has been drawn; then the terminal takes the port.
    for (int i = 0; i < 300 && lineglow.out().find("Caption:") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_NE(lineglow.out().find("Caption:"), std::string::npos) << lineglow.err();
    Holder terminal({.exclusive = true});
    ASSERT_TRUE(terminal.ok());
    terminal.set(TIOCM_DTR);
    ASSERT_EQ(lineglow.waitForExit(20s), std::optional<int>(0)) << lineglow.err();
    // The user may not look into root's descriptors, so the holder is "another program".
    EXPECT_NE(lineglow.out().find("Lineglow could not drop DTR of COM1: /dev/ttyS1 is held by "
                                  "another program, which lets no other program open it"),
              std::string::npos)
        << lineglow.out();
    EXPECT_TRUE(terminal.lines() & TIOCM_DTR) << "DTR stays up";
    EXPECT_TRUE(terminal.exclusive()) << "the holder's flag stays";
    terminal.release();
    ::chmod("/dev/ttyS1", 0660);
}

}  // namespace
}  // namespace lg::test
