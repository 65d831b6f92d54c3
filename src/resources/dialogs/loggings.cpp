// LOGGINGS: the two call logs and the spy's log options. On DOS and Windows the connect log's
// "S&how Log..." shares its mnemonic with "&HELP", as the original program had it; elsewhere it
// has one of its own.
#include "resources/dialog_templates.h"

namespace lg {

const DialogTemplate& LoggingsTemplate() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    constexpr std::uint32_t First = kTabStop | kGroupStart;
    constexpr std::uint32_t Box = kTabStop | kThreeState;
    static const DialogTemplate dialog{
        "LOGGINGS",
        "Loggings",
        8,
        "MS Sans Serif",
        0,
        0,
        210,
        207,
        true,
        {
            {kNoId, K::Group, "", 6, 4, 198, 30, 0},
            {219, K::Check, "Incoming Calls (&RI high)", 12, 15, 92, 10, Box | kGroupStart},
            {233, K::Button, "&Show Log...", 106, 13, 44, 14, Tab},
            {234, K::Button, "&Delete Log...", 152, 13, 46, 14, Tab},
            {kNoId, K::Group, "", 6, 38, 198, 116, 0},
            {220, K::Check, "Connects (&CD high)", 12, 49, 92, 10, Box | kGroupStart},
            {235, K::Button, "S&how Log...", 106, 47, 44, 14, Tab | kWindowsOnly},
            {235, K::Button, "Sh&ow Log...", 106, 47, 44, 14, Tab | kDescribedSystemOnly},
            {236, K::Button, "D&elete Log...", 152, 47, 46, 14, Tab},
            {225, K::Check, "Show Dial String in &Log** (SPY)", 12, 65, 180, 10, Box},
            {kNoId, K::Static, "CD Uptime [s]", 12, 81, 72, 8, 0},
            {221, K::Edit, "", 86, 79, 30, 12, Tab},
            {222, K::Spinner, "", 116, 79, 9, 12, 0},
            {kNoId, K::Static, "Negotiation Delay [s]", 12, 97, 72, 8, 0},
            {223, K::Edit, "", 86, 95, 30, 12, Tab},
            {224, K::Spinner, "", 116, 95, 9, 12, 0},
            {229, K::Check, "Show # of Transmitted Bytes in Log** (SPY)", 12, 113, 180, 10, Box},
            {320, K::Static, "", 22, 127, 124, 8, 0},
            {321, K::Static, "", 22, 137, 124, 8, 0},
            {230, K::Button, "Reset**", 150, 129, 46, 14, Tab},
            {226, K::Static, "See the HELP file for information about SPY!", 8, 160, 194, 8, 0},
            {kNoId, K::Static, "(**) Not 32 bit progs compatible", 8, 172, 130, 8, kWindowsOnly},
            {299, K::Button, "&HELP", 108, 186, 44, 14, First},
            {IDOK, K::Button, "O&K", 156, 186, 46, 14, Tab | kDefaultButton},
        }};
    return dialog;
}

}  // namespace lg
