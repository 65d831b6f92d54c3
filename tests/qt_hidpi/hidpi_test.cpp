// On a HiDPI screen (here a scale of 1.5, which the program rounds to 2) the panel is drawn at
// a whole device pixel ratio, each of its pixels a sharp 2 x 2 block; the program's own images
// (snapshots) stay at one pixel per pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

#include "platform/core/transcript.h"
#include "platform/core/window_system.h"
#include "platform/messages.h"
#include "platform/qt/high_dpi.h"
#include "platform/qt/qt_presenter.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

class HighDpiScreen : public ::testing::Environment {
  public:
    void SetUp() override {
        // A screen of 144 dots per inch: a scale of 1.5 as the desktop reports it.
        config_.write("screen.json",
                      R"({"screens": [{"name": "hidpi", "x": 0, "y": 0, "width": 1920,)"
                      R"( "height": 1080, "logicalDpi": 144}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config_.file("screen.json")).c_str());
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        UseWholeDevicePixelRatios();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    test::TempDir config_;
    int argc_ = 1;
    char name_[12] = "test_hidpi";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kScreen =
    ::testing::AddGlobalTestEnvironment(new HighDpiScreen);

TEST(HighDpi, PanelPixelsBecomeSharpBlocks) {
    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem windows(scheduler, transcript);
    QtPresenter presenter(windows);
    CreateWindowSpec spec;
    spec.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    spec.x = 10;
    spec.y = 10;
    spec.width = 40;
    spec.height = 40;
    const HWND window = windows.CreateWindow(spec, nullptr);
    // A checkerboard: any smoothing would mix neighbouring pixels.
    Image client(38, 19);
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            client.set(x, y, (x + y) % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        }
    }
    windows.PaintClient(window, client);
    QApplication::processEvents();

    QWidget* widget = presenter.widgetOf(window);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->devicePixelRatioF(), 2.0);
    const QImage shot = widget->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(80, 80));
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            const COLORREF c = client.get(x, y);
            const QRgb expected = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            // The client area starts at (1, 20) of the window.
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    ASSERT_EQ(shot.pixel(2 * (1 + x) + dx, 2 * (20 + y) + dy), expected)
                        << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(windows.lastPainted(window)->width, 38) << "the program's image stays 1x";
}

}  // namespace
}  // namespace lg
