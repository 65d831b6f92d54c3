#include "platform/qt/qt_presenter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/window_geometry.h"
#include "platform/messages.h"

namespace lg {
namespace {

constexpr std::uint32_t kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF kBackground = RGB(0, 128, 128);

class Proc : public WindowProc {
  public:
    explicit Proc(WindowSystem& ws) : ws_(ws) {}
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
    std::vector<std::pair<UINT, LPARAM>> received;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, message == WM_SYSCOMMAND ? wParam : lParam});
        auto found = handlers.find(message);
        if (found != handlers.end()) return found->second(window, wParam, lParam);
        return ws_.DefWindowProc(window, message, wParam, lParam);
    }
    std::vector<LPARAM> of(UINT message) const {
        std::vector<LPARAM> values;
        for (const auto& [m, value] : received)
            if (m == message) values.push_back(value);
        return values;
    }

  private:
    WindowSystem& ws_;
};

void ProcessQtEvents() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Send(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class QtPresenterTest : public ::testing::Test {
  protected:
    QtPresenterTest() : ws(scheduler, transcript), presenter(ws), proc(ws) {}

    HWND makeWindow(std::uint32_t style = kMainStyle | WS_VISIBLE) {
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = style;
        spec.x = 50;
        spec.y = 60;
        spec.width = 150;
        spec.height = 100;
        spec.background = kBackground;
        HWND window = ws.CreateWindow(spec, &proc);
        ProcessQtEvents();
        return window;
    }
    QImage shot(HWND window) { return presenter.widgetOf(window)->grab().toImage(); }
    // The tooltip that a pointer resting at local shows over widget, "" for none.
    static std::string toolTipAt(QWidget* widget, QPoint local) {
        QHelpEvent help(QEvent::ToolTip, local, widget->mapToGlobal(local));
        QApplication::sendEvent(widget, &help);
        ProcessQtEvents();
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }

    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem ws;
    QtPresenter presenter;
    Proc proc;
};

TEST_F(QtPresenterTest, ShowsTheModelGeometryFrameCaptionAndClientImage) {
    HWND w = makeWindow();
    Image client(100, 40, RGB(255, 0, 0));
    client.set(0, 0, RGB(0, 255, 0));
    ws.PaintClient(w, client);
    ProcessQtEvents();
    QWidget* widget = presenter.widgetOf(w);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->geometry(), QRect(50, 60, 150, 100));
    EXPECT_EQ(widget->windowTitle(), "Lineglow");
    const QImage image = shot(w);
    ASSERT_EQ(image.size(), QSize(150, 100));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(75, 99), qRgb(0, 0, 0));
    const QRgb bar = image.pixel(75, 3);
    EXPECT_TRUE(bar == qRgb(0, 0, 128) || bar == qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(75, 19), qRgb(0, 0, 0));      // the line under the caption
    EXPECT_EQ(image.pixel(2, 2), qRgb(192, 192, 192));  // the system-menu box
    EXPECT_EQ(image.pixel(1, 20), qRgb(0, 255, 0));     // the client image at the client origin
    EXPECT_EQ(image.pixel(51, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(120, 80), qRgb(0, 128, 128));  // class background beyond the image
}

