// The notes that speak of Windows alone ("(*) Not Win95 compatible", "(**) Not 32 bit progs
// compatible") stand in the setup dialogs on DOS and Windows, and are left out on a system that
// describes itself, as the Linux host does; every other control stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialog_rig.h"
#include "dialogs/general_options_dialog.h"
#include "dialogs/layouts_dialog.h"
#include "dialogs/loggings_dialog.h"
#include "dialogs/setup_about_dialog.h"
#include "resources/dialog_templates.h"

namespace lg::test {
namespace {

struct NotesCase {
    const char* name;
    const char* resource;
    std::vector<std::string> notes;  // on DOS and Windows
    std::function<std::unique_ptr<ModalDialog>(DialogRig&)> make;
};

const std::string kWin95 = "(*) Not Win95 compatible";
const std::string k32Bit = "(**) Not 32 bit progs compatible";

std::vector<NotesCase> Cases() {
    return {
        {"SetupAbout", "SetupAbout", {kWin95, k32Bit},
         [](DialogRig& r) {
             return std::make_unique<SetupAboutDialog>(r.platform, r.shared, r.host);
         }},
        {"GeneralOptions", "General", {kWin95, k32Bit},
         [](DialogRig& r) {
             return std::make_unique<GeneralOptionsDialog>(r.platform, r.shared, r.host);
         }},
        {"Layouts", "Layouts", {kWin95},
         [](DialogRig& r) { return std::make_unique<LayoutsDialog>(r.platform, r.shared, r.host); }},
        {"Loggings", "Loggings", {k32Bit},
         [](DialogRig& r) { return std::make_unique<LoggingsDialog>(r.platform, r.shared); }},
    };
}

class WindowsNotes : public ::testing::TestWithParam<NotesCase> {
  protected:
    // The texts of the open dialog's controls, in template order.
    std::vector<std::string> shownTexts(bool describedSystem) {
        DialogRig rig;
        if (describedSystem) rig.system.description = SystemDescription{"6.1.0", "Debian"};
        std::vector<std::string> texts;
        std::unique_ptr<ModalDialog> dialog = GetParam().make(rig);
        rig.run(*dialog, [&](HWND d) {
            for (const ControlState& c : rig.dialogs.dialog(d)->controls)
                texts.push_back(c.control.text);
        });
        return texts;
    }
};

TEST_P(WindowsNotes, StandOnWindowsOnlyAndNothingElseGoes) {
    const std::vector<std::string> windows = shownTexts(false);
    const std::vector<std::string> linux = shownTexts(true);
    const DialogTemplate* dialog = FindDialogTemplate(GetParam().resource);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> expected;
    for (const ControlTemplate& c : dialog->controls) expected.push_back(c.text);
    EXPECT_EQ(windows, expected) << "the whole template on DOS and Windows";
    for (const std::string& note : GetParam().notes) {
        EXPECT_NE(std::find(windows.begin(), windows.end(), note), windows.end()) << note;
        std::erase(expected, note);
    }
    EXPECT_EQ(linux, expected) << "the notes left out, nothing else";
}

INSTANTIATE_TEST_SUITE_P(SetupDialogs, WindowsNotes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
