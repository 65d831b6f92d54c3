// The lineglow command given several devices: one panel per device in one process, each the
// program as a run of its own would be. Each device keeps its settings in a section of its own
// that starts from the port's, each panel its call logs in a folder of its own, new panels do
// not cover one another, and Default Port stays as it was. The devices are ptys; every port of
// SYSTEM.INI is mapped away from the machine's own devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "background_program.h"
#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::TempDir;

// The value of key in section of an INI text; empty when it is not there.
std::string ValueIn(const std::string& ini, const std::string& section, const std::string& key) {
    const std::string header = "[" + section + "]\n";
    std::size_t at = ini.find(header);
    if (at == std::string::npos) return {};
    const std::size_t end = ini.find("\n[", at + header.size());
    const std::string body = ini.substr(at + header.size(), end - at - header.size());
    const std::string wanted = key + "=";
    for (std::size_t line = 0; line < body.size();) {
        std::size_t next = body.find('\n', line);
        if (next == std::string::npos) next = body.size();
        if (body.compare(line, wanted.size(), wanted) == 0) {
            return body.substr(line + wanted.size(), next - line - wanted.size());
        }
        line = next + 1;
    }
    return {};
}

// The folder of a device's call logs, as docs/linux.md names it: "/dev/pts/3" gives "dev-pts-3".
std::string LogFolderOf(std::string device) {
    device.erase(0, 1);
    for (char& c : device) c = c == '/' ? '-' : c;
    return device;
}

class SeveralPorts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(first_.ok() && second_.ok());
        std::filesystem::create_directories(dir_.file("win"));
        dir_.write("win/SYSTEM.INI", "[boot]\ncomm.drv=comm.drv\n\n" +
                                         test::DevicesSection(dir_.file("absent")).text());
        dir_.write(
            "win/LINEGLOW.INI",
            test::MainSection(3) + test::PortSection("COM1",
                                                     "LampLook=1\nWindow Position X=300\n"
                                                     "Window Position Y=200\nTimer Interval=18\n"));
    }
    std::vector<std::string> args(std::vector<std::string> program) const {
        std::vector<std::string> all = {"--machine",      "host",      "--windir",
                                        dir_.file("win"), "--progdir", dir_.file("prog")};
        all.insert(all.end(), program.begin(), program.end());
        return all;
    }
    void expectEachPanelKeptItsOwn() const {
        const std::string ini = dir_.read("win/LINEGLOW.INI");
        const std::string one = "LineglowMonitor on " + first_.slaveName();
        const std::string two = "LineglowMonitor on " + second_.slaveName();
        EXPECT_EQ(ValueIn(ini, one, "LampLook"), "1") << "from the port's section\n" << ini;
        EXPECT_EQ(ValueIn(ini, two, "LampLook"), "1") << ini;
        EXPECT_EQ(ValueIn(ini, one, "Window Position X"), "300") << ini;
        EXPECT_EQ(ValueIn(ini, one, "Window Position Y"), "200") << ini;
        EXPECT_EQ(ValueIn(ini, two, "Window Position X"), "324") << "below and right of it";
        EXPECT_EQ(ValueIn(ini, two, "Window Position Y"), "224") << ini;
        EXPECT_EQ(ValueIn(ini, "LineglowMonitor on COM1", "Window Position X"), "300");
        EXPECT_EQ(ValueIn(ini, "LineglowMonitor on COM1", "Log DCD"), "") << "not written";
        EXPECT_EQ(ValueIn(ini, "LineglowMonitor: Main", "Default Port"), "3") << ini;
        for (const test::PtyPair* pty : {&first_, &second_}) {
            EXPECT_TRUE(std::filesystem::is_directory(
                dir_.file("prog/ports/" + LogFolderOf(pty->slaveName()))))
                << "the folder of its call logs";
        }
    }

    test::PtyPair first_;
    test::PtyPair second_;
    TempDir dir_;
};

TEST_F(SeveralPorts, EachDeviceHasAPanelWithItsOwnSettingsAndLogFolder) {
    dir_.write("run.scn", "at 1500 end\n");
    auto result = test::RunLineglow(
        args({"--scenario", dir_.file("run.scn"), first_.slaveName(), second_.slaveName()}));
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    for (const test::PtyPair* pty : {&first_, &second_}) {
        EXPECT_NE(result.err.find(pty->slaveName() + " cannot tell its modem lines"),
                  std::string::npos)
            << "each panel watches its own device\n"
            << result.err;
    }
    expectEachPanelKeptItsOwn();
}

// SIGTERM closes every panel as its own close command would.
TEST_F(SeveralPorts, TheEndOfTheProgramClosesEveryPanel) {
    test::BackgroundProgram lineglow(LINEGLOW_BINARY,
                                     args({first_.slaveName(), second_.slaveName()}),
                                     {"QT_QPA_PLATFORM=offscreen", "LINEGLOW_SOUND_DEVICE=null"});
    for (const test::PtyPair* pty : {&first_, &second_}) {
        ASSERT_TRUE(lineglow.waitForWordAfter(pty->slaveName() + " cannot tell its ",
                                              std::chrono::seconds(10)))
            << lineglow.err();
    }
    EXPECT_EQ(lineglow.stop(), 0) << lineglow.err();
    expectEachPanelKeptItsOwn();
}

}  // namespace
}  // namespace lg
