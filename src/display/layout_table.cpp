#include "display/layout_table.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "display/status_texts.h"
#include "platform/comm.h"

namespace lg {

namespace {

constexpr LampCell Serial(int column, int row, SerialLamp lamp) {
    return LampCell{column, row, LampKind::Serial, lamp};
}
constexpr LampCell Special(int column, LampKind kind) {
    return LampCell{column, 0, kind, 0};
}

constexpr LampCell kSquareLamps[] = {
    Serial(0, 0, kCTS), Serial(1, 0, kRI), Serial(2, 0, kDCD),
    Serial(0, 1, kDSR), Serial(1, 1, kTD), Serial(2, 1, kRD),
};

constexpr LampCell kRowOfSixLamps[] = {
    Serial(0, 0, kCTS), Serial(1, 0, kRI), Serial(2, 0, kDCD),
    Serial(3, 0, kDSR), Serial(4, 0, kTD), Serial(5, 0, kRD),
};

constexpr LampCell kModemLamps[] = {
    Special(0, LampKind::HighSpeed),
    Serial(1, 0, kRI),
    Serial(2, 0, kDCD),
    Serial(3, 0, kRD),
    Serial(4, 0, kTD),
    Serial(5, 0, kDTR),
    Serial(6, 0, kDSR),
    Serial(7, 0, kRTS),
    Serial(8, 0, kCTS),
};

constexpr LampCell kCourierLamps[] = {
    Special(0, LampKind::HighSpeed),
    Serial(1, 0, kRI),
    Serial(2, 0, kDCD),
    Special(3, LampKind::Dark),
    Serial(4, 0, kRD),
    Serial(5, 0, kTD),
    Serial(6, 0, kDTR),
    Serial(7, 0, kDSR),
    Serial(8, 0, kRTS),
    Serial(9, 0, kCTS),
    Special(10, LampKind::Dark),
    Special(11, LampKind::Arq),
};

// Column 0 data, 1 status, 2 control register; row r shows bit 7 - r.
constexpr std::array<LampCell, kParallelLampCount> MakeParallelLamps() {
    std::array<LampCell, kParallelLampCount> cells{};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 8; ++row) {
            cells[column * 8 + row] =
                LampCell{column, row, LampKind::Parallel, 8 * column + 7 - row};
        }
    }
    return cells;
}
constexpr std::array<LampCell, kParallelLampCount> kParallelLamps = MakeParallelLamps();

constexpr std::string_view kBackgroundNames[kBackgroundSlotCount] = {
    "SQUARE",  "HORIZ",    "HORIZ_SMALL", "HORIZ_MODEM",
    "COURIER", "PARALLEL", "DISPLAY",     "DISPLAY_Empty",
};

constexpr LayoutInfo Layout(int code, BackgroundSlot slot, int w, int h, LampGrid grid,
                            std::span<const LampCell> lamps) {
    return LayoutInfo{code, slot, kBackgroundNames[slot], w, h, grid, lamps};
}

const LayoutInfo kLayouts[] = {
    Layout(1, kSquareSlot, 100, 70, {8, 2, 31, 32}, kSquareLamps),
    Layout(2, kHorizSlot, 183, 40, {3, 2, 31, 32}, kRowOfSixLamps),
    Layout(3, kHorizSmallSlot, 104, 27, {6, 2, 16, 1}, kRowOfSixLamps),
    Layout(4, kHorizModemSlot, 123, 27, {3, 2, 13, 15}, kModemLamps),
    Layout(5, kCourierSlot, 173, 27, {8, 2, 13, 15}, kCourierLamps),
    Layout(6, kParallelSlot, 124, 71, {1, 11, 39, 7}, kParallelLamps),
    Layout(-1, kDisplaySlot, 36, 36, {2, 1, 11, 17}, kSquareLamps),
    Layout(-2, kDisplaySlot, 36, 36, {2, 1, 11, 17}, kSquareLamps),
    Layout(-3, kDisplaySlot, 36, 36, {2, 1, 11, 17}, kSquareLamps),
    Layout(-4, kDisplaySlot, 36, 36, {2, 1, 11, 17}, kSquareLamps),
    Layout(-5, kDisplaySlot, 36, 36, {2, 1, 11, 17}, kSquareLamps),
    Layout(-6, kDisplayEmptySlot, 36, 36, {2, 1, 11, 5}, kParallelLamps),
};

const TitleStripInfo kTitleStrips[] = {
    {3, 94, {"TITLE0", "TITLE1", "TITLE2"}, kRowOfSixLamps},
    {4, 138, {"TITLE10", "TITLE11", "TITLE12"}, kModemLamps},
    {5, 185, {"TITLE20", "TITLE21", "TITLE22"}, kCourierLamps},
};

constexpr long kHighSpeedThreshold = 9600;

}  // namespace

const LayoutInfo* FindLayout(int code) {
    for (const LayoutInfo& layout : kLayouts) {
        if (layout.code == code) return &layout;
    }
    return nullptr;
}

std::string_view BackgroundResourceName(BackgroundSlot slot) {
    return kBackgroundNames[slot];
}

Size LayoutWindowSize(const LayoutInfo& layout, int captionHeight) {
    return Size{layout.imageWidth, captionHeight + layout.imageHeight};
}

const TitleStripInfo* FindTitleStrip(int orientationTitle) {
    int magnitude = std::abs(orientationTitle);
    for (const TitleStripInfo& strip : kTitleStrips) {
        if (strip.orientation == magnitude) return &strip;
    }
    return nullptr;
}

std::string_view TitleStripResource(const TitleStripInfo& strip, int title3D) {
    return strip.resources[(title3D == 1 || title3D == 2) ? title3D : 0];
}

LampGrid TitleStripGrid(int title3D) {
    return LampGrid{3, title3D == 0 ? 1 : 2, 15, 1};
}

bool HighSpeedLit(std::uint32_t baudRate) {
    if (IsRateIndex(baudRate)) return baudRate > CBR_9600;
    std::optional<long> rate = ShownBaudRate(baudRate);
    return rate && *rate > kHighSpeedThreshold;
}

bool LampLit(const LampCell& cell, const LampState& lamps, const PortSettings& settings,
             std::uint32_t baudRate) {
    switch (cell.kind) {
        case LampKind::Serial:
            return lamps.serial[cell.index];
        case LampKind::Parallel:
            return lamps.parallel[cell.index];
        case LampKind::HighSpeed:
            return HighSpeedLit(baudRate);
        case LampKind::Dark:
            return false;
        case LampKind::Arq:
            return (settings.SpyConnectInDisplay == 1 || settings.SpyConnectInTitle == 1) &&
                   lamps.serial[kARQ];
    }
    return false;
}

}  // namespace lg
