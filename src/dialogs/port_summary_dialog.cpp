#include "dialogs/port_summary_dialog.h"

#include "dialogs/editor_failure.h"
#include "dialogs/help_contexts.h"
#include "portinfo/port_summary.h"

namespace lg {

namespace {
constexpr const char* kCaption = "Lineglow";
constexpr std::uint16_t kFirstExecSuccess = 32;
}  // namespace

PortSummaryDialog::PortSummaryDialog(Platform& platform, const MonitorState& state)
    : ModalDialog(platform, "Status"), state_(state), hook_(platform) {}

void PortSummaryDialog::SetupWindow() {
    const SummarySources sources{p_.comm, p_.hardware, p_.system, p_.profile};
    for (const SummaryField& field : GatherPortSummary(sources, state_)) {
        SetText(field.id, field.text);
    }
    hook_.Install();
}

void PortSummaryDialog::OnCommand(int id, UINT code) {
    switch (id) {
        case kSummaryEditSystemFiles:
            EditSystemFiles();
            break;
        case kSummaryUpdate:
            Update();
            break;
        case kSummaryHelp:
            OpenHelp();
            break;
        default:
            ModalDialog::OnCommand(id, code);
            break;
    }
}

void PortSummaryDialog::OnHelpKey() {
    OpenHelp();
}

void PortSummaryDialog::OnDestroy() {
    hook_.Remove();
}

void PortSummaryDialog::EditSystemFiles() {
    const std::string directory = p_.system.GetWindowsDirectory();
    if (p_.shell.WinExec("sysedit " + directory, SW_SHOWNORMAL) >= kFirstExecSuccess) return;
    const std::string explained =
        EditorFailureText(p_.shell.LastExecFailure(),
                          "open SYSTEM.INI and WIN.INI of " + directory + " in a text editor",
                          "neither file exists yet");
    p_.windowing.MessageBox(
        Handle(), explained.empty() ? "An error occured when trying to start SYSEDIT." : explained,
        kCaption, MB_ICONHAND | MB_OK);
}

void PortSummaryDialog::Update() {
    hook_.Remove();
    SetupWindow();
}

void PortSummaryDialog::OpenHelp() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpPortSummaryContext);
}

}  // namespace lg
