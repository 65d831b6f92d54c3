// DEVICE: the device a port stands for, chosen from the devices of the machine.
#include "resources/dialog_templates.h"

namespace lg {

namespace {

DialogTemplate MakeDevice() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    DialogTemplate t{"DEVICE", "Device", 8, "MS Sans Serif", 0, 0, 320, 212, true, {}};
    t.controls = {
        {101, K::Static, "", 6, 6, 308, 8, 0},
        {102, K::Static, "", 6, 16, 308, 8, kPathEllipsis},
        {kNoId, K::Static, "Devices:", 6, 28, 100, 8, 0},
        {103, K::List, "", 6, 38, 308, 56, Tab | kGroupStart},
        {104, K::Static, "", 6, 96, 308, 16, 0},
        {kNoId, K::Group, "Selected device", 6, 114, 308, 74, 0},
    };
    constexpr const char* kLabels[] = {
        "Device:", "Stable name:", "Hardware:", "Driver:", "Ports:", "In use:"};
    for (int row = 0; row < 6; ++row) {
        const int y = 126 + 10 * row;
        const std::uint32_t style = row < 2 ? std::uint32_t{kPathEllipsis} : 0u;
        t.controls.push_back({kNoId, K::Static, kLabels[row], 12, y, 52, 8, 0});
        t.controls.push_back({111 + row, K::Static, "", 66, y, 244, 8, style});
    }
    t.controls.push_back({106, K::Button, "Watch &also", 6, 194, 56, 14, Tab | kGroupStart});
    t.controls.push_back(
        {IDOK, K::Button, "OK", 160, 194, 48, 14, Tab | kGroupStart | kDefaultButton});
    t.controls.push_back({IDCANCEL, K::Button, "Cancel", 213, 194, 48, 14, Tab});
    t.controls.push_back({105, K::Button, "&Help", 266, 194, 48, 14, Tab});
    return t;
}

}  // namespace

const DialogTemplate& DeviceTemplate() {
    static const DialogTemplate dialog = MakeDevice();
    return dialog;
}

}  // namespace lg
