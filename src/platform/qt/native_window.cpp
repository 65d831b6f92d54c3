#include "platform/qt/native_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "platform/core/window_geometry.h"
#include "platform/core/window_system.h"
#include "platform/qt/caption_painter.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_presenter.h"
#include "platform/qt/window_manager_move.h"

namespace lg {

namespace {
constexpr std::size_t kMaxPlacedPositions = 8;
constexpr int kKeyboardMoveStep = 8;

Point ToPoint(const QPoint& p) {
    return Point{p.x(), p.y()};
}
QPoint GlobalOf(const QMouseEvent* event) {
    return event->globalPosition().toPoint();
}
WPARAM KeysOf(const QMouseEvent* event) {
    WPARAM keys = 0;
    if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    return keys;
}
}  // namespace

NativeWindow::NativeWindow(QtPresenter& presenter, WindowSystem& windows, HWND handle,
                           Qt::WindowFlags flags)
    : QWidget(nullptr, flags), presenter_(presenter), windows_(windows), handle_(handle) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool NativeWindow::event(QEvent* event) {
    // This widget may be destroyed by the window system while it handles the event; the
    // presenter then keeps it until the handler has returned.
    QtPresenter& presenter = presenter_;
    presenter.enterEvent();
    const bool handled = QWidget::event(event);
    presenter.leaveEvent();
    return handled;
}

void NativeWindow::placeAt(const QRect& geometry) {
    const bool fixed = minimumSize() == geometry.size() && maximumSize() == geometry.size();
    if (geometry == this->geometry() && fixed) return;
    if (geometry.topLeft() != pos()) {
        placedPositions_.push_back(geometry.topLeft());
        if (placedPositions_.size() > kMaxPlacedPositions) placedPositions_.pop_front();
    }
    // The window manager gets a minimum and a maximum size equal to the window's own, so that
    // it neither resizes nor maximises it. The limits are opened first, so that a new size and
    // position reach it in one step.
    if (!fixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setGeometry(geometry);
    if (!fixed) setFixedSize(geometry.size());
}

void NativeWindow::setTopmost(bool topmost) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (flags == windowFlags()) return;
    if (QWindow* native = windowHandle()) {
        // Changed on the live window: QWidget::setWindowFlags would hide it.
        overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void NativeWindow::paintEvent(QPaintEvent*) {
    const WindowState* state = windows_.window(handle_);
    if (!state) return;
    QPainter painter(this);
    // On a HiDPI screen every pixel of the panel becomes a block of whole device pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const Rect client = ClientAreaOf(state->style, state->size());
    const QRect clientRect(client.left, client.top, client.width(), client.height());
    painter.fillRect(clientRect, ToQColor(state->background));
    if (!clientImage_.isNull()) {
        painter.save();
        painter.setClipRect(clientRect);
        painter.drawImage(clientRect.topLeft(), clientImage_);
        painter.restore();
    }
    PaintWindowFrame(painter, *state);
}

void NativeWindow::armDrag(QPoint screen) {
    dragArmed_ = true;
    manualDrag_ = false;
    pressPoint_ = screen;
}

void NativeWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint global = GlobalOf(event);
    if (keyboardMove_) {
        endKeyboardMove(true);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        dragArmed_ = false;
        windows_.mousePress(handle_, ToPoint(global), KeysOf(event));
    } else if (event->button() == Qt::RightButton) {
        windows_.mouseRightPress(handle_, ToPoint(global));
    }
}

void NativeWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = GlobalOf(event);
    if (keyboardMove_) {
        move(global - dragOffset_);
        return;
    }
    if (dragArmed_ && (event->buttons() & Qt::LeftButton) &&
        (global - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        dragArmed_ = false;
        dragOffset_ = pressPoint_ - pos();
        // The window manager moves the window, from the point where it was grabbed.
        QWindow* native = windowHandle();
        if (!StartWindowManagerMove(*this, pressPoint_) &&
            (!native || !native->startSystemMove())) {
            manualDrag_ = true;
        }
    }
    if (manualDrag_ && (event->buttons() & Qt::LeftButton)) move(global - dragOffset_);
}

void NativeWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed_ = false;
    manualDrag_ = false;
    if (event->button() == Qt::LeftButton)
        windows_.mouseRelease(handle_, ToPoint(GlobalOf(event)), KeysOf(event));
}

void NativeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || keyboardMove_) return;
    dragArmed_ = false;
    windows_.mouseDoubleClick(handle_, ToPoint(GlobalOf(event)));
}

void NativeWindow::beginKeyboardMove() {
    if (keyboardMove_) return;
    keyboardMove_ = true;
    dragArmed_ = manualDrag_ = false;
    moveStart_ = pos();
    dragOffset_ = QPoint(width() / 2, kWindowBorder + kCaptionHeight / 2);
    QCursor::setPos(pos() + dragOffset_);
    setMouseTracking(true);  // pointer moves arrive with no button held
    grabMouse();
    grabKeyboard();
}

void NativeWindow::endKeyboardMove(bool keep) {
    keyboardMove_ = false;
    setMouseTracking(false);
    releaseMouse();
    releaseKeyboard();
    if (!keep) move(moveStart_);
}

void NativeWindow::keyPressEvent(QKeyEvent* event) {
    if (keyboardMove_) {
        QPoint step;
        switch (event->key()) {
            case Qt::Key_Left:
                step = QPoint(-kKeyboardMoveStep, 0);
                break;
            case Qt::Key_Right:
                step = QPoint(kKeyboardMoveStep, 0);
                break;
            case Qt::Key_Up:
                step = QPoint(0, -kKeyboardMoveStep);
                break;
            case Qt::Key_Down:
                step = QPoint(0, kKeyboardMoveStep);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                endKeyboardMove(true);
                return;
            case Qt::Key_Escape:
                endKeyboardMove(false);
                return;
            default:
                return;
        }
        move(pos() + step);
        QCursor::setPos(pos() + dragOffset_);
        return;
    }
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::AltModifier)) {
        windows_.systemMenuKey(handle_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void NativeWindow::moveEvent(QMoveEvent*) {
    const QPoint now = pos();
    auto placed = std::find(placedPositions_.begin(), placedPositions_.end(), now);
    if (placed != placedPositions_.end()) {
        placedPositions_.erase(placedPositions_.begin(), placed + 1);
        return;
    }
    if (isVisible() && !isMinimized()) windows_.nativeMoved(handle_, ToPoint(now));
}

void NativeWindow::closeEvent(QCloseEvent* event) {
    // The program decides: the close request reaches it as SC_CLOSE.
    event->ignore();
    windows_.closeRequest(handle_);
}

void NativeWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const WindowState* state = windows_.window(handle_);
    if (!state) return;
    if (event->type() == QEvent::ActivationChange) {
        // The desktop raises a window it activates; what the window owns goes above it again.
        if (isActiveWindow()) presenter_.raiseOwnedWindows(handle_);
        windows_.nativeActivated(handle_, isActiveWindow());
    } else if (event->type() == QEvent::WindowStateChange && isVisible()) {
        // Only a difference from the model is the desktop's doing.
        if (isMinimized() && !state->iconic)
            windows_.minimizeRequest(handle_);
        else if (!isMinimized() && state->iconic)
            windows_.restoreRequest(handle_);
    }
}

}  // namespace lg
