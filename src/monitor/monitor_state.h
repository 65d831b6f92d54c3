// The run-time record of the main window, shared with the display and the setup dialogs.
#pragma once

#include <array>
#include <cstdint>

#include "platform/comm.h"
#include "platform/port_numbers.h"
#include "platform/win_types.h"

namespace lg {

constexpr std::int16_t kNoCommandLinePort = -99;
constexpr std::int16_t kInvalidCommandLinePort = -89;

// Index into PortAvailable: 0-3 COM1-COM4, 4-6 LPT1-LPT3; -1 for a number that names no port.
inline int portAvailableIndex(std::int16_t portNumber) {
    if (IsComPortNumber(portNumber)) return portNumber - 1;
    if (IsLptPortNumber(portNumber)) return kComPortCount + (portNumber - kLptNumberBase - 1);
    return -1;
}

enum class DcdLogState : std::int16_t { Idle = 0, CarrierSeen = 1, Written = 2 };

struct MonitorState {
    // The colour dialog's custom colours on palette displays, which every colour button shares
    // for the program's run.
    std::array<COLORREF, 16> paletteCustomColours{};

    // Start-up and port choice.
    std::int16_t PortNumber = 0;
    std::int16_t CommandLinePort = kNoCommandLinePort;
    bool autoPortCheck = false;
    std::array<bool, kPortCount> PortAvailable{};
    std::array<std::uint16_t, kComPortCount> ComBaseTable = kStandardComBase;
    std::array<std::uint16_t, kLptPortCount> LptBaseTable{};
    bool windows95 = false;
    HMENU systemMenu = 0;
    // What the driver last said about the watched port's device; shown while it is not Ok.
    PortCondition portCondition = PortCondition::Ok;
    // No port is watched yet, and COM1, where a first choice goes, has no device on this
    // machine: the caption says so until a port is watched.
    bool firstPortMissing = false;
    // No port is watched on a machine that guides a first start: the caption says so until one
    // is.
    bool noPortYet = false;

    // Sampling.
    bool notifyGranted = false;
    std::int16_t repaintCount = 0;
    bool panelRebuild = false;
    bool titleRebuild = false;
    bool updateNow = false;
    bool titleRefresh = false;
    bool connectArmed = false;
    bool dialArmed = false;
    bool activityOnTop = false;
    std::uint32_t lastActivityTick = 0;
    std::uint32_t carrierTick = 0;
    std::uint32_t connectTick = 0;
    bool autoExitPending = false;
    std::uint32_t autoExitTick = 0;
    std::uint32_t lastSpeedTick = 0;
    // The one device control block of the program: the port probes and the port switch read
    // into it, the tick and the paint refresh it (a GetCommState that fails leaves it as it
    // was), and the caption, the panel texts and the high-speed lamp show it.
    DCB dcb;
    DCB previousDcb;
    // The port whose line settings dcb holds, as read from it; 0 while none was read. Texts show
    // the watched port's line settings only once they were read from that port.
    std::int16_t dcbPort = 0;
    bool connectHook = false;
    bool dialHook = false;
    bool countHook = false;
    bool writeHook = false;
    HWND splash = 0;

    // Call logs.
    std::int16_t ringCount = 0;
    std::uint32_t lastRingTick = 0;
    DateTime callDate;
    DcdLogState dcdLogState = DcdLogState::Idle;
    DateTime connectionDate;

    // Window geometry and commands.
    int panelWidth = 10;
    int panelHeight = 10;
    int windowLeft = 0;
    int windowTop = 0;

    // Display.
    HWND titleTarget = 0;
    bool repaintOnce = false;
    int textLineHeight = 0;
    std::int32_t shownConnectSeconds = 0;
    std::int16_t showLogoAtStartup = 1;  // "Show Logo at Startup" of the main section
};

}  // namespace lg
