// The history of ttyS1 on the 8250 driver follows a driven sequence of CTS and DCD, second by
// second, as the lineglow command exports it (CSV of the history window).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "background_program.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

// The (CTS, DCD) levels of the seconds that held one level of each, in order, repeats merged.
std::vector<std::string> Levels(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, ',');) header.push_back(name);
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    const std::size_t cts = column("CTS"), dcd = column("DCD");
    std::vector<std::string> levels;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        if (cells.size() <= std::max(cts, dcd)) continue;
        if (cells[cts] == "changed" || cells[dcd] == "changed" || cells[cts].empty()) continue;
        const std::string level = "CTS " + cells[cts] + " DCD " + cells[dcd];
        if (levels.empty() || levels.back() != level) levels.push_back(level);
    }
    return levels;
}

TEST(History, FollowsTheDrivenLines) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    ASSERT_TRUE(Cable::Set({}));
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", GuestSystemIni());
    dir.write("win/LINEGLOW.INI", GuestIni("", 2));
    dir.write("run.scn", "at 16000 history " + dir.file("history.csv") + "\nat 16100 end\n");
    BackgroundProgram lineglow(LINEGLOW_BINARY,
                               {"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                                dir.file("win"), "--progdir", dir.file("prog"), "1"},
                               {});
    for (int i = 0; i < 300 && lineglow.out().find("Caption:") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    const std::vector<Cable::Levels> sequence = {{false, false, true, false},
                                                 {true, false, true, false},
                                                 {true, false, false, false},
                                                 {false, false, false, false}};
    for (const Cable::Levels& levels : sequence) {
        std::this_thread::sleep_for(3000ms);  // a whole second of each, whatever the load
        ASSERT_TRUE(Cable::Set(levels));
    }
    ASSERT_EQ(lineglow.waitForExit(30s), std::optional<int>(0)) << lineglow.err();
    std::ifstream file(dir.file("history.csv"));
    std::stringstream csv;
    csv << file.rdbuf();
    const std::vector<std::string> expected = {"CTS off DCD off", "CTS off DCD on", "CTS on DCD on",
                                               "CTS on DCD off", "CTS off DCD off"};
    EXPECT_EQ(Levels(csv.str()), expected) << csv.str();
}

}  // namespace
}  // namespace lg::test
