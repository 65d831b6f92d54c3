// Draws what the platform puts around the client area of a window: the one-pixel border and,
// while WS_DLGFRAME is set, the caption with its system-menu box, title and minimise box.
#pragma once

class QPainter;

namespace lg {

struct WindowState;

void PaintWindowFrame(QPainter& painter, const WindowState& window);

}  // namespace lg
