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
#include "platform/qt/live_icon.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/system_menu_actions.h"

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
    if (!state || state->dialog || natives_.count(window)) return;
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
    // The program's own icon, where it is installed, until the window paints its live icon.
    const QIcon installed = QIcon::fromTheme(QStringLiteral("lineglow"));
    if (!installed.isNull()) native->setWindowIcon(installed);
    natives_[window] = std::move(native);
    windowChanged(window, kEverything);
    if (window == windows_.mainWindow()) showInTray(window, installed);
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
    if (tray_ && tray_->window() == window) tray_.reset();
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
    if (changes & kChangeText) {
        QString title = Latin1(state->text);
        if (!state->panelName.empty()) {
            const QString name = QString::fromStdString(state->panelName);
            title = title.trimmed();
            title = title.isEmpty() ? name : title + " - " + name;
        }
        native->setWindowTitle(title);
    }
    if (changes & kChangeImage) {
        if (state->lastPaintWasIcon && !state->iconImage.empty())
            showLiveIcon(*native, *state);
        else
            native->showClientChange(state->paintedChange);
    }
    if ((changes & kChangeDesktopIcons) && !state->desktopIcons.empty()) {
        const QIcon icon = DesktopIcon(state->desktopIcons);
        native->setWindowIcon(icon);
        if (window == windows_.mainWindow()) showInTray(window, icon);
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

// The icon that a paint of the minimised window handed over becomes the window's icon (at the
// sizes task bars ask for) and the tray icon, whenever its lamps change, unless the program
// drew pictures of its own for the desktop (SetDesktopIcons).
void QtPresenter::showLiveIcon(NativeWindow& native, const WindowState& state) {
    // The program's own pictures for the desktop take the place of the painted icon.
    if (!state.desktopIcons.empty() || native.liveIcon() == state.iconImage) return;
    native.setLiveIcon(state.iconImage);
    const QIcon icon = LiveIcon(state.iconImage);
    native.setWindowIcon(icon);
    if (state.handle == windows_.mainWindow()) showInTray(state.handle, icon);
}

void QtPresenter::showInTray(HWND window, const QIcon& icon) {
    if (icon.isNull()) return;
    if (!tray_ && QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = std::make_unique<TrayIcon>(windows_, window);
    }
    if (tray_ && tray_->window() == window) tray_->setIcon(icon);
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
    menuWindow_ = window;
    FillSystemMenu(menu_, windows_, window);
    menu_.popup(QPoint(screen.x, screen.y));
}

void QtPresenter::beginDrag(HWND window, Point screen) {
    if (NativeWindow* native = nativeOf(window)) native->armDrag(QPoint(screen.x, screen.y));
}

void QtPresenter::beginKeyboardMove(HWND window) {
    if (NativeWindow* native = nativeOf(window)) native->beginKeyboardMove();
}

}  // namespace lg
