// The modal Comm Port Summary, opened from Setup & About: the probes of every port and the
// SYSTEM.INI and WIN.INI settings on one screen, filled when it opens and again on Update.
// "&Edit SYSTEM files" opens SYSTEM.INI and WIN.INI in the system file editor; "&HELP" and F1
// open help context 9.
#pragma once

#include "monitor/monitor_state.h"
#include "platform/platform.h"

namespace lg {

class PortSummaryDialog final : public DialogProc {
  public:
    // state: the monitor's, for the watched port, the automatic port check and the COM base
    // address table.
    PortSummaryDialog(Platform& platform, const MonitorState& state);
    ~PortSummaryDialog() override;
    PortSummaryDialog(const PortSummaryDialog&) = delete;
    PortSummaryDialog& operator=(const PortSummaryDialog&) = delete;

    // Runs the dialog modally over parent until it is closed.
    int Execute(HWND parent);

    bool DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void SetupWindow(HWND dialog);
    void EditSystemFiles(HWND dialog);
    void Update(HWND dialog);
    void OpenHelp(HWND dialog);

    Platform& p_;
    const MonitorState& state_;
};

}  // namespace lg
