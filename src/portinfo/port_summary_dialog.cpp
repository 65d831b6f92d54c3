#include "portinfo/port_summary_dialog.h"

#include "portinfo/port_summary.h"
#include "portinfo/port_summary_template.h"

namespace lg {

namespace {
constexpr const char* kCaption = "Lineglow";
constexpr const char* kHelpFile = "lineglow.hlp";
constexpr std::uint32_t kHelpContext = 9;
constexpr std::uint16_t kFirstExecSuccess = 32;
}  // namespace

PortSummaryDialog::PortSummaryDialog(Platform& platform, const MonitorState& state)
    : p_(platform), state_(state) {}

PortSummaryDialog::~PortSummaryDialog() = default;

int PortSummaryDialog::Execute(HWND parent) {
    return p_.dialogs.DialogBoxIndirect(PortSummaryTemplate(), parent, *this);
}

bool PortSummaryDialog::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetupWindow(dialog);
            return true;
        case WM_COMMAND:
            switch (static_cast<int>(wParam)) {
                case IDOK:
                case IDCANCEL:
                    p_.dialogs.EndDialog(dialog, static_cast<int>(wParam));
                    return true;
                case kSummaryEditSystemFiles:
                    EditSystemFiles(dialog);
                    return true;
                case kSummaryUpdate:
                    Update(dialog);
                    return true;
                case kSummaryHelp:
                    OpenHelp(dialog);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

void PortSummaryDialog::SetupWindow(HWND dialog) {
    const SummarySources sources{p_.comm, p_.hardware, p_.system, p_.profile};
    for (const SummaryField& field : GatherPortSummary(sources, state_)) {
        p_.dialogs.SetDlgItemText(dialog, field.id, field.text);
    }
}

void PortSummaryDialog::EditSystemFiles(HWND dialog) {
    const std::string command = "sysedit " + p_.system.GetWindowsDirectory();
    if (p_.shell.WinExec(command, SW_SHOWNORMAL) < kFirstExecSuccess) {
        p_.windowing.MessageBox(dialog, "An error occured when trying to start SYSEDIT.", kCaption,
                                MB_ICONHAND | MB_OK);
    }
}

void PortSummaryDialog::Update(HWND dialog) {
    SetupWindow(dialog);
}

void PortSummaryDialog::OpenHelp(HWND dialog) {
    p_.shell.WinHelp(dialog, kHelpFile, HELP_CONTEXT, kHelpContext);
}

}  // namespace lg
