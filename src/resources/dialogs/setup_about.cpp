// SETUPABOUT: the settings window of the program, with its banner.
#include "resources/dialog_templates.h"
#include "resources/product.h"

namespace lg {

const DialogTemplate& SetupAboutTemplate() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    constexpr std::uint32_t First = kTabStop | kGroupStart;
    static const DialogTemplate dialog{
        "SETUPABOUT",
        "Lineglow - Setup & About",
        8,
        "MS Sans Serif",
        0,
        0,
        327,
        225,
        true,
        {
            // Banner and notes.
            {kNoId, K::Icon, "ICON_LOGO", 8, 6, 20, 20, 0},
            {kNoId, K::Static,
             std::string(kProductName) + " version " + kProductVersion + "\nReleased " +
                 kReleaseDate,
             34, 6, 190, 20, 0},
            {kNoId, K::Static, "(*) Not Win95 compatible", 8, 30, 150, 8, kWindowsOnly},
            {kNoId, K::Static, "(**) Not 32 bit progs compatible", 8, 39, 150, 8, kWindowsOnly},
            // The option dialogs.
            {254, K::Button, "General O&ptions...", 236, 6, 84, 14, First},
            {255, K::Button, "Layout && Sounds...", 236, 23, 84, 14, Tab},
            {256, K::Button, "Loggi&ngs...", 236, 40, 84, 14, Tab},
            {242, K::Button, "Comm Port Summar&y...", 236, 57, 84, 14, Tab},
            // Layout of the panel.
            {kNoId, K::Group, "Orientation", 6, 52, 104, 72, 0},
            {205, K::Radio, "S&quare", 14, 63, 88, 10, First},
            {206, K::Radio, "Hori&z L", 14, 74, 88, 10, Tab},
            {240, K::Radio, "Horiz &S", 14, 85, 88, 10, Tab},
            {245, K::Radio, "&Modem", 14, 96, 88, 10, Tab},
            {249, K::Radio, "Couri&er", 14, 107, 88, 10, Tab},
            {kNoId, K::Group, "Lamp Look", 116, 52, 114, 28, 0},
            {246, K::Radio, "Fla&t", 124, 64, 40, 10, First},
            {247, K::Radio, "R&ound", 170, 64, 50, 10, Tab},
            // Sampling.
            {kNoId, K::Group, "Monitor Port", 116, 84, 114, 40, 0},
            {224, K::Edit, "", 124, 95, 24, 12, First},
            {314, K::Spinner, "", 148, 95, 9, 12, 0},
            {kNoId, K::Static, "times/", 161, 97, 26, 8, 0},
            {kNoId, K::Static, "sec", 187, 97, 20, 8, 0},
            {248, K::Check, "&Fast Data**", 124, 110, 90, 10, Tab | kThreeState},
            // Help.
            {kNoId, K::Group, "Click here for HELP on:", 236, 78, 84, 58, 0},
            {238, K::Button, "Introd&uction", 244, 90, 68, 13, First},
            {239, K::Button, "Settin&gs", 244, 105, 68, 13, Tab},
            {231, K::Button, "Inde&x", 244, 120, 68, 13, Tab},
            // The lamps in the caption of the active window. On DOS and Windows the panels
            // have the letters of the orientations above, as the original program had it;
            // elsewhere letters of their own.
            {kNoId, K::Group, "Additional Titlebar Display", 6, 128, 224, 50, 0},
            {250, K::Radio, "On", 14, 140, 30, 10, First},
            {259, K::Radio, "&Auto Sense", 48, 140, 56, 10, Tab},
            {262, K::Radio, "Off", 108, 140, 30, 10, Tab},
            {320, K::Radio, "Horiz &S", 14, 152, 44, 10, First | kWindowsOnly},
            {320, K::Radio, "&Horiz S", 14, 152, 44, 10, First | kDescribedSystemOnly},
            {321, K::Radio, "&Modem", 62, 152, 40, 10, Tab | kWindowsOnly},
            {321, K::Radio, "Mo&dem", 62, 152, 40, 10, Tab | kDescribedSystemOnly},
            {322, K::Radio, "Couri&er", 106, 152, 44, 10, Tab | kWindowsOnly},
            {322, K::Radio, "&Courier", 106, 152, 44, 10, Tab | kDescribedSystemOnly},
            {252, K::Radio, "&Left*", 14, 164, 36, 10, First},
            {253, K::Radio, "&Right", 54, 164, 40, 10, Tab},
            {kNoId, K::Static, "Offset:", 156, 141, 28, 8, 0},
            {251, K::Edit, "", 186, 139, 28, 12, First},
            {315, K::Spinner, "", 214, 139, 9, 12, 0},
            // The modem.
            {kNoId, K::Group, "Modem Initialization", 6, 182, 224, 38, 0},
            {kNoId, K::Static, "Modem Init String:", 14, 194, 64, 8, 0},
            {202, K::Edit, "", 80, 192, 142, 12, First},
            {201, K::Check, "Modem &Init at Startup", 14, 207, 92, 10, Tab | kThreeState},
            {203, K::Button, "Send NO&W!", 110, 205, 50, 14, Tab},
            {kNoId, K::Static, "Port: ", 166, 208, 22, 8, 0},
            {204, K::Static, "", 188, 208, 34, 8, 0},
            {IDOK, K::Button, "O&K", 244, 202, 68, 16, First | kDefaultButton},
        }};
    return dialog;
}

}  // namespace lg
