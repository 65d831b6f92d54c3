// OPENFILE: the program's own file dialog for choosing a sound.
#include "resources/dialog_templates.h"

namespace lg {

const DialogTemplate& OpenFileTemplate() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    // clang-format off
    static const DialogTemplate dialog{
        "OPENFILE", "Select Sound", 8, "Helv", 0, 0, 202, 130, true,
        {
            {kNoId, K::Static, "File&name:", 6, 6, 60, 8, 0},
            {100, K::Edit, "", 6, 16, 84, 12, Tab | kGroupStart},
            {kNoId, K::Static, "Directory:", 96, 6, 60, 8, 0},
            {101, K::Static, "", 96, 17, 100, 8, kPathEllipsis},
            {kNoId, K::Static, "&Files:", 6, 32, 60, 8, 0},
            {102, K::List, "", 6, 42, 84, 64, Tab},
            {kNoId, K::Static, "&Directories:", 96, 32, 56, 8, 0},
            {103, K::List, "", 96, 42, 56, 64, Tab},
            {IDOK, K::Button, "OK", 156, 42, 40, 14, Tab | kDefaultButton},
            {IDCANCEL, K::Button, "Cancel", 156, 60, 40, 14, Tab},
            {200, K::Button, "Sound test", 156, 78, 40, 14, Tab},
            {kNoId, K::Static, "Current sound:", 6, 114, 52, 8, 0},
            {201, K::Static, "", 60, 112, 136, 12, kDarkBox | kCentred},
        }};
    // clang-format on
    return dialog;
}

}  // namespace lg
