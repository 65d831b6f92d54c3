#include "portinfo/port_summary_template.h"

#include "platform/messages.h"
#include "portinfo/port_summary.h"

namespace lg {

namespace {

constexpr ControlKind kStatic = ControlKind::Static;
constexpr ControlKind kButton = ControlKind::Button;
constexpr std::uint32_t kButtonStyle = kTabStop;

DialogTemplate MakeTemplate() {
    DialogTemplate t;
    t.name = "Status";
    t.caption = "Summary of Communication Ports and Settings";
    t.pointSize = 8;
    t.faceName = "MS Sans Serif";
    t.x = 19;
    t.y = 123;
    t.cx = 362;
    t.cy = 129;
    t.systemMenu = false;
    t.controls = {
        // Decoration, behind everything else.
        {kNoId, kStatic, "", 3, 10, 354, 24, kWhiteRect},
        {kNoId, kStatic, "", 4, 42, 66, 12, kGreyFrame},
        {kNoId, kStatic, "", 80, 42, 153, 12, kGreyFrame},
        {kNoId, kStatic, "", 243, 42, 115, 12, kGreyFrame},
        {kNoId, kStatic, "", 4, 65, 66, 42, kBlackFrame},
        {kNoId, kStatic, "", 80, 65, 153, 42, kBlackFrame},
        {kNoId, kStatic, "", 243, 65, 115, 42, kBlackFrame},
        // Fixed texts.
        {kNoId, kStatic, "DOS version", 4, 12, 44, 8, 0},
        {kNoId, kStatic, "Windows version", 82, 12, 62, 8, 0},
        {kNoId, kStatic, "ComIrqSharing ", 245, 11, 51, 8, 0},
        {kNoId, kStatic, "Comm Ports", 4, 24, 39, 8, 0},
        {kNoId, kStatic, "CommDriver", 82, 24, 51, 8, 0},
        {kNoId, kStatic, "Parallel Ports", 245, 24, 51, 8, 0},
        {kSummaryGroupTitle, kStatic, "DOS", 28, 44, 23, 8, 0},
        {kSummaryGroupTitle, kStatic, "Windows", 138, 44, 39, 8, 0},
        {kSummaryGroupTitle, kStatic, "system.ini settings", 272, 44, 74, 8, 0},
        {kNoId, kStatic, "COM Port    Chip", 5, 56, 66, 8, 0},
        {kNoId, kStatic, "COM  IRQ CTS RI DCD DSR", 81, 56, 96, 8, 0},
        {kNoId, kStatic, "D P Stop Baud", 177, 56, 54, 8, 0},
        {kNoId, kStatic, "Base IRQ FIFO D P Stop Baud", 245, 56, 100, 8, 0},
        {kNoId, kStatic, "Lineglow", 5, 115, 36, 8, 0},
        // Value fields.
        {kSummaryDosVersion, kStatic, "", 47, 12, 30, 8, 0},
        {kSummaryWindowsVersion, kStatic, "", 140, 12, 102, 8, 0},
        {kSummaryIrqSharing, kStatic, "", 295, 11, 30, 8, 0},
        {kSummarySerialCount, kStatic, "", 47, 24, 30, 8, 0},
        {kSummaryCommDriver, kStatic, "", 140, 24, 104, 8, 0},
        {kSummaryParallelCount, kStatic, "", 295, 24, 30, 8, 0},
    };
    for (int n = 0; n < 4; ++n) {
        const int y = 67 + 10 * n;
        t.controls.push_back({kSummaryPortColumn + n, kStatic, "", 6, y, 62, 8, 0});
        t.controls.push_back({kSummaryLineColumn + n, kStatic, "", 82, y, n == 3 ? 87 : 88, 8, 0});
        t.controls.push_back({kSummarySettingsColumn + n, kStatic, "", 176, y, 56, 8, 0});
        t.controls.push_back({kSummaryIniColumn + n, kStatic, "", 245, y, 82, 8, 0});
        t.controls.push_back({kSummaryBaudColumn + n, kStatic, "", 328, y, 27, 8, 0});
    }
    t.controls.push_back({kSummaryWatchedPort, kStatic, "", 41, 115, 30, 8, 0});
    t.controls.push_back({IDOK, kButton, "O&K", 307, 111, 50, 15, kButtonStyle | kDefaultButton | kGroupStart});
    t.controls.push_back({kSummaryEditSystemFiles, kButton, "&Edit SYSTEM files", 82, 111, 67, 15, kButtonStyle});
    t.controls.push_back({kSummaryUpdate, kButton, "&Update", 181, 111, 50, 15, kButtonStyle});
    t.controls.push_back({kSummaryHelp, kButton, "&HELP", 245, 111, 50, 15, kButtonStyle});
    return t;
}

}  // namespace

const DialogTemplate& PortSummaryTemplate() {
    static const DialogTemplate kTemplate = MakeTemplate();
    return kTemplate;
}

}  // namespace lg
