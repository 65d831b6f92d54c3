// Draws what the platform puts around the client area of a window: the one-pixel border and,
// while WS_DLGFRAME is set, the caption with its system-menu box, title and minimise box.
#pragma once

#include <QString>

class QPainter;

namespace lg {

struct WindowState;

void PaintWindowFrame(QPainter& painter, const WindowState& window);

// What the caption's bar shows of the window's text: the text at the caption's size or a size
// smaller, else the window's short text likewise, else as much of the text as whole glyphs
// allow with an ellipsis.
struct CaptionTitleFit {
    QString shown;
    int pixelSize = 0;
};
CaptionTitleFit FitCaptionTitle(const WindowState& window);

}  // namespace lg
