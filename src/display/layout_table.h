// The layout table: for every panel layout, icon kind and the title strip the background
// bitmap, the used image area, the window size, the lamp grid and which lamp sits in which cell.
// A lamp layout code is a NewOrientation value (1-6 panels, -1..-6 icons) or kTitleStripCode.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "monitor/lamp_state.h"
#include "platform/win_types.h"
#include "settings/port_settings.h"

namespace lg {

constexpr int kTitleStripCode = 10;
constexpr int kTitleStripHeight = 18;

// Where a cell's lamp comes from.
enum class LampKind : std::uint8_t {
    Serial,     // LampState::serial[index]
    Parallel,   // LampState::parallel[index]
    HighSpeed,  // lit while the port runs above 9600 bits per second
    Dark,       // always drawn dark
    Arq,        // the ARQ lamp, shown only while a spy connect setting is on
};

struct LampCell {
    int column;
    int row;
    LampKind kind;
    int index;  // for Serial and Parallel
};

// Top-left corner of the lamp at (column, row): (x0 + column * dx, y0 + row * dy).
struct LampGrid {
    int x0;
    int y0;
    int dx;
    int dy;
};

// The eight panel backgrounds, each with its own cache slot.
enum BackgroundSlot : int {
    kSquareSlot,
    kHorizSlot,
    kHorizSmallSlot,
    kHorizModemSlot,
    kCourierSlot,
    kParallelSlot,
    kDisplaySlot,
    kDisplayEmptySlot,
    kBackgroundSlotCount,
};

struct LayoutInfo {
    int code;
    BackgroundSlot slot;
    std::string_view background;  // resource name
    int imageWidth;
    int imageHeight;
    LampGrid grid;
    std::span<const LampCell> lamps;

    bool isIcon() const { return code < 0; }
    // Layouts 3 to 5 grow by the text lines under their single row of lamps.
    bool hasTextLines() const { return code >= 3 && code <= 5; }
    bool hasHighSpeedLamp() const { return code == 4 || code == 5; }
};

// Layouts 1-6 and icons -1..-6; nullptr for any other value.
const LayoutInfo* FindLayout(int code);
std::string_view BackgroundResourceName(BackgroundSlot slot);

// The whole window, caption and border included, of a panel layout (not for icons).
Size LayoutWindowSize(const LayoutInfo& layout, int captionHeight);

struct TitleStripInfo {
    int orientation;                // 3, 4 or 5
    int width;                      // the shown part of the strip bitmap
    std::string_view resources[3];  // by 3D Title: normal, recessed, raised
    std::span<const LampCell> lamps;
};

// By the magnitude of Orientation Title; nullptr when it is not 3, 4 or 5.
const TitleStripInfo* FindTitleStrip(int orientationTitle);
// 3D Title 1 is recessed, 2 raised, anything else the flat strip.
std::string_view TitleStripResource(const TitleStripInfo& strip, int title3D);
LampGrid TitleStripGrid(int title3D);

// The high-speed lamp from a DCB BaudRate: a rate index above CBR_9600, or a rate shown
// (ShownBaudRate) above 9600.
bool HighSpeedLit(std::uint32_t baudRate);

// Whether the lamp of a cell is lit.
bool LampLit(const LampCell& cell, const LampState& lamps, const PortSettings& settings,
             std::uint32_t baudRate);

}  // namespace lg
