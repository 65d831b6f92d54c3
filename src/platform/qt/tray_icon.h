// The main window in the desktop's system tray: the live lamp icon, the window's system menu as
// its menu, and a click that restores the window from its icon or minimises it. Made only where
// the desktop has a tray.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "platform/core/window_system.h"

namespace lg {

class TrayIcon final : public QObject {
    Q_OBJECT

  public:
    TrayIcon(WindowSystem& windows, HWND window);
    void setIcon(const QIcon& icon);
    HWND window() const { return window_; }

  private:
    void buildMenu();
    void clicked(QSystemTrayIcon::ActivationReason reason);

    WindowSystem& windows_;
    HWND window_;
    QMenu menu_;
    QSystemTrayIcon tray_;
};

}  // namespace lg
