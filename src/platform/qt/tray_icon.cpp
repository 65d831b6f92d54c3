#include "platform/qt/tray_icon.h"

#include <QAction>

#include "platform/qt/system_menu_actions.h"

namespace lg {

TrayIcon::TrayIcon(WindowSystem& windows, HWND window) : windows_(windows), window_(window) {
    tray_.setContextMenu(&menu_);
    connect(&menu_, &QMenu::aboutToShow, this, &TrayIcon::buildMenu);
    connect(&menu_, &QMenu::triggered, this, [this](QAction* action) {
        windows_.systemMenuChosen(window_, static_cast<UINT>(action->data().toUInt()));
    });
    connect(&tray_, &QSystemTrayIcon::activated, this, &TrayIcon::clicked);
}

void TrayIcon::setIcon(const QIcon& icon) {
    tray_.setIcon(icon);
    if (const WindowState* state = windows_.window(window_)) {
        tray_.setToolTip(
            QString::fromLatin1(state->text.data(), static_cast<qsizetype>(state->text.size())));
    }
    if (!tray_.isVisible() && !icon.isNull()) tray_.show();
}

void TrayIcon::buildMenu() {
    windows_.prepareSystemMenu(window_);
    FillSystemMenu(menu_, windows_, window_);
}

void TrayIcon::clicked(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger) return;
    const WindowState* state = windows_.window(window_);
    if (!state) return;
    if (state->iconic) {
        windows_.restoreRequest(window_);
    } else {
        windows_.minimizeRequest(window_);
    }
}

}  // namespace lg
