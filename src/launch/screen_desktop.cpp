#include "launch/screen_desktop.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <iostream>

#include "platform/x11/x11_desktop.h"

namespace lg {

namespace {

// A screen without an X11 display: no other program's window is known.
class UnavailableDesktop final : public ForeignDesktop {
  public:
    HWND activeWindow() override {
        if (!said_) {
            std::cerr << "lineglow: no X11 display: the lamps and the connect time in other "
                         "programs' captions are off\n";
            said_ = true;
        }
        return 0;
    }
    std::optional<ForeignWindowInfo> window(HWND) override { return std::nullopt; }
    void drawIntoCaption(HWND, const Rect&, const Image&) override {}
    void redrawCaption(HWND) override {}
    void ownWindowActivated() override {}

  private:
    bool said_ = false;
};

}  // namespace

ScreenDesktop::ScreenDesktop(WindowSystem& windows) : windows_(windows) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen")) return;
    if (platform == QLatin1String("xcb")) x11_ = X11Desktop::Connect();
    if (!x11_) {
        unavailable_ = std::make_unique<UnavailableDesktop>();
        windows_.setForeignDesktop(unavailable_.get());
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(x11_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [desktop = x11_.get()] { desktop->processEvents(); });
    windows_.setForeignDesktop(x11_.get());
}

ScreenDesktop::~ScreenDesktop() {
    windows_.setForeignDesktop(nullptr);
    notifier_.reset();
}

}  // namespace lg
