// The frameless top-level widget that shows one window of the window system: its frame,
// caption and last client image. Input goes to the window system's entry points; dragging and
// the keyboard move are handled here, as they belong to the native window.
#pragma once

#include <QHelpEvent>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <deque>

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

class QtPresenter;
class WindowSystem;

class NativeWindow final : public QWidget {
    Q_OBJECT

  public:
    NativeWindow(QtPresenter& presenter, WindowSystem& windows, HWND handle, Qt::WindowFlags flags);

    HWND handle() const { return handle_; }
    // Places the widget where the model says, without reporting it back as a user's move.
    void placeAt(const QRect& geometry);
    // The client area shows the part of the window's image that the last paint changed.
    void showClientChange(const Rect& change);
    // The icon image last shown as the window's icon.
    const Image& liveIcon() const { return liveIcon_; }
    void setLiveIcon(const Image& icon) { liveIcon_ = icon; }
    void setTopmost(bool topmost);
    // The left button went down on the caption: a drag starts once the pointer moves.
    void armDrag(QPoint screen);
    void beginKeyboardMove();

  protected:
    bool event(QEvent* event) override;
    void showToolTip(const QHelpEvent& help);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void endKeyboardMove(bool keep);

    QtPresenter& presenter_;
    WindowSystem& windows_;
    HWND handle_;
    Image liveIcon_;
    std::deque<QPoint> placedPositions_;  // positions set from the model, not yet seen back
    bool dragArmed_ = false;
    bool manualDrag_ = false;
    QPoint pressPoint_;
    QPoint dragOffset_;
    bool keyboardMove_ = false;
    QPoint moveStart_;
};

}  // namespace lg
