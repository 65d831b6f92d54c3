// F1 in a dialog on the Linux desktop opens the dialog's own page: what the program asks for at
// that key shows nothing more, its help buttons still show what they ask for, and a dialog
// without a page of its own gets what the program asks for.
#include "platform/host/system/dialog_help.h"

#include <gtest/gtest.h>

#include "support/recording_help.h"

namespace lg {
namespace {

TEST(DialogHelp, F1ShowsTheDialogsPageInsteadOfWhatTheProgramAsks) {
    test::RecordingHelp help;
    help.namedPages = {"SETUPABOUT"};
    DialogHelp dialogHelp(help);
    dialogHelp.helpKeyDown("SETUPABOUT");
    EXPECT_TRUE(dialogHelp.showIndex()) << "the program's own call at the key";
    dialogHelp.helpKeyHandled();
    EXPECT_TRUE(dialogHelp.showIndex()) << "the Index button afterwards";
    dialogHelp.helpKeyDown("UNKNOWN");
    EXPECT_TRUE(dialogHelp.showContext(6));
    dialogHelp.helpKeyHandled();
    dialogHelp.quit();
    EXPECT_EQ(help.calls, (std::vector<std::string>{"page of SETUPABOUT", "index",
                                                    "page of UNKNOWN", "context 6", "quit"}));
}

}  // namespace
}  // namespace lg
