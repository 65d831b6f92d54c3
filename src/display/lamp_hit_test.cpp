#include "display/lamp_hit_test.h"

#include <algorithm>

#include "display/layout_table.h"

namespace lg {

namespace {
// The lamps of the single-row panels start at row 2 and their labels end at row 20; the lamps
// of the two large panels are 20 pixels square, with their labels beside them.
constexpr int kSingleRowCellHeight = 19;
constexpr int kLargeLampSize = 20;

int CellHeight(const LayoutInfo& layout) {
    return layout.code >= 3 ? kSingleRowCellHeight : kLargeLampSize;
}

// The centring of the panel's lamps in a window wider than the image area.
int Centring(const LayoutInfo& layout, int clientWidth) {
    const int width = std::max(layout.imageWidth, clientWidth);
    return static_cast<int>((width - layout.imageWidth) / 2.0 + 0.5);
}
}  // namespace

std::optional<SerialLamp> SerialLampAt(int layoutCode, Point client, int clientWidth) {
    const LayoutInfo* layout = FindLayout(layoutCode);
    if (!layout || layout->isIcon() || layoutCode > 5) return std::nullopt;
    const LampGrid& grid = layout->grid;
    const int left = grid.x0 + Centring(*layout, clientWidth);
    for (const LampCell& cell : layout->lamps) {
        if (cell.kind != LampKind::Serial) continue;
        const int x = left + cell.column * grid.dx;
        const int y = grid.y0 + cell.row * grid.dy;
        const int width = std::min(grid.dx, kLargeLampSize);
        if (client.x >= x && client.x < x + width && client.y >= y &&
            client.y < y + CellHeight(*layout)) {
            return static_cast<SerialLamp>(cell.index);
        }
    }
    return std::nullopt;
}

const LampCell* LampCellAt(int layoutCode, Point client, int clientWidth) {
    const LayoutInfo* layout = FindLayout(layoutCode);
    if (!layout || layout->isIcon()) return nullptr;
    const LampGrid& grid = layout->grid;
    const int left = grid.x0 + Centring(*layout, clientWidth);
    // The single-row panels' labels end at row 20; the other layouts' cells are dy high.
    const int height = layout->hasTextLines() ? kSingleRowCellHeight + 1 : grid.dy;
    for (const LampCell& cell : layout->lamps) {
        const int x = left + cell.column * grid.dx;
        const int y = grid.y0 + cell.row * grid.dy;
        if (client.x >= x && client.x < x + grid.dx && client.y >= y && client.y < y + height)
            return &cell;
    }
    return nullptr;
}

}  // namespace lg