class PaintedRects : public QObject {
  public:
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST_F(QtPresenterTest, AChangedLampRepaintsOnlyItsRectangleNotTheCaption) {
    HWND w = makeWindow();
    Image client(148, 79, RGB(192, 192, 192));
    ws.PaintClient(w, client);
    ProcessQtEvents();
    PaintedRects painted;
    presenter.widgetOf(w)->installEventFilter(&painted);

    for (int y = 12; y < 24; ++y)
        for (int x = 40; x < 52; ++x) client.set(x, y, RGB(255, 0, 0));
    ws.PaintClient(w, client);
    ProcessQtEvents();

    ASSERT_FALSE(painted.rects.empty());
    for (const QRect& rect : painted.rects) EXPECT_EQ(rect, QRect(41, 32, 12, 12));
    const QImage image = shot(w);
    EXPECT_EQ(image.pixel(46, 38), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(40, 31), qRgb(192, 192, 192));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(QtPresenterTest, TheClientImageIsOpaqueOnADeviceThatKeepsAlpha) {
    HWND w = makeWindow();
    ws.PaintClient(w, Image(100, 40, RGB(255, 0, 0)));
    ProcessQtEvents();
    QImage target(150, 100, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    presenter.widgetOf(w)->render(&target);
    EXPECT_EQ(target.pixel(51, 30), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(120, 80), qRgb(0, 128, 128));
}

TEST_F(QtPresenterTest, HidingTheCaptionMovesTheClientImageUp) {
    HWND w = makeWindow();
    ws.PaintClient(w, Image(148, 98, RGB(255, 0, 0)));
    ws.SetWindowLong(w, GWL_STYLE, ws.GetWindowLong(w, GWL_STYLE) & ~WS_DLGFRAME);
    ProcessQtEvents();
    EXPECT_EQ(shot(w).pixel(75, 3), qRgb(255, 0, 0));
}

TEST_F(QtPresenterTest, ProgramMovesAreNotEchoedButUserMovesReachTheProgram) {
    HWND w = makeWindow();
    ws.SetWindowPos(w, 0, 80, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ProcessQtEvents();
    EXPECT_EQ(presenter.widgetOf(w)->pos(), QPoint(80, 90));
    ASSERT_EQ(proc.of(WM_MOVE).size(), 1u);
    presenter.widgetOf(w)->move(200, 210);  // as the window manager moves it
    ProcessQtEvents();
    ASSERT_EQ(proc.of(WM_MOVE).size(), 2u);
    EXPECT_EQ(UnpackPoint(proc.of(WM_MOVE)[1]), (Point{201, 230}));
    EXPECT_EQ(ws.GetWindowRect(w), (Rect{200, 210, 350, 310}));
}

TEST_F(QtPresenterTest, MouseOnTheCaptionDragsDoubleClicksAndRightClicks) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    Send(widget, QEvent::MouseButtonPress, QPoint(60, 8), Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseMove, QPoint(90, 28), Qt::NoButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, QPoint(90, 28), Qt::LeftButton, Qt::NoButton);
    ProcessQtEvents();
    EXPECT_EQ(widget->pos(), QPoint(80, 80));
    EXPECT_EQ(ws.GetWindowRect(w).left, 80);
    Send(widget, QEvent::MouseButtonDblClick, QPoint(60, 8), Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonPress, QPoint(60, 50), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(proc.of(WM_NCLBUTTONDBLCLK).size(), 1u);
    EXPECT_TRUE(proc.of(WM_NCRBUTTONDOWN).empty());  // client area of a plain window
    Send(widget, QEvent::MouseButtonPress, QPoint(60, 8), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(proc.of(WM_NCRBUTTONDOWN).size(), 1u);
}

TEST_F(QtPresenterTest, SystemMenuShowsTheModelAndPostsTheChoice) {
    HWND w = makeWindow();
    HMENU menu = ws.GetSystemMenu(w, false);
    ws.AppendMenu(menu, MF_SEPARATOR, 301, "");
    ws.AppendMenu(menu, MF_STRING, 101, "COM&1");
    ws.CheckMenuItem(menu, 101, MF_CHECKED);
    ws.systemMenuKey(w);
    ProcessQtEvents();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QAction* com1 = nullptr;
    QAction* restore = nullptr;
    int separators = 0;
    for (QAction* action : popup->actions()) {
        separators += action->isSeparator();
        if (action->text() == "COM&1") com1 = action;
        if (action->text() == "&Restore") restore = action;
    }
    EXPECT_EQ(separators, 2);
    ASSERT_NE(com1, nullptr);
    ASSERT_NE(restore, nullptr);
    EXPECT_TRUE(com1->isChecked());
    EXPECT_FALSE(restore->isEnabled());  // not iconic
    com1->trigger();
    popup->hide();
    ws.runUntilIdle();
    EXPECT_EQ(proc.of(WM_SYSCOMMAND), (std::vector<LPARAM>{101}));
}

// Says where the pointer rests, in client coordinates; nothing left of x = 20.
class PointTips : public ToolTipSource {
  public:
    std::string ToolTipAt(HWND, Point client) override {
        if (client.x < 20) return {};
        return "at " + std::to_string(client.x) + "," + std::to_string(client.y) + " \u2014 here";
    }
};

TEST_F(QtPresenterTest, TooltipsComeFromTheWindowAtThePointerInClientCoordinates) {
    HWND w = makeWindow();
    PointTips tips;
    ws.SetToolTipSource(w, &tips);
    QWidget* widget = presenter.widgetOf(w);
    widget->show();
    auto tipAt = [&](QPoint local) { return toolTipAt(widget, local); };
    EXPECT_EQ(tipAt(QPoint(5, 30)), "") << "none there";
    // The client area starts below the border and the caption (19 pixels).
    EXPECT_EQ(tipAt(QPoint(41, 30)), "at 40,10 \u2014 here");
    EXPECT_EQ(tipAt(QPoint(61, 9)), "at 60,-11 \u2014 here") << "over the caption";
    QToolTip::hideText();
}

// Panels of several ports, whose captions may all say "COM 1", are told apart by their devices:
// beside the title and first in the caption's tooltip; a window without a name keeps both.
TEST_F(QtPresenterTest, APanelsDeviceNamesItsTitleAndCaptionTooltip) {
    HWND w = makeWindow();
    PointTips tips;
    ws.SetToolTipSource(w, &tips);
    QWidget* widget = presenter.widgetOf(w);
    widget->show();
    auto tipAt = [&](QPoint local) { return toolTipAt(widget, local); };
    ws.setPanelName(w, "/dev/serial/by-id/usb-\u00e9-port0");
    ProcessQtEvents();
    EXPECT_EQ(widget->windowTitle(),
              QString::fromUtf8("Lineglow - /dev/serial/by-id/usb-\u00e9-port0"));
    const std::pair<const char*, const char*> titles[] = {
        {"COM 1 ", "COM 1 - /dev/serial/by-id/usb-\u00e9-port0"},
        {"", "/dev/serial/by-id/usb-\u00e9-port0"},
        {"COM 1 9600,N,8,1", "COM 1 9600,N,8,1 - /dev/serial/by-id/usb-\u00e9-port0"},
    };
    for (const auto& [text, title] : titles) {
        ws.SetWindowText(w, text);
        ProcessQtEvents();
        EXPECT_EQ(widget->windowTitle(), QString::fromUtf8(title)) << text;
    }
    EXPECT_EQ(tipAt(QPoint(61, 9)), "/dev/serial/by-id/usb-\u00e9-port0\nat 60,-11 \u2014 here");
    EXPECT_EQ(tipAt(QPoint(5, 9)), "/dev/serial/by-id/usb-\u00e9-port0") << "caption, no tip";
    EXPECT_EQ(tipAt(QPoint(41, 30)), "at 40,10 \u2014 here") << "the client keeps its tips";
    EXPECT_EQ(ws.window(w)->text, "COM 1 9600,N,8,1") << "the program's own text is unchanged";
    ws.setPanelName(w, "");
    ProcessQtEvents();
    EXPECT_EQ(widget->windowTitle(), "COM 1 9600,N,8,1");
    EXPECT_EQ(ws.toolTipAt(w, Point{5, 9}), "");
    QToolTip::hideText();
}

TEST_F(QtPresenterTest, ShiftF10AndTheMenuKeyOpenTheSystemMenu) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F10, Qt::ShiftModifier},
        {Qt::Key_Menu, Qt::NoModifier},
        {Qt::Key_Space, Qt::AltModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget, &press);
        ProcessQtEvents();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
        popup->hide();
        ProcessQtEvents();
    }
    QKeyEvent plainF10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(widget, &plainF10);
    ProcessQtEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QtPresenterTest, IconicWindowIsMinimisedWithItsPaintedIcon) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    ws.ShowWindow(w, SW_MINIMIZE);
    ws.PaintClient(w, Image(32, 32, RGB(0, 255, 0)));
    ProcessQtEvents();
    EXPECT_TRUE(widget->isMinimized());
    EXPECT_FALSE(widget->windowIcon().isNull());
}

TEST_F(QtPresenterTest, WindowManagerGetsAFixedSizeThatFollowsTheModel) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    EXPECT_EQ(widget->minimumSize(), QSize(150, 100));
    EXPECT_EQ(widget->maximumSize(), QSize(150, 100));
    // The caption hidden: 19 pixels less, the top 19 lower, in one step.
    ws.SetWindowPos(w, 0, 50, 79, 150, 81, SWP_NOZORDER);
    ProcessQtEvents();
    EXPECT_EQ(widget->geometry(), QRect(50, 79, 150, 81));
    EXPECT_EQ(widget->minimumSize(), QSize(150, 81));
    EXPECT_EQ(widget->maximumSize(), QSize(150, 81));
}

