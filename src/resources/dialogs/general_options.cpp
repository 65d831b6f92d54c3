// GENERAL: the behaviour settings of the watched port. On DOS and Windows three check boxes
// share the T, as the original program had it; elsewhere each has a mnemonic of its own.
#include "resources/dialog_templates.h"

namespace lg {

const DialogTemplate& GeneralOptionsTemplate() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    constexpr std::uint32_t Box = kTabStop | kThreeState;
    constexpr std::uint32_t First = kTabStop | kGroupStart;
    static const DialogTemplate dialog{
        "GENERAL",
        "General Options",
        8,
        "MS Sans Serif",
        0,
        0,
        226,
        212,
        true,
        {
            {241, K::Check, "No S&tartup Logo", 8, 6, 100, 10, Box | kGroupStart},
            {257, K::Check, "Smart &Updates", 118, 6, 100, 10, Box},
            {258, K::Check, "Auto E&xit Lineglow after Disconnect", 8, 20, 132, 10, Box},
            {kNoId, K::Static, "Delay [s]", 142, 21, 32, 8, 0},
            {260, K::Edit, "", 176, 19, 30, 12, Tab},
            {261, K::Spinner, "", 206, 19, 9, 12, 0},
            {214, K::Check, "Comm Status in Display**", 8, 35, 106, 10, Box},
            {215, K::Check, "Comm Status in &Title**", 118, 35, 100, 10, Box | kWindowsOnly},
            {215, K::Check, "Comm Status in Tit&le**", 118, 35, 100, 10,
             Box | kDescribedSystemOnly},
            {kNoId, K::Group, "Stay on Top", 6, 50, 214, 40, 0},
            {207, K::Radio, "Al&ways on Top", 14, 61, 60, 10, First},
            {218, K::Radio, "N&ormal", 78, 61, 42, 10, Tab},
            {208, K::Radio, "Auto &Detect", 126, 61, 56, 10, Tab},
            {kNoId, K::Static, "Delay [s]", 126, 75, 32, 8, 0},
            {210, K::Edit, "", 160, 73, 30, 12, Tab},
            {211, K::Spinner, "", 190, 73, 9, 12, 0},
            {273, K::Check, "Connect &Time in Titlebar Display", 8, 96, 122, 10,
             Box | kGroupStart | kWindowsOnly},
            {273, K::Check, "&Connect Time in Titlebar Display", 8, 96, 122, 10,
             Box | kGroupStart | kDescribedSystemOnly},
            {274, K::Radio, "Left*", 134, 96, 34, 10, Tab},
            {275, K::Radio, "Right", 172, 96, 36, 10, Tab},
            {kNoId, K::Group, "SPY functions** (see HELP file!):", 6, 110, 214, 60, 0},
            {270, K::Check, "Connect String in Display**", 14, 122, 104, 10, Box | kGroupStart},
            {262, K::Check, "Connect String in Title**", 122, 122, 94, 10, Box},
            {271, K::Check, "TD/RD Speed in Display**", 14, 134, 104, 10, Box},
            {263, K::Check, "TD/RD Speed in Title**", 122, 134, 94, 10, Box},
            {kNoId, K::Static, "Speed Update [s]**", 14, 152, 64, 8, 0},
            {264, K::Edit, "", 80, 150, 30, 12, Tab},
            {265, K::Spinner, "", 110, 150, 9, 12, 0},
            {kNoId, K::Static, "(*) Not Win95 compatible", 8, 180, 112, 8, kWindowsOnly},
            {kNoId, K::Static, "(**) Not 32 bit progs compatible", 8, 190, 112, 8, kWindowsOnly},
            {199, K::Button, "&HELP", 124, 192, 44, 14, First},
            {IDOK, K::Button, "O&K", 172, 192, 44, 14, Tab | kDefaultButton},
        }};
    return dialog;
}

}  // namespace lg
