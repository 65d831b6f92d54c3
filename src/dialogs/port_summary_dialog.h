// The modal Comm Port Summary, opened from Setup & About: the probes of every port and the
// SYSTEM.INI and WIN.INI settings on one screen, filled when it opens and again on Update.
// "&Edit SYSTEM files" opens SYSTEM.INI and WIN.INI in the system file editor; "&HELP" and F1
// open help context 9.
#pragma once

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "monitor/monitor_state.h"

namespace lg {

// Buttons of the summary (O&K is IDOK).
constexpr int kSummaryEditSystemFiles = 105;
constexpr int kSummaryUpdate = 106;
constexpr int kSummaryHelp = 107;

class PortSummaryDialog final : public ModalDialog {
  public:
    // state: the monitor's, for the watched port, the automatic port check and the COM base
    // address table.
    PortSummaryDialog(Platform& platform, const MonitorState& state);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    void EditSystemFiles();
    void Update();
    void OpenHelp();

    const MonitorState& state_;
    DialogHelpHook hook_;
};

}  // namespace lg
