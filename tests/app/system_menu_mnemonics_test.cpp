// The system menu of the running program, on either machine, with every item it can have (all
// seven ports, the device, the control lines, History, Setup & About and, at rate 0, "Update
// Lamps &Now!"): no two items share a mnemonic, so that each letter chooses one item.
#include <gtest/gtest.h>

#include <map>

#include "host_rig.h"
#include "sim_rig.h"
#include "support/ini_text.h"
#include "support/mnemonic.h"

namespace lg {
namespace {

using test::HostRig;
using test::Mnemonic;
using test::SimRig;

// The menu 800 ms into a run at rate 0.
template <typename Rig>
std::vector<MenuItem> MenuOfARun() {
    Rig rig;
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
    return items;
}

TEST(SystemMenuMnemonics, NoTwoItemsShareOne) {
    const std::pair<const char*, std::vector<MenuItem>> machines[] = {
        {"the emulated PC", MenuOfARun<SimRig>()}, {"the Linux host", MenuOfARun<HostRig>()}};
    for (const auto& [machine, items] : machines) {
        SCOPED_TRACE(machine);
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
        EXPECT_TRUE(taken.count('e')) << "D&evice... is there";
    }
}

}  // namespace
}  // namespace lg
