// The main window: it chooses the watched port, runs the timers, owns the shared record, the
// lamp display, the comm spy and the call logs, answers the system-menu commands and closes the
// program in order.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "dialogs/setup_host.h"
#include "display/lamp_display.h"
#include "history/port_history.h"
#include "monitor/call_log.h"
#include "monitor/sampling_tick.h"
#include "monitor/shared_record.h"
#include "monitor/tick_host.h"
#include "platform/platform.h"
#include "spy/comm_spy.h"

namespace lg {

// System-menu commands of the main window.
constexpr UINT kCmdSetupAbout = 301;
constexpr UINT kCmdUpdateNow = 300;
constexpr UINT kCmdFirstCom = 101;
constexpr UINT kCmdFirstLpt = 201;
constexpr UINT kCmdDevice = 302;
constexpr UINT kCmdHistory = 303;
constexpr UINT kCmdRaiseDropDtr = 304;
constexpr UINT kCmdRaiseDropRts = 305;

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

    HWND MainWindow() override { return window_; }
    void RefreshTexts() override;
    bool EndSessionFromTimer(WPARAM timerId) override;
    void LinesSampled() override;
    void FollowNotification() override;

    // What the setup dialogs ask of the main window.
    bool StartMainTimer(UINT id, int rate) override;
    void SendInitStringNow(HWND owner) override;
    void OpenPortSummary(HWND parent) override;

    SharedRecord& shared() { return shared_; }
    const std::string& settingsPath() const { return iniPath_; }
    bool closed() const { return closed_; }

private:
    bool SetupWindow();
    void LoadSettings();
    void SaveSettings();
    void ChoosePortWithoutCheck();
    bool ChoosePortWithCheck();
    void BuildPortMenu();
    void EnableNotification();
    void StartSplashAndSound();
    std::uint16_t MenuId(std::int16_t portNumber) const;
    HWND ActiveTopLevel();

    // Commands and window behaviour.
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    void SwitchPort(std::int16_t portNumber);
    void OpenSetupAbout();
    void ChooseDevice();
    void FollowPortDevice();
    void UpdateNow();
    void Minimize();
    LRESULT OnQueryOpen();
    void ToggleCaption();
    void OnMove(LPARAM clientOrigin);
    void RestartSampleTimer();
    void ResetUpdateNowItem();

    // DTR and RTS under the user's hand (control_line_commands.cpp).
    void AppendControlLineItems();
    void OnInitMenu(HMENU menu);
    void ToggleControlLine(SerialLamp line);
    LRESULT OnHitTest(WPARAM wParam, LPARAM lParam);
    void OnLeftButtonDown(WPARAM keys, LPARAM clientPoint);
    void OnLeftButtonUp(WPARAM keys, LPARAM clientPoint);
    std::optional<SerialLamp> ControlLampAt(Point client);
    std::uint8_t ReadModemControl();

    // Lamps within a frame of a line change (fresh_lamps.cpp).
    void FollowLinesAtSample();
    void EndLineWatch();
    void OnCommLines(WPARAM id, LPARAM report);
    void PaintLampsNow();

    // The history of the watched port (history_commands.cpp).
    void RestartHistory();
    void OpenHistory();
    void RecordHistory(bool readControlLines);
    void LeaveHistory();

    Platform& p_;
    SharedRecord shared_;
    std::string iniPath_;
    CommandLine commandLine_;
    HWND window_ = 0;
    bool closed_ = false;
    // Timer 2 runs while notifications are granted (it was started at set-up, where a refusal
    // ends the program).
    bool notifyTimerRunning_ = false;
    bool notifyTimerRefused_ = false;
    bool setupOpen_ = false;
    std::optional<SerialLamp> pressedLamp_;  // a DTR or RTS lamp the left button went down on
    bool deviceOpen_ = false;
    LampDisplay display_;
    CommSpy spy_;
    CallLog log_;
    MonitorTick tick_;
    PortHistory history_;
    std::uint8_t historyControlLines_ = 0;  // DTR and RTS as last read, outside the modem layouts
};

}  // namespace lg
