#include "monitor/sampling_tick.h"

#include "monitor/port_condition.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"
#include "settings/drawn_layout.h"
#include "spy/call_bytes.h"
#include "spy/comm_spy.h"

namespace lg {

namespace {

constexpr std::int32_t kConnectCaptureMs = 5000;
constexpr std::int32_t kDialCaptureMs = 2000;

// Tick counts wrap at 2^32; differences are taken as signed 32-bit numbers.
std::int32_t since(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

bool isModemLayout(std::int16_t layout) {
    return layout == 4 || layout == 5;
}

// The lamps whose change makes a repaint, by layout.
constexpr SerialLamp kBasicLamps[] = {kRI, kDCD, kDSR, kCTS, kTD, kRD};
constexpr SerialLamp kModemOnlyLamps[] = {kRTS, kDTR, kARQ};

}  // namespace

MonitorTick::MonitorTick(Platform& platform, SharedRecord& shared, CommSpy& spy, CallLog& log,
                         TickHost& host)
    : p_(platform),
      shared_(shared),
      settings_(shared.settings),
      state_(shared.state),
      lamps_(shared.lamps),
      spy_(spy),
      log_(log),
      host_(host) {}

void MonitorTick::OnTimer(WPARAM timerId) {
    switch (timerId) {
        case kNotifyTimer:
            if (state_.notifyGranted) {
                p_.windowing.PostMessage(host_.MainWindow(), WM_COMMNOTIFY,
                                         static_cast<WPARAM>(state_.PortNumber - 1), 0);
            }
            return;
        case kSplashTimer:
            p_.windowing.KillTimer(host_.MainWindow(), kSplashTimer);
            if (state_.splash) p_.windowing.DestroyWindow(state_.splash);
            state_.splash = 0;
            return;
        default:
            sample(timerId);
    }
}

void MonitorTick::OnCommNotify(WPARAM id, LPARAM notification) {
    if (id != static_cast<WPARAM>(state_.PortNumber - 1)) return;
    auto& lamp = lamps_.serial;
    lamp[kRD] = false;
    lamp[kTD] = false;
    if (notification & CN_RECEIVE) {
        lamp[kRD] = true;
        state_.repaintCount = 0;
    }
    if (notification & CN_TRANSMIT) {
        lamp[kTD] = true;
        state_.repaintCount = 0;
    }
    if (settings_.OnTop == 2) followActivity(p_.clock.GetTickCount());
    if (state_.repaintCount <= 2) p_.windowing.InvalidateRect(host_.MainWindow(), false);
}

void MonitorTick::sample(WPARAM timerId) {
    HWND window = host_.MainWindow();
    if (settings_.TimerInterval == 0) p_.windowing.KillTimer(window, kSampleTimer);
    if (state_.PortNumber >= kLptNumberBase) {
        sampleParallel();
        return;
    }
    // Without a chosen port there is nothing to read: the lamps stay dark.
    bool hasPort = IsComPortNumber(state_.PortNumber);
    std::int16_t id = static_cast<std::int16_t>(state_.PortNumber - 1);

    if (hasPort && (settings_.TimerInterval > 0 || state_.updateNow)) {
        if (settings_.HighSpeed == 1 && settings_.TimerInterval > 0) {
            state_.notifyGranted = p_.comm.EnableCommNotification(id, window, 1, 1);
        }
        host_.FollowNotification();
        sampleSerialLines(id);
        // The condition of the port goes with the sample of its lines (the history records both).
        FollowPortCondition();
        host_.LinesSampled();
        auto& lamp = lamps_.serial;
        bool dcd = lamp[kDCD];

        if (lamp[kRI] && !lamp[kPreviousRI] && settings_.RIPlaySound == 1) play(settings_.RISound);
        if (settings_.OnTop == 2) followActivity(p_.clock.GetTickCount());
        armConnectCapture(p_.clock.GetTickCount());
        if (settings_.LogDCD == 1) armDialCapture();
        if (dcd && since(p_.clock.GetTickCount(), state_.carrierTick) > kDialCaptureMs) {
            state_.dialArmed = false;
        }
        if ((settings_.LogDCD == 0 || settings_.DialNumber == 0 || !state_.dialArmed) &&
            state_.dialHook) {
            spy_.ReleaseRead();
            state_.dialHook = false;
        }
        armByteCounting();
        measureRates();
        if (!dcd) lamp[kARQ] = false;
        if (dcd != lamp[kPreviousDCD]) {
            carrierEdge();
        } else if (dcd) {
            FollowCallBytes(p_.comm, id, shared_.spy);
        }
        lamp[kPreviousDCD] = dcd;
        if (state_.autoExitPending &&
            since(p_.clock.GetTickCount(), state_.autoExitTick) >
                static_cast<std::int64_t>(settings_.CDAutoExitDelay) * 1000) {
            if (host_.EndSessionFromTimer(timerId)) return;
        }

        if (settings_.LogRI == 1) log_.RingStep(shared_, lamp[kRI], lamp[kPreviousRI]);
        lamp[kPreviousRI] = lamp[kRI];
        if (settings_.LogDCD == 1) log_.ConnectionStep(shared_, lamp[kDCD]);
    } else if (hasPort) {
        FollowPortCondition();
    }

    if (state_.titleRefresh) {
        host_.RefreshTexts();
        state_.titleRefresh = false;
    }
    repaint();
    if (hasPort) refreshStatusFromDcb(id);
    state_.updateNow = false;
}

void MonitorTick::FollowPortCondition() {
    PortCondition condition = WatchedPortCondition(p_.comm, state_);
    if (condition == state_.portCondition) return;
    // Lines that become unknown, or known again, change the images of their lamps.
    auto unknown = [](PortCondition c) { return c == PortCondition::LinesUnknown; };
    if (unknown(condition) != unknown(state_.portCondition)) state_.panelRebuild = true;
    state_.portCondition = condition;
    // A serial port that can be read again shows its line settings as they are now, not as
    // they were read (or not) while it could not be.
    if (condition == PortCondition::Ok && state_.PortNumber < kLptNumberBase) {
        DCB dcb = state_.dcb;
        if (p_.comm.GetCommState(static_cast<std::int16_t>(state_.PortNumber - 1), dcb) == 0) {
            state_.dcb = dcb;
            state_.dcbPort = state_.PortNumber;
        }
    }
    state_.repaintCount = 0;
    host_.RefreshTexts();
}

void MonitorTick::sampleSerialLines(std::int16_t id) {
    auto& lamp = lamps_.serial;
    const std::uint8_t* record = p_.comm.SetCommEventMask(id, 0);
    const std::uint8_t* msrCopy = record ? record + kCommRecordMsrOffset : nullptr;
    if (!state_.notifyGranted) {
        p_.comm.SetCommEventMask(id, EV_RXCHAR | EV_TXEMPTY);
        std::uint16_t events = p_.comm.GetCommEventMask(id, EV_RXCHAR | EV_TXEMPTY);
        lamp[kTD] = (events & EV_TXEMPTY) != 0;
        lamp[kRD] = (events & EV_RXCHAR) != 0;
    }
    std::uint16_t base = state_.ComBaseTable[static_cast<std::size_t>(state_.PortNumber - 1)];
    std::uint8_t msr = msrCopy ? *msrCopy : p_.hardware.inp(base + uart::kMsr);
    lamp[kCTS] = (msr & uart::kMsrCts) != 0;
    lamp[kDSR] = (msr & uart::kMsrDsr) != 0;
    lamp[kDCD] = (msr & uart::kMsrDcd) != 0;
    if (isModemLayout(settings_.NewOrientation)) {
        std::uint8_t mcr = p_.hardware.inp(base + uart::kMcr);
        lamp[kDTR] = (mcr & uart::kMcrDtr) != 0;
        lamp[kRTS] = (mcr & uart::kMcrRts) != 0;
    }
    lamp[kRI] = (p_.hardware.inp(base + uart::kMsr) & uart::kMsrRi) != 0;
}

void MonitorTick::followActivity(std::uint32_t now) {
    if (lamps_.serial[kTD] || lamps_.serial[kRD]) {
        state_.activityOnTop = true;
        state_.lastActivityTick = now;
    } else if (since(now, state_.lastActivityTick) >
               static_cast<std::int64_t>(settings_.AutoDelay) * 1000) {
        state_.activityOnTop = false;
    }
}

void MonitorTick::armConnectCapture(std::uint32_t now) {
    bool wanted = settings_.SpyConnectInDisplay == 1 || settings_.SpyConnectInTitle == 1;
    bool dcd = lamps_.serial[kDCD];
    if (wanted && state_.connectArmed && !state_.connectHook) {
        state_.connectHook = spy_.InstallRead();
    }
    if (dcd != lamps_.serial[kPreviousDCD] && dcd) state_.carrierTick = now;
    if (state_.connectArmed && dcd && since(now, state_.carrierTick) > kConnectCaptureMs) {
        state_.connectArmed = false;
        if (state_.connectHook) {
            spy_.ReleaseRead();
            state_.connectHook = false;
        }
    }
    if ((!wanted || !state_.connectArmed) && state_.connectHook) {
        state_.connectArmed = false;
        spy_.ReleaseRead();
        state_.connectHook = false;
    }
}

void MonitorTick::armDialCapture() {
    bool dcd = lamps_.serial[kDCD];
    if ((dcd || !state_.dialArmed) && state_.dialHook) {
        spy_.ReleaseRead();
        state_.dialHook = false;
    }
    if (!dcd && settings_.DialNumber == 1 && state_.dialArmed && !state_.dialHook) {
        if (spy_.InstallRead()) {
            state_.dialHook = true;
            state_.dialArmed = true;
            shared_.spy.dialString.clear();
        }
    }
}

void MonitorTick::armByteCounting() {
    bool wanted = settings_.SpySpeedInDisplay == 1 || settings_.SpySpeedInTitle == 1 ||
                  (settings_.LogTotalBytes == 1 && settings_.LogDCD == 1);
    if (wanted) {
        if (!state_.countHook) state_.countHook = spy_.InstallRead();
        if (!state_.writeHook) {
            spy_.InstallWrite();
            state_.writeHook = true;  // not retried when the install failed
        }
        return;
    }
    if (state_.countHook) {
        spy_.ReleaseRead();
        state_.countHook = false;
    }
    if (state_.writeHook) {
        spy_.ReleaseWrite();
        state_.writeHook = false;
    }
}

void MonitorTick::measureRates() {
    std::int64_t period = settings_.RDTDSpeedUpdate;
    if (period == 0) return;
    std::uint32_t t = p_.clock.GetTickCount();
    std::int64_t wholeSeconds = t / 1000;
    if (since(t, state_.lastSpeedTick) > 1000 && (wholeSeconds / period) * period == wholeSeconds) {
        SpyCounters& spy = shared_.spy;
        // The panel draws the rates and nothing else of the measurement: rates that stay as
        // they were change no pixel.
        const bool ratesChanged =
            spy.receivedSnapshot != spy.receivedCount || spy.sentSnapshot != spy.sentCount;
        spy.receivedSnapshot = spy.receivedCount;
        spy.receivedCount = 0;
        spy.sentSnapshot = spy.sentCount;
        spy.sentCount = 0;
        host_.RefreshTexts();
        if (ratesChanged) state_.repaintCount = 0;
        state_.lastSpeedTick = p_.clock.GetTickCount();
    }
}

void MonitorTick::carrierEdge() {
    auto& lamp = lamps_.serial;
    bool dcd = lamp[kDCD];
    if (dcd && settings_.ConnectPlaySound == 1) play(settings_.ConnectSound);
    if (!dcd && settings_.DisconnectPlaySound == 1) play(settings_.DisconnectSound);
    const auto id = static_cast<std::int16_t>(state_.PortNumber - 1);
    if (dcd) {
        StartCallBytes(p_.comm, id, shared_.spy);
        state_.carrierTick = p_.clock.GetTickCount();
        if (settings_.SpyConnectInTitle == 1) host_.RefreshTexts();
    } else {
        EndCallBytes(p_.comm, id, shared_.spy);
        shared_.spy.connectText.clear();
        state_.connectArmed =
            settings_.SpyConnectInDisplay == 1 || settings_.SpyConnectInTitle == 1;
        state_.dialArmed = settings_.DialNumber == 1;
        state_.titleRefresh = true;
    }
    state_.autoExitPending = !dcd && settings_.CDAutoExit == 1;
    if (state_.autoExitPending) state_.autoExitTick = p_.clock.GetTickCount();
    if (!dcd && (settings_.Title == 2 || settings_.DisplayConnectTime == 1)) sendCaptionRedraw();
    if (settings_.Title != 0 && settings_.DisplayConnectTime == 1) state_.titleRebuild = true;
    if (dcd) state_.connectTick = p_.clock.GetTickCount();
}

void MonitorTick::repaint() {
    HWND window = host_.MainWindow();
    auto paintNow = [&] {
        p_.windowing.InvalidateRect(window, false);
        if (state_.windows95) {
            p_.windowing.PostMessage(window, WM_PAINT, 0, 0);
        } else {
            p_.windowing.UpdateWindow(window);
        }
    };
    if (settings_.SmartUpdate == 0 || settings_.Title == 1 || settings_.Title == 2 ||
        settings_.DisplayConnectTime == 1) {
        paintNow();
        return;
    }
    if (state_.panelRebuild) state_.repaintCount = 0;
    if (lampsChanged()) state_.repaintCount = 0;
    if (state_.repaintCount <= 1) paintNow();
    lamps_.serialPrevious = lamps_.serial;
}

bool MonitorTick::lampsChanged() const {
    std::int16_t layout = DrawnLayout(settings_.NewOrientation);
    bool basic = (layout >= -5 && layout <= -1) || (layout >= 1 && layout <= 3);
    bool modem = isModemLayout(layout);
    if (!basic && !modem) return false;
    auto differs = [&](SerialLamp lamp) {
        return lamps_.serial[lamp] != lamps_.serialPrevious[lamp];
    };
    for (SerialLamp lamp : kBasicLamps) {
        if (differs(lamp)) return true;
    }
    if (modem) {
        for (SerialLamp lamp : kModemOnlyLamps) {
            if (differs(lamp)) return true;
        }
    }
    return false;
}

void MonitorTick::refreshStatusFromDcb(std::int16_t id) {
    if (!(settings_.TimerInterval > 0 || state_.updateNow)) return;
    if (settings_.StatusInDisplay != 1 && settings_.StatusInTitle != 1) return;
    DCB dcb = state_.dcb;
    const bool wasRead = state_.dcbPort == state_.PortNumber;
    if (p_.comm.GetCommState(id, dcb) == 0) {
        state_.dcb = dcb;
        state_.dcbPort = state_.PortNumber;
    }
    // Settings read for the first time are shown, whatever their rate.
    if (state_.dcb.BaudRate != state_.previousDcb.BaudRate ||
        wasRead != (state_.dcbPort == state_.PortNumber))
        host_.RefreshTexts();
    state_.previousDcb = state_.dcb;
}

void MonitorTick::sampleParallel() {
    if (settings_.TimerInterval <= 0) {
        state_.updateNow = false;
        return;
    }
    std::uint16_t base = IsLptPortNumber(state_.PortNumber)
                             ? state_.LptBaseTable[state_.PortNumber - kLptNumberBase - 1]
                             : 0;
    // A port without a base address has no registers to read.
    if (base != 0) {
        for (int reg = 0; reg < 3; ++reg) {
            std::uint8_t value = p_.hardware.inp(static_cast<std::uint16_t>(base + reg));
            for (int bit = 0; bit < 8; ++bit) {
                lamps_.parallel[static_cast<std::size_t>(reg * 8 + bit)] = (value >> bit) & 1;
            }
        }
    } else {
        lamps_.parallel.fill(false);
    }
    FollowPortCondition();
    HWND window = host_.MainWindow();
    if (settings_.SmartUpdate == 0) {
        p_.windowing.InvalidateRect(window, false);
        p_.windowing.UpdateWindow(window);
    } else {
        if (state_.panelRebuild) state_.repaintCount = 0;
        if (lamps_.parallel != lamps_.parallelPrevious) state_.repaintCount = 0;
        if (state_.repaintCount <= 1) {
            p_.windowing.InvalidateRect(window, false);
            p_.windowing.UpdateWindow(window);
        }
        lamps_.parallelPrevious = lamps_.parallel;
    }
    state_.updateNow = false;
}

void MonitorTick::sendCaptionRedraw() {
    HWND target = p_.windowing.GetActiveWindow();
    while (HWND parent = p_.windowing.GetParent(target)) target = parent;
    if (target) p_.windowing.SendMessage(target, WM_NCACTIVATE, 1, 0);
}

void MonitorTick::play(const std::string& sound) {
    p_.sound.sndPlaySound(sound, SND_SYNC);
}

}  // namespace lg
