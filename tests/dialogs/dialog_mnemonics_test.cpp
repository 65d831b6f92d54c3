// Every dialog as each kind of system shows it: no two of its controls share a mnemonic, so
// that Alt and a letter reach one control. On DOS and Windows the dialogs keep the letters the
// original program gave them, some of them shared; those and no others.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "resources/dialog_templates.h"
#include "support/mnemonic.h"

namespace lg::test {
namespace {

// Edit fields and lists hold the user's text, an icon names its resource: none has a mnemonic.
bool CanHaveMnemonic(ControlKind kind) {
    return kind != ControlKind::Edit && kind != ControlKind::List && kind != ControlKind::Icon;
}

// The letters each dialog shows more than once.
std::map<std::string, std::set<char>> SharedMnemonics(bool describedSystem) {
    std::map<std::string, std::set<char>> shared;
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        std::map<char, std::string> taken;
        for (const ControlTemplate& c : TemplateForSystem(*dialog, describedSystem).controls) {
            const char key = CanHaveMnemonic(c.kind) ? Mnemonic(c.text) : 0;
            if (key != 0 && !taken.emplace(key, c.text).second) shared[dialog->name].insert(key);
        }
    }
    return shared;
}

TEST(DialogMnemonics, NoTwoControlsOfADialogShareOne) {
    EXPECT_EQ(SharedMnemonics(true), (std::map<std::string, std::set<char>>{}));
}

TEST(DialogMnemonics, OnDosAndWindowsOnlyTheOriginalsLettersAreShared) {
    const std::map<std::string, std::set<char>> original = {
        {"SETUPABOUT", {'s', 'm', 'e'}},  // the orientations and the title-bar panels
        {"GENERAL", {'t'}},               // Startup Logo, Status in Title, Connect Time
        {"LOGGINGS", {'h'}},              // S&how Log... and &HELP
    };
    EXPECT_EQ(SharedMnemonics(false), original);
}

}  // namespace
}  // namespace lg::test
