// F1 in every dialog of the program on the Linux host machine opens that dialog's own help
// page, and only that: Setup & About (whose F1 the program answers with the contents), its
// option dialogs, Select Sound (which has no help of its own), the Comm Port Summary and the
// Device dialog. The program's own help calls are still noted.
#include <gtest/gtest.h>

#include "host_rig.h"
#include "support/ini_text.h"
#include "support/recording_help.h"

namespace lg {
namespace {

TEST(DialogHelpRun, F1InEachDialogOpensItsOwnPage) {
    test::HostRig rig;
    rig.windir.write("LINEGLOW.INI", test::MainSection());
    test::RecordingHelp help;
    help.namedPages = {"SETUPABOUT", "GENERAL", "LAYOUTS", "OPENFILE",
                       "LOGGINGS",   "STATUS",  "DEVICE"};
    rig.help = &help;
    const std::string scenario =
        "at 500 menu 301\nat 600 key F1\n"
        "at 700 click 254\nat 800 key F1\nat 900 cancel\n"
        "at 1000 click 255\nat 1100 key F1\n"
        "at 1200 click 227\nat 1300 key F1\nat 1400 cancel\nat 1500 cancel\n"
        "at 1600 click 256\nat 1700 key F1\nat 1800 cancel\n"
        "at 1900 click 242\nat 2000 key F1\nat 2100 cancel\n"
        "at 2200 cancel\n"
        "at 2300 menu 302\nat 2400 key F1\nat 2500 cancel\n"
        "at 3000 end\n";
    EXPECT_EQ(rig.run(scenario, {"1"}), 0);
    std::vector<std::string> shown;
    for (const std::string& call : help.calls)
        if (call != "quit") shown.push_back(call);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"page of SETUPABOUT", "page of GENERAL", "page of LAYOUTS",
                                        "page of OPENFILE", "page of LOGGINGS", "page of STATUS",
                                        "page of DEVICE"}));
    const auto noted = rig.linesStartingWith("Help: ");
    ASSERT_FALSE(noted.empty());
    EXPECT_EQ(noted.front(), "Help: lineglow.hlp INDEX") << "what Setup & About asks for";
}

}  // namespace
}  // namespace lg
