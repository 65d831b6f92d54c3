// STATUS: the Comm Port Summary, "Summary of Communication Ports and Settings".
#include "resources/dialog_templates.h"

namespace lg {

namespace {

DialogTemplate MakeStatus() {
    using K = ControlKind;
    constexpr std::uint32_t Tab = kTabStop;
    DialogTemplate t{"Status", "Summary of Communication Ports and Settings",
                     8,        "MS Sans Serif",
                     19,       123,
                     362,      129,
                     false,    {}};
    t.controls = {
        // Decoration, behind everything else.
        {kNoId, K::Static, "", 3, 10, 354, 24, kWhiteRect},
        {kNoId, K::Static, "", 4, 42, 66, 12, kGreyFrame},
        {kNoId, K::Static, "", 80, 42, 153, 12, kGreyFrame},
        {kNoId, K::Static, "", 243, 42, 115, 12, kGreyFrame},
        {kNoId, K::Static, "", 4, 65, 66, 42, kBlackFrame},
        {kNoId, K::Static, "", 80, 65, 153, 42, kBlackFrame},
        {kNoId, K::Static, "", 243, 65, 115, 42, kBlackFrame},
        // Fixed texts. The versions: DOS and Windows, or on a system that describes itself
        // the kernel release and the distribution, which are longer.
        {kNoId, K::Static, "DOS version", 4, 12, 44, 8, kWindowsOnly},
        {kNoId, K::Static, "Windows version", 82, 12, 62, 8, kWindowsOnly},
        {kNoId, K::Static, "Kernel", 4, 12, 24, 8, kDescribedSystemOnly},
        {kNoId, K::Static, "Distribution", 84, 12, 40, 8, kDescribedSystemOnly},
        {kNoId, K::Static, "ComIrqSharing ", 245, 11, 51, 8, 0},
        {kNoId, K::Static, "Comm Ports", 4, 24, 39, 8, 0},
        {kNoId, K::Static, "CommDriver", 82, 24, 51, 8, 0},
        {kNoId, K::Static, "Parallel Ports", 245, 24, 51, 8, 0},
        {91, K::Static, "DOS", 28, 44, 23, 8, 0},
        {91, K::Static, "Windows", 138, 44, 39, 8, 0},
        {91, K::Static, "system.ini settings", 272, 44, 74, 8, 0},
        {kNoId, K::Static, "COM Port    Chip", 5, 56, 66, 8, 0},
        {kNoId, K::Static, "COM  IRQ CTS RI DCD DSR", 81, 56, 96, 8, 0},
        {kNoId, K::Static, "D P Stop Baud", 177, 56, 54, 8, 0},
        {kNoId, K::Static, "Base IRQ FIFO D P Stop Baud", 245, 56, 100, 8, 0},
        {kNoId, K::Static, "Lineglow", 5, 115, 36, 8, 0},
        // Value fields: versions, counts, driver.
        {205, K::Static, "", 47, 12, 30, 8, kWindowsOnly},
        {206, K::Static, "", 140, 12, 102, 8, kWindowsOnly},
        {205, K::Static, "", 28, 12, 54, 8, kDescribedSystemOnly},
        {206, K::Static, "", 124, 12, 118, 8, kDescribedSystemOnly},
        {202, K::Static, "", 295, 11, 30, 8, 0},
        {204, K::Static, "", 47, 24, 30, 8, 0},
        {203, K::Static, "", 140, 24, 104, 8, 0},
        {207, K::Static, "", 295, 24, 30, 8, 0},
    };
    // The rows of COM1 to COM4: port, line, settings, SYSTEM.INI and WIN.INI baud.
    for (int n = 0; n < 4; ++n) {
        const int y = 67 + 10 * n;
        t.controls.push_back({101 + n, K::Static, "", 6, y, 62, 8, 0});
        t.controls.push_back({111 + n, K::Static, "", 82, y, n == 3 ? 87 : 88, 8, 0});
        t.controls.push_back({121 + n, K::Static, "", 176, y, 56, 8, 0});
        t.controls.push_back({131 + n, K::Static, "", 245, y, 82, 8, 0});
        t.controls.push_back({141 + n, K::Static, "", 328, y, 27, 8, 0});
    }
    t.controls.push_back({201, K::Static, "", 41, 115, 30, 8, 0});
    t.controls.push_back(
        {IDOK, K::Button, "O&K", 307, 111, 50, 15, Tab | kGroupStart | kDefaultButton});
    t.controls.push_back({105, K::Button, "&Edit SYSTEM files", 82, 111, 67, 15, Tab});
    t.controls.push_back({106, K::Button, "&Update", 181, 111, 50, 15, Tab});
    t.controls.push_back({107, K::Button, "&HELP", 245, 111, 50, 15, Tab});
    return t;
}

}  // namespace

const DialogTemplate& StatusTemplate() {
    static const DialogTemplate dialog = MakeStatus();
    return dialog;
}

}  // namespace lg
