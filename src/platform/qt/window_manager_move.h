// Hands a drag of a window to the X11 window manager (_NET_WM_MOVERESIZE), from the point where
// the button went down: the window manager then keeps that point of the window under the
// pointer. (QWindow::startSystemMove starts from where the pointer is when it is called, which
// leaves the window behind by the distance the pointer moved before the drag began.)
#pragma once

#include <QPoint>

class QWidget;

namespace lg {

// False when Qt does not run on X11 or the window manager cannot move windows for us.
bool StartWindowManagerMove(QWidget& window, QPoint pressedAt);

}  // namespace lg
