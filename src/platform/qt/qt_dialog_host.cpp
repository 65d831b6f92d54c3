#include "platform/qt/qt_dialog_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>

#include "platform/qt/qt_dialog_widget.h"
#include "platform/qt/qt_presenter.h"

namespace lg {

QtDialogHost::QtDialogHost(DialogSystem& dialogs, const QtPresenter* presenter)
    : dialogs_(dialogs), presenter_(presenter) {
    dialogs_.setPresenter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialogs_.setScreenBitsPerPixel(screen->depth());
}

QtDialogHost::~QtDialogHost() {
    dialogs_.setPresenter(nullptr);
    widgets_.clear();
    ended_.clear();
}

QtDialogWidget* QtDialogHost::widgetOf(HWND dialog) const {
    auto found = widgets_.find(dialog);
    return found == widgets_.end() ? nullptr : found->second.get();
}

QWidget* QtDialogHost::parentWidgetOf(HWND dialog) const {
    const DialogState* state = dialogs_.dialog(dialog);
    if (!state) return nullptr;
    if (QtDialogWidget* parent = widgetOf(state->parent)) return parent;
    return presenter_ ? presenter_->widgetOf(state->parent) : nullptr;
}

void QtDialogHost::deliver(std::function<void()> input) {
    QMetaObject::invokeMethod(
        this,
        [this, input = std::move(input)] {
            ++inputDepth_;
            input();
            if (--inputDepth_ == 0) ended_.clear();
        },
        Qt::QueuedConnection);
}

void QtDialogHost::dialogShown(HWND dialog) {
    if (widgets_.count(dialog)) return;
    auto widget = std::make_unique<QtDialogWidget>(*this, dialogs_, dialog, images_);
    QWidget* parent = parentWidgetOf(dialog);
    widget->winId();
    if (parent && parent->window()->windowHandle()) {
        widget->windowHandle()->setTransientParent(parent->window()->windowHandle());
        widget->setWindowModality(Qt::WindowModal);
    } else {
        widget->setWindowModality(Qt::ApplicationModal);
    }
    // Centred on the parent (or the screen), and kept on the screen.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint centre =
        parent && parent->isVisible() ? parent->frameGeometry().center() : available.center();
    QRect frame(QPoint(0, 0), widget->size());
    frame.moveCenter(centre);
    frame.moveLeft(
        std::max(available.left(), std::min(frame.left(), available.right() - frame.width())));
    frame.moveTop(
        std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height())));
    widget->move(frame.topLeft());
    QtDialogWidget* shown = widget.get();
    widgets_[dialog] = std::move(widget);
    shown->show();
    shown->raise();
    shown->activateWindow();
    if (const DialogState* state = dialogs_.dialog(dialog)) {
        shown->syncFocus(state->focus);
        // An edit field that has the focus when a dialog opens shows its text selected.
        shown->syncControl(state->focus, kDialogSelectAll);
    }
}

void QtDialogHost::dialogEnded(HWND dialog) {
    auto found = widgets_.find(dialog);
    if (found == widgets_.end()) return;
    std::unique_ptr<QtDialogWidget> widget = std::move(found->second);
    widgets_.erase(found);
    widget->hide();
    if (inputDepth_ > 0) ended_.push_back(std::move(widget));
}

void QtDialogHost::controlChanged(HWND dialog, int id, std::uint32_t changes) {
    if (QtDialogWidget* widget = widgetOf(dialog)) widget->syncControl(id, changes);
}

void QtDialogHost::focusChanged(HWND dialog, int id) {
    if (QtDialogWidget* widget = widgetOf(dialog)) widget->syncFocus(id);
}

void QtDialogHost::beep() {
    QApplication::beep();
}

}  // namespace lg
