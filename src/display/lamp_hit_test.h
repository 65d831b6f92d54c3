// Which lamp of the panel lies under a point of the client area: the lamp's cell of the layout
// grid, from the top of the lamp image to the bottom of its label.
#pragma once

#include <optional>

#include "display/layout_table.h"
#include "monitor/lamp_state.h"
#include "platform/win_types.h"

namespace lg {

// The serial lamp at a client point of the panel of layout code (1-5); nothing over a cell of
// another kind (high speed, ARQ), between cells, over the text lines and on icons.
std::optional<SerialLamp> SerialLampAt(int layoutCode, Point client, int clientWidth);

// The cell of any lamp (high speed, OH, SYN, ARQ and the parallel bits too) at a client point of
// the panel of layout code (1-6), lamp and label and the gap to the next lamp; nullptr between
// the rows, over the text lines and on icons.
const LampCell* LampCellAt(int layoutCode, Point client, int clientWidth);

}  // namespace lg
