// The main window: it owns the shared record, the lamp display, the comm spy, the call logs and
// the sampling tick, and the parts that do the window's work (the watched port, its DTR and RTS,
// its history, the lamps between samples, the timers, the frame); it sets them up in order,
// routes the window's messages and commands to them and closes the program in order.
#pragma once

#include <string>

#include "dialogs/setup_host.h"
#include "display/lamp_display.h"
#include "main_window/control_lines.h"
#include "main_window/fresh_lamp_watch.h"
#include "main_window/main_timers.h"
#include "main_window/port_switch.h"
#include "main_window/watched_port_history.h"
#include "main_window/window_context.h"
#include "main_window/window_frame.h"
#include "monitor/call_log.h"
#include "monitor/sampling_tick.h"
#include "monitor/shared_record.h"
#include "monitor/tick_host.h"
#include "platform/platform.h"
#include "spy/comm_spy.h"
#include "start_up/command_line.h"

namespace lg {

class MonitorWindow final : public WindowProc,
                            public TickHost,
                            public SetupHost,
                            public ToolTipSource {
  public:
    // Construction: reads "Default Port", the command line and the port's settings.
    explicit MonitorWindow(Platform& platform);
    ~MonitorWindow() override;

    // Creates the window, runs its set-up and shows it. False when set-up ended the program.
    bool Create();

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Over a lamp: what it stands for and its state; elsewhere the whole caption.
    std::string ToolTipAt(HWND window, Point client) override;

    // The close handler; false when the user chose to keep the program running. Without `ask`
    // the question during a call is not asked.
    bool Close(bool ask = true);
    // WM_TERMINATE: the program ends in order without asking; a call in progress is logged with
    // its end as it is now.
    void Terminate();

    HWND MainWindow() override { return w_.window; }
    void RefreshTexts() override;
    bool EndSessionFromTimer(WPARAM timerId) override;
    void LinesSampled() override;
    void FollowNotification() override;

    // What the setup dialogs ask of the main window.
    bool StartMainTimer(UINT id, int rate) override;
    void SendInitStringNow(HWND owner) override;
    void OpenPortSummary(HWND parent) override;

    SharedRecord& shared() { return shared_; }
    const std::string& settingsPath() const { return w_.iniPath; }
    bool closed() const { return w_.closed; }

  private:
    bool SetupWindow();
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    void OpenSetupAbout();
    void UpdateNow();

    Platform& p_;
    SharedRecord shared_;
    WindowContext w_;
    CommandLine commandLine_;
    bool setupOpen_ = false;
    LampDisplay display_;
    CommSpy spy_;
    CallLog log_;
    MonitorTick tick_;
    WatchedPortHistory history_;
    FreshLampWatch fresh_;
    MainTimers timers_;
    WindowFrame frame_;
    ControlLines controlLines_;
    PortSwitch ports_;
};

}  // namespace lg
