#include "platform/qt/native_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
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
// Shift+F10 and the Menu key, the desktop's keys for a window's menu, and Alt+Space where the
// window manager leaves that to the window.
bool OpensSystemMenu(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
           (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_Space && (modifiers & Qt::AltModifier));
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
    if (event->type() == QEvent::ToolTip) {
        showToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    presenter.enterEvent();
    const bool handled = QWidget::event(event);
    presenter.leaveEvent();
    return handled;
}

// The window's own words for the point under the pointer; they follow the pointer from lamp to
// lamp and go where it has none.
void NativeWindow::showToolTip(const QHelpEvent& help) {
    const std::string text = windows_.toolTipAt(handle_, ToPoint(help.pos()));
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(help.globalPos(), QString::fromStdString(text), this);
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

namespace {

// Whether what the painter draws on ends up opaque, as RGBX pixels with 0 in the fourth byte
// need it to show as they are.
bool OpaqueTarget(QPainter& painter) {
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const auto* image = device && device->devType() == QInternal::Image
                            ? static_cast<const QImage*>(device)
                            : nullptr;
    return image && !image->hasAlphaChannel();
}

}  // namespace

void NativeWindow::showClientChange(const Rect& change) {
    const WindowState* state = windows_.window(handle_);
    if (!state) return;
    const Rect client = ClientAreaOf(state->style, state->size());
    if (change.width() <= 0 || change.height() <= 0) {
        update(QRect(client.left, client.top, client.width(), client.height()));
    } else {
        update(QRect(client.left + change.left, client.top + change.top, change.width(),
                     change.height()));
    }
}

// Paints what the event asks for: the part of the client area inside it from the window's own
// image (no copy), and the frame and caption only when the event reaches them.
void NativeWindow::paintEvent(QPaintEvent* event) {
    const WindowState* state = windows_.window(handle_);
    if (!state) return;
    QPainter painter(this);
    // On a HiDPI screen every pixel of the panel becomes a block of whole device pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const Rect client = ClientAreaOf(state->style, state->size());
    const QRect clientRect(client.left, client.top, client.width(), client.height());
    const QRect area = event->rect() & clientRect;
    if (!area.isEmpty()) {
        const Image& image = state->clientImage;
        const QRect imageRect = QRect(clientRect.topLeft(), QSize(image.width, image.height));
        const QRect shown = area & imageRect;
        if (shown != area) {
            const QRegion background = QRegion(area).subtracted(QRegion(shown));
            for (const QRect& r : background) painter.fillRect(r, ToQColor(state->background));
        }
        if (!shown.isEmpty()) {
            const QRect source = shown.translated(-clientRect.topLeft());
            const QImage pixels = WrapImage(image);
            if (OpaqueTarget(painter))
                painter.drawImage(shown.topLeft(), pixels, source);
            else
                painter.drawImage(shown.topLeft(),
                                  pixels.copy(source).convertToFormat(QImage::Format_RGB32));
        }
    }
    if (!clientRect.contains(event->rect())) PaintWindowFrame(painter, *state);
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
    if (OpensSystemMenu(*event)) {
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
