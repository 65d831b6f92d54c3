// The settings of the watched port: one field per key of its section of LINEGLOW.INI. A field
// is named after its key. Before the first load every field is 0 (or empty); the defaults of
// the keys apply when a section is read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace lg {

struct PortSettings {
    std::int16_t WindowPositionX = 0;   // "Window Position X"
    std::int16_t WindowPositionY = 0;   // "Window Position Y"
    std::int16_t NewOrientation = 0;    // layout 1-6; negative: minimised
    std::int16_t OrientationTitle = 0;  // "Orientation Title"
    std::int16_t HighSpeed = 0;
    std::int16_t LampLook = 0;
    std::int16_t OnTop = 0;
    std::int32_t AutoDelay = 0;
    std::string ModemInitString;  // at most 49 characters
    std::int16_t InitModem = 0;
    std::int32_t BackgroundColor = 0;  // COLORREF values
    std::int32_t TextColor = 0;
    std::int32_t LightColorOn = 0;
    std::int32_t LightColorOff = 0;
    std::int16_t RIPlaySound = 0;
    std::string RISound;
    std::int16_t ConnectPlaySound = 0;
    std::string ConnectSound;
    std::int16_t DisconnectPlaySound = 0;
    std::string DisconnectSound;
    std::int16_t StatusInDisplay = 0;      // "Status in Display"
    std::int16_t StatusInTitle = 0;        // "Status in Title"
    std::int16_t SpyConnectInDisplay = 0;  // "SPY Connect in Display"
    std::int16_t SpyConnectInTitle = 0;    // "SPY Connect in Title"
    std::int16_t SpySpeedInDisplay = 0;    // "SPY Speed in Display"
    std::int16_t SpySpeedInTitle = 0;      // "SPY Speed in Title"
    std::int16_t LogRI = 0;                // "Log RI"
    std::int16_t LogDCD = 0;               // "Log DCD"
    std::int16_t DisplayConnectTime = 0;   // "Display connect time"
    std::int16_t DCDInterval = 0;          // "DCD Interval"
    std::int16_t TimerInterval = 0;        // "Timer Interval"
    std::int16_t NoTitleBar = 0;           // "No Title Bar"
    std::int16_t SmartUpdate = 0;
    std::int16_t Title = 0;
    std::int16_t TitleBarLeft = 0;      // "TitleBar Left"
    std::int16_t TitleLogLeft = 0;      // "TitleLog Left"
    std::int16_t TitleBarOffset = 0;    // "TitleBar Offset"
    std::int16_t Icon3D = 0;            // "3D Icon"
    std::int16_t Display3D = 0;         // "3D Display"
    std::int16_t Title3D = 0;           // "3D Title"
    std::int16_t CDAutoExit = 0;        // "CD Auto Exit"
    std::int32_t CDAutoExitDelay = 0;   // "CD Auto Exit Delay"
    std::int16_t NegotiationDelay = 0;  // "Negotiation Delay"
    std::int16_t DialNumber = 0;        // "Dial number"
    std::int16_t RDTDSpeedUpdate = 0;   // "RD/TD Speed Update"
    std::int16_t FontSizeSPY = 0;       // "Font Size SPY"
    std::string FontStyleSPY;           // "Font Style SPY"
    std::int16_t LogTotalBytes = 0;     // "Log total bytes"

    friend bool operator==(const PortSettings&, const PortSettings&) = default;
};

}  // namespace lg
