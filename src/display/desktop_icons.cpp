// The pictures of the minimised window for the desktop's task bar and tray, at each size the
// desktop asks for. The icon panel is 36 x 36 pixels and the window's paint cuts it to the icon
// area, so that paint cannot serve them: each size is drawn from the lamps instead. A serial
// port's picture is the whole icon panel scaled, lamps and labels, at 32 and 48 pixels; at 16
// pixels, where six lamps and their labels would blur, the four line lamps CTS, RI, DCD and DSR two
// by two. A parallel port's 24 lamps are laid out anew at each size, three registers by eight bits.
#include <algorithm>

#include "display/lamp_display_impl.h"
#include "display/panel_frame.h"
#include "display/pixel_ops.h"

namespace lg {

namespace {

constexpr int kIconPanelSize = 36;
constexpr int kSmallestWithLabels = 32;

constexpr LampCell kLineLamps[] = {
    {0, 0, LampKind::Serial, kCTS},
    {1, 0, LampKind::Serial, kRI},
    {0, 1, LampKind::Serial, kDCD},
    {1, 1, LampKind::Serial, kDSR},
};

}  // namespace

std::vector<Image> LampDisplay::Impl::DesktopIcons(const LayoutInfo& layout) {
    std::vector<Image> icons;
    const bool parallel = layout.slot == kDisplayEmptySlot;
    for (int size : kDesktopIconSizes) {
        if (parallel) {
            icons.push_back(LampGridIcon(layout, size, layout.lamps, 3, 8));
        } else if (size >= kSmallestWithLabels) {
            icons.push_back(ScaleImage(WholeIconPanel(layout), size, size));
        } else {
            icons.push_back(LampGridIcon(layout, size, kLineLamps, 2, 2));
        }
    }
    return icons;
}

// The icon panel uncut: its background, every lamp and its frame.
Image LampDisplay::Impl::WholeIconPanel(const LayoutInfo& layout) {
    Image panel(kIconPanelSize, kIconPanelSize, Colours().background);
    const Image& background = backgroundSlots[layout.slot];
    BitBlt(panel, 0, 0, kIconPanelSize, kIconPanelSize, background, 0, 0);
    const LampState lamps = shared.lamps.shown();
    const bool portChosen = state.PortNumber != 0;
    for (const LampCell& cell : layout.lamps) {
        const bool lit = portChosen && LampLit(cell, lamps, settings, state.dcb.BaudRate);
        const bool unknown = LineUnknown(cell);
        DrawLamp(panel, lit && !unknown, cell.column, cell.row, layout.code, unknown);
    }
    DrawIconFrame(panel, kIconPanelSize, kIconPanelSize, settings.Icon3D);
    return panel;
}

// The cells' lamps, each image scaled into its place on a grid of columns x rows that fills the
// picture within the icon's frame, one pixel apart; where the rows would be too thin for a gap
// the frame goes, and where they still are the lamps touch.
Image LampDisplay::Impl::LampGridIcon(const LayoutInfo& layout, int size,
                                      std::span<const LampCell> cells, int columns, int rows) {
    Image icon(size, size, Colours().background);
    const int frame = size - 2 >= 2 * rows ? 1 : 0;
    const int inner = size - 2 * frame;
    const int cellWidth = inner / columns;
    const int cellHeight = inner / rows;
    const int gapX = cellWidth > 2 ? std::max(1, cellWidth / 6) : 0;
    const int gapY = cellHeight > 1 ? std::max(1, cellHeight / 6) : 0;
    const int left = frame + (inner - columns * cellWidth + gapX) / 2;
    const int top = frame + (inner - rows * cellHeight + gapY) / 2;
    const std::optional<LampImageSet> images = LampImagesFor(layout.code, settings.LampLook == 1);
    if (images) {
        const LampState lamps = shared.lamps.shown();
        const bool portChosen = state.PortNumber != 0;
        for (const LampCell& cell : cells) {
            const bool lit = portChosen && LampLit(cell, lamps, settings, state.dcb.BaudRate);
            const bool unknown = LineUnknown(cell);
            const Image& lamp =
                LampImage(*images, lit && !unknown, cell.column, layout.code, unknown);
            const Image scaled = ScaleImage(lamp, cellWidth - gapX, cellHeight - gapY);
            BitBlt(icon, left + cell.column * cellWidth, top + cell.row * cellHeight, scaled.width,
                   scaled.height, scaled, 0, 0);
        }
    }
    if (frame > 0) DrawIconFrame(icon, size, size, settings.Icon3D);
    return icon;
}

}  // namespace lg
