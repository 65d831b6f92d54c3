// The monitoring tick of the main window: timers 1 to 4 and the comm driver's notifications.
// On every sample it reads the watched port's lines into the lamps, finds ring and carrier
// edges, plays the sounds, arms the comm spy, measures the TD/RD rates, writes the call logs
// and asks for a repaint only when something changed.
#pragma once

#include "monitor/call_log.h"
#include "monitor/shared_record.h"
#include "monitor/tick_host.h"
#include "platform/platform.h"

namespace lg {

class CommSpy;

constexpr UINT kSampleTimer = 1;
constexpr UINT kNotifyTimer = 2;
constexpr UINT kSetupSampleTimer = 3;
constexpr UINT kSplashTimer = 4;
// Timer 2 runs 18 times a second.
constexpr int kNotifyRate = 18;

class MonitorTick {
  public:
    MonitorTick(Platform& platform, SharedRecord& shared, CommSpy& spy, CallLog& log,
                TickHost& host);

    // WM_TIMER.
    void OnTimer(WPARAM timerId);
    // WM_COMMNOTIFY.
    void OnCommNotify(WPARAM id, LPARAM notification);
    // Asks the driver for the watched port's condition; a change refreshes the texts and the
    // panel.
    void FollowPortCondition();

  private:
    void sample(WPARAM timerId);
    void sampleParallel();
    void sampleSerialLines(std::int16_t id);
    void followActivity(std::uint32_t now);
    void armConnectCapture(std::uint32_t now);
    void armDialCapture();
    void armByteCounting();
    void measureRates();
    void carrierEdge();
    void repaint();
    void refreshStatusFromDcb(std::int16_t id);
    void sendCaptionRedraw();
    void play(const std::string& sound);
    bool lampsChanged() const;

    Platform& p_;
    SharedRecord& shared_;
    PortSettings& settings_;
    MonitorState& state_;
    LampState& lamps_;
    CommSpy& spy_;
    CallLog& log_;
    TickHost& host_;
};

}  // namespace lg