TEST_F(QtPresenterTest, LiveIconAtTaskBarSizesChangesWithItsLamps) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    ws.ShowWindow(w, SW_MINIMIZE);
    Image icon(32, 32, RGB(192, 192, 192));
    icon.set(5, 5, RGB(255, 0, 0));
    ws.PaintClient(w, icon);
    ProcessQtEvents();
    const QIcon shown = widget->windowIcon();
    EXPECT_EQ(shown.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    EXPECT_EQ(shown.pixmap(32, 32).toImage().pixel(5, 5), qRgb(255, 0, 0));
    ws.PaintClient(w, icon);  // the same lamps: the icon is not set again
    ProcessQtEvents();
    EXPECT_EQ(widget->windowIcon().cacheKey(), shown.cacheKey());
    icon.set(5, 5, RGB(0, 255, 0));
    ws.PaintClient(w, icon);
    ProcessQtEvents();
    EXPECT_EQ(widget->windowIcon().pixmap(32, 32).toImage().pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(QtPresenterTest, DesktopRestoreOpensTheIconOnlyWhenTheProgramAgrees) {
    HWND w = makeWindow();
    QWidget* widget = presenter.widgetOf(w);
    ws.ShowWindow(w, SW_MINIMIZE);
    ProcessQtEvents();
    LRESULT agree = 0;
    proc.handlers[WM_QUERYOPEN] = [&](HWND, WPARAM, LPARAM) { return agree; };
    widget->showNormal();  // as the desktop restores it
    ProcessQtEvents();
    EXPECT_TRUE(ws.IsIconic(w));
    EXPECT_TRUE(widget->isMinimized());
    agree = 1;
    widget->showNormal();
    ProcessQtEvents();
    EXPECT_FALSE(ws.IsIconic(w));
    EXPECT_FALSE(widget->isMinimized());
}

TEST_F(QtPresenterTest, NativeCloseIsTheProgramsDecision) {
    HWND w = makeWindow();
    bool refuse = true;
    proc.handlers[WM_CLOSE] = [&](HWND window, WPARAM, LPARAM) {
        if (!refuse) ws.DestroyWindow(window);  // destroys the widget inside its own event
        return 0;
    };
    presenter.widgetOf(w)->close();
    ProcessQtEvents();
    EXPECT_TRUE(ws.IsWindow(w));
    EXPECT_TRUE(presenter.widgetOf(w)->isVisible());
    refuse = false;
    presenter.widgetOf(w)->close();
    ProcessQtEvents();
    EXPECT_FALSE(ws.IsWindow(w));
    EXPECT_EQ(presenter.widgetOf(w), nullptr);
}

TEST_F(QtPresenterTest, TopmostAndPopupWindowsGetTheirFlags) {
    HWND w = makeWindow();
    ws.SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ProcessQtEvents();
    EXPECT_TRUE(presenter.widgetOf(w)->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(presenter.widgetOf(w)->isVisible());
    HWND splash = makeWindow(WS_POPUP | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(presenter.widgetOf(splash)->windowType(), Qt::SplashScreen);
    EXPECT_EQ(shot(splash).pixel(75, 3), qRgb(0, 128, 128));  // no caption
}

}  // namespace
}  // namespace lg
