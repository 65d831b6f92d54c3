#include "platform/qt/qt_presenter.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/core/window_geometry.h"
#include "platform/messages.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_image.h"

namespace lg {

namespace {
QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
QRect GeometryOf(const WindowState& state) {
    return QRect(state.rect.left, state.rect.top, std::max(1, state.rect.width()),
                 std::max(1, state.rect.height()));
}
constexpr std::uint32_t kEverything = 0xFFFFFFFF & ~(kChangeRaise | kChangeActivate);
}  // namespace

QtPresenter::QtPresenter(WindowSystem& windows) : windows_(windows) {
    connect(&menu_, &QMenu::triggered, this, [this](QAction* action) {
        windows_.systemMenuChosen(menuWindow_, static_cast<UINT>(action->data().toUInt()));
    });
    windows_.setPresenter(this);
}

QtPresenter::~QtPresenter() {
    windows_.setPresenter(nullptr);
    natives_.clear();
    destroyed_.clear();
}

Size QtPresenter::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return kHeadlessScreen;
    return Size{screen->geometry().width(), screen->geometry().height()};
}

NativeWindow* QtPresenter::nativeOf(HWND window) const {
    auto found = natives_.find(window);
    return found == natives_.end() ? nullptr : found->second.get();
}

QWidget* QtPresenter::widgetOf(HWND window) const {
    return nativeOf(window);
}

void QtPresenter::windowCreated(HWND window) {
    const WindowState* state = windows_.window(window);
    if (!state || natives_.count(window)) return;
    // Popups (the splash) are frameless splash windows that do not take the focus.
    const bool popup = (state->style & WS_POPUP) != 0;
    Qt::WindowFlags flags = (popup ? Qt::SplashScreen : Qt::Window) | Qt::FramelessWindowHint;
    if (state->topmost) flags |= Qt::WindowStaysOnTopHint;
    auto native = std::make_unique<NativeWindow>(*this, windows_, window, flags);
    if (popup) native->setAttribute(Qt::WA_ShowWithoutActivating);
    // An owned window stays above its owner.
    if (NativeWindow* owner = nativeOf(state->owner)) {
        native->winId();
        owner->winId();
        native->windowHandle()->setTransientParent(owner->windowHandle());
    }
    natives_[window] = std::move(native);
    windowChanged(window, kEverything);
}

void QtPresenter::windowDestroyed(HWND window) {
    auto found = natives_.find(window);
    if (found == natives_.end()) return;
    std::unique_ptr<NativeWindow> native = std::move(found->second);
    natives_.erase(found);
    if (menuWindow_ == window) {
        menu_.hide();
        menuWindow_ = 0;
    }
    native->hide();
    if (eventDepth_ > 0) destroyed_.push_back(std::move(native));
}

void QtPresenter::leaveEvent() {
    if (--eventDepth_ == 0) destroyed_.clear();
}

void QtPresenter::windowChanged(HWND window, std::uint32_t changes) {
    NativeWindow* native = nativeOf(window);
    const WindowState* state = windows_.window(window);
    if (!native || !state) return;
    if (changes & kChangeGeometry) native->placeAt(GeometryOf(*state));
    if (changes & kChangeTopmost) native->setTopmost(state->topmost);
    if (changes & kChangeText) native->setWindowTitle(Latin1(state->text));
    if (changes & kChangeImage) {
        if (state->lastPaintWasIcon && !state->iconImage.empty())
            native->setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(state->iconImage))));
        else
            native->showClientChange(state->paintedChange);
    }
    if (changes & (kChangeVisible | kChangeIconic | kChangeTopmost)) syncShowState(*native, *state);
    if (changes & kChangeRaise) native->raise();
    if ((changes & kChangeActivate) && native->isVisible()) {
        native->raise();
        native->activateWindow();
    }
    if (changes & (kChangeVisible | kChangeIconic | kChangeRaise | kChangeActivate))
        raiseOwnedWindows(window);
    // A paint of the client area shows only what it changed; the caption stays as it is.
    if (changes & ~kChangeImage) native->update();
}

void QtPresenter::raiseOwnedWindows(HWND owner) {
    for (const auto& [handle, native] : natives_) {
        const WindowState* state = windows_.window(handle);
        if (state && state->owner == owner && native->isVisible()) native->raise();
    }
}

void QtPresenter::syncShowState(NativeWindow& native, const WindowState& state) {
    if (!state.visible) {
        native.hide();
    } else if (state.iconic) {
        if (!native.isMinimized() || !native.isVisible()) native.showMinimized();
    } else if (native.isMinimized() || !native.isVisible()) {
        native.showNormal();
        native.placeAt(GeometryOf(state));
    }
}

void QtPresenter::openSystemMenu(HWND window, Point screen) {
    menu_.hide();
    menu_.clear();
    menuWindow_ = window;
    for (const MenuItem& item : windows_.systemMenuItems(window)) {
        if (item.separator) {
            menu_.addSeparator();
            continue;
        }
        QAction* action = menu_.addAction(Latin1(item.text));
        action->setData(static_cast<uint>(item.id));
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(windows_.systemCommandAvailable(window, item.id));
    }
    menu_.popup(QPoint(screen.x, screen.y));
}

void QtPresenter::beginDrag(HWND window, Point screen) {
    if (NativeWindow* native = nativeOf(window)) native->armDrag(QPoint(screen.x, screen.y));
}

void QtPresenter::beginKeyboardMove(HWND window) {
    if (NativeWindow* native = nativeOf(window)) native->beginKeyboardMove();
}

}  // namespace lg
