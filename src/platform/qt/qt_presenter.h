// Shows the windows of the window system on screen with Qt: one frameless top-level widget per
// window, of fixed size; the system menu as a QMenu; minimised windows with their painted icon as
// window icon, and the main window's icon in the system tray where the desktop has one.
#pragma once

#include <QMenu>
#include <QObject>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/window_presenter.h"
#include "platform/core/window_system.h"
#include "platform/qt/tray_icon.h"

class QWidget;

namespace lg {

class NativeWindow;

class QtPresenter final : public QObject, public WindowPresenter {
    Q_OBJECT

  public:
    // Attaches itself to the window system; detaches when destroyed.
    explicit QtPresenter(WindowSystem& windows);
    ~QtPresenter() override;

    Size screenSize() const override;
    void windowCreated(HWND window) override;
    void windowDestroyed(HWND window) override;
    void windowChanged(HWND window, std::uint32_t changes) override;
    void openSystemMenu(HWND window, Point screen) override;
    void beginDrag(HWND window, Point screen) override;
    void beginKeyboardMove(HWND window) override;

    // Owned windows (the splash) stay above their owner, as on the platform's own desktop.
    void raiseOwnedWindows(HWND owner);

    // The widget of a window; null when it has none.
    QWidget* widgetOf(HWND window) const;

    // Event handlers of the widgets tell when they are running, so that a widget destroyed
    // meanwhile is deleted only once none of them is on the stack.
    void enterEvent() { ++eventDepth_; }
    void leaveEvent();

  private:
    NativeWindow* nativeOf(HWND window) const;
    void syncShowState(NativeWindow& native, const WindowState& state);
    void showLiveIcon(NativeWindow& native, const WindowState& state);
    void showInTray(HWND window, const QIcon& icon);

    WindowSystem& windows_;
    std::map<HWND, std::unique_ptr<NativeWindow>> natives_;
    std::vector<std::unique_ptr<NativeWindow>> destroyed_;
    int eventDepth_ = 0;
    QMenu menu_;
    HWND menuWindow_ = 0;
    std::unique_ptr<TrayIcon> tray_;
};

}  // namespace lg
