// LAYOUTS: the look of the lamps and the sounds of the events.
#include "resources/dialog_templates.h"

namespace lg {

const DialogTemplate& LayoutsTemplate() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    constexpr std::uint32_t First = kTabStop | kGroupStart;
    constexpr std::uint32_t Box = kTabStop | kThreeState;
    // clang-format off
    static const DialogTemplate dialog{
        "LAYOUTS", "Layouts & Sounds", 8, "MS Sans Serif", 0, 0, 228, 219, true,
        {
            {kNoId, K::Group, "3D Effects", 6, 4, 216, 84, 0},
            {kNoId, K::Group, "Icon (Minimized)*", 10, 15, 70, 66, 0},
            {100, K::Radio, "Normal*", 15, 28, 63, 10, First},
            {101, K::Radio, "3D Recessed*", 15, 42, 63, 10, Tab},
            {102, K::Radio, "3D Raised*", 15, 56, 63, 10, Tab},
            {kNoId, K::Group, "Display", 82, 15, 66, 66, 0},
            {110, K::Radio, "Normal", 87, 28, 59, 10, First},
            {111, K::Radio, "3D Recessed", 87, 42, 59, 10, Tab},
            {112, K::Radio, "3D Raised", 87, 56, 59, 10, Tab},
            {kNoId, K::Group, "Titlebar", 150, 15, 68, 66, 0},
            {120, K::Radio, "Normal", 155, 28, 61, 10, First},
            {121, K::Radio, "3D Recessed", 155, 42, 61, 10, Tab},
            {122, K::Radio, "3D Raised", 155, 56, 61, 10, Tab},
            {kNoId, K::Group, "Colors", 6, 92, 216, 30, 0},
            {211, K::Button, "L&amp ON", 14, 104, 46, 14, First},
            {212, K::Button, "Lamp &OFF", 64, 104, 46, 14, Tab},
            {215, K::Button, "&Text", 114, 104, 46, 14, Tab},
            {213, K::Button, "&Background", 164, 104, 52, 14, Tab},
            {kNoId, K::Group, "Sounds", 6, 126, 216, 60, 0},
            {221, K::Check, "&Incoming Call (RI)", 14, 139, 120, 10, Box | kGroupStart},
            {227, K::Button, "&Sound", 160, 137, 54, 14, Tab},
            {225, K::Check, "&Connect (CD high)", 14, 154, 120, 10, Box},
            {243, K::Button, "So&und", 160, 152, 54, 14, Tab},
            {226, K::Check, "&Disconnect (CD low)", 14, 169, 120, 10, Box},
            {244, K::Button, "Sou&nd", 160, 167, 54, 14, Tab},
            {kNoId, K::Static, "(*) Not Win95 compatible", 8, 196, 110, 8, kWindowsOnly},
            {299, K::Button, "&HELP", 126, 198, 44, 14, First},
            {IDOK, K::Button, "O&K", 174, 198, 46, 14, Tab | kDefaultButton},
        }};
    // clang-format on
    return dialog;
}

}  // namespace lg
