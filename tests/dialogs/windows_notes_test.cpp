// The notes that speak of Windows alone ("(*) Not Win95 compatible", "(**) Not 32 bit progs
// compatible") stand in the setup dialogs on DOS and Windows, and are left out on a system that
// describes itself, as the Linux host does; so are the texts with the original program's shared
// mnemonics, which give their place to texts with letters of their own there. Every other
// control stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_rig.h"
#include "dialogs/general_options_dialog.h"
#include "dialogs/layouts_dialog.h"
#include "dialogs/loggings_dialog.h"
#include "dialogs/setup_about_dialog.h"
#include "resources/dialog_templates.h"

namespace lg::test {
namespace {

// A control as shown: its id and its text.
struct Shown {
    int id;
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& c) {
    return out << c.id << " \"" << c.text << "\"";
}

struct NotesCase {
    const char* name;
    const char* resource;
    std::vector<Shown> windowsOnly;  // on DOS and Windows alone
    std::vector<Shown> linuxOnly;    // on Linux alone, in the place of a control of windowsOnly
    std::function<std::unique_ptr<ModalDialog>(DialogRig&)> make;
};

const Shown kWin95 = {kNoId, "(*) Not Win95 compatible"};
const Shown k32Bit = {kNoId, "(**) Not 32 bit progs compatible"};

std::vector<NotesCase> Cases() {
    return {
        {"SetupAbout",
         "SetupAbout",
         {kWin95, k32Bit, {320, "Horiz &S"}, {321, "&Modem"}, {322, "Couri&er"}},
         {{320, "&Horiz S"}, {321, "Mo&dem"}, {322, "&Courier"}},
         [](DialogRig& r) {
             return std::make_unique<SetupAboutDialog>(r.platform, r.shared, r.host);
         }},
        {"GeneralOptions",
         "General",
         {kWin95,
          k32Bit,
          {215, "Comm Status in &Title**"},
          {273, "Connect &Time in Titlebar Display"}},
         {{215, "Comm Status in Tit&le**"}, {273, "&Connect Time in Titlebar Display"}},
         [](DialogRig& r) {
             return std::make_unique<GeneralOptionsDialog>(r.platform, r.shared, r.host);
         }},
        {"Layouts",
         "Layouts",
         {kWin95},
         {},
         [](DialogRig& r) {
             return std::make_unique<LayoutsDialog>(r.platform, r.shared, r.host);
         }},
        {"Loggings",
         "Loggings",
         {k32Bit, {235, "S&how Log..."}},
         {{235, "Sh&ow Log..."}},
         [](DialogRig& r) { return std::make_unique<LoggingsDialog>(r.platform, r.shared); }},
    };
}

class WindowsNotes : public ::testing::TestWithParam<NotesCase> {
  protected:
    // The open dialog's controls, in template order.
    std::vector<Shown> shownControls(bool describedSystem) {
        DialogRig rig;
        if (describedSystem) rig.system.description = SystemDescription{"6.1.0", "Debian"};
        std::vector<Shown> shown;
        std::unique_ptr<ModalDialog> dialog = GetParam().make(rig);
        rig.run(*dialog, [&](HWND d) {
            for (const ControlState& c : rig.dialogs.dialog(d)->controls)
                shown.push_back({c.control.id, c.control.text});
        });
        return shown;
    }
};

TEST_P(WindowsNotes, StandOnWindowsOnlyAndNothingElseGoes) {
    const std::vector<Shown> windows = shownControls(false);
    const std::vector<Shown> linux = shownControls(true);
    const DialogTemplate* dialog = FindDialogTemplate(GetParam().resource);
    ASSERT_NE(dialog, nullptr);
    auto templateWithout = [&](const std::vector<Shown>& left) {
        std::vector<Shown> controls;
        for (const ControlTemplate& c : dialog->controls) {
            const Shown control{c.id, c.text};
            if (std::find(left.begin(), left.end(), control) == left.end())
                controls.push_back(control);
        }
        return controls;
    };
    EXPECT_EQ(windows, templateWithout(GetParam().linuxOnly)) << "the template on DOS and Windows";
    EXPECT_EQ(linux, templateWithout(GetParam().windowsOnly)) << "the notes left out, nothing else";
    for (const Shown& control : GetParam().windowsOnly) {
        EXPECT_NE(std::find(windows.begin(), windows.end(), control), windows.end()) << control;
    }
    for (const Shown& control : GetParam().linuxOnly) {
        EXPECT_NE(std::find(linux.begin(), linux.end(), control), linux.end()) << control;
    }
}

INSTANTIATE_TEST_SUITE_P(SetupDialogs, WindowsNotes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
