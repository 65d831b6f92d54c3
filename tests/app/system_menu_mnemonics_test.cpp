// The system menu of the running program with every item it can have (all seven ports, the
// device, the control lines, History, Setup & About and, at rate 0, "Update Lamps &Now!"):
// no two items share a mnemonic, so that each letter chooses one item.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

// The character after the single '&' of a menu text; 0 when it has none ("&&" is a '&').
char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(std::tolower(text[i + 1]));
        ++i;
    }
    return 0;
}

TEST(SystemMenuMnemonics, NoTwoItemsShareOne) {
    SimRig rig;
    rig.writeIni(test::MainSection(1) + test::PortSection("COM1", "Timer Interval=0\n"));
    std::vector<MenuItem> items;
    rig.configure = [&](WindowSystem& windows) {
        windows.scheduler().at(800, [&] {
            const HWND main = windows.mainWindow();
            windows.prepareSystemMenu(main);
            items = windows.systemMenuItems(main);
        });
    };
    rig.run("at 1500 end\n");
    std::map<char, std::string> taken;
    int ports = 0;
    for (const MenuItem& item : items) {
        if (item.separator) continue;
        if (item.text.rfind("COM", 0) == 0 || item.text.rfind("LPT", 0) == 0) ++ports;
        const char key = Mnemonic(item.text);
        if (key == 0) continue;
        const auto [at, fresh] = taken.emplace(key, item.text);
        EXPECT_TRUE(fresh) << "'" << key << "' of " << item.text << " and of " << at->second;
    }
    EXPECT_EQ(ports, 7) << "every port is offered";
    EXPECT_TRUE(taken.count('n')) << "Update Lamps &Now! is there at rate 0";
}

}  // namespace
}  // namespace lg
