// The history window on the screen (offscreen): it shows what the program's source gives for
// its zoom and width, asks again when the zoom is chosen, the width changes or the program
// says the history changed, shows the words of the column under the pointer, and exports
// through the source.
#include "platform/qt/qt_history_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/core/window_system.h"
#include "platform/qt/qt_event_pumps.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

class RecordingSource : public HistorySource {
  public:
    HistoryPicture Picture(int zoom, int columns) override {
        asked.push_back({zoom, columns});
        HistoryPicture picture;
        picture.title = "Lineglow History - COM1";
        picture.zoomNames = {"1 min", "10 min", "1 h", "24 h"};
        picture.zoom = zoom;
        picture.columns = columns;
        HistoryStrip cts{
            "CTS", std::vector<HistoryLevel>(static_cast<std::size_t>(columns), HistoryLevel::On)};
        picture.strips = {cts};
        picture.received.assign(static_cast<std::size_t>(columns), 0);
        picture.sent.assign(static_cast<std::size_t>(columns), 0);
        picture.note = "COM1 recorded since 10:00:00";
        return picture;
    }
    std::string Describe(int zoom, int, int column) override {
        return "column " + std::to_string(column) + " of zoom " + std::to_string(zoom);
    }
    std::string ExportCsv(const std::string& path) override {
        exported = path;
        return {};
    }
    std::string ExportFileName() override { return "history.csv"; }

    std::vector<std::pair<int, int>> asked;
    std::string exported;
};

QLabel* Words(QWidget* window) {
    return window->findChild<QLabel*>(QStringLiteral("words"));
}
QWidget* Chart(QWidget* window) {
    return window->findChild<QWidget*>(QStringLiteral("chart"));
}

QAbstractButton* Button(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

TEST(QtHistoryWindow, ShowsTheSourcesPictureAndFollowsZoomAndPointer) {
    RecordingSource source;
    QtHistoryWindow viewer;
    viewer.Attach(&source);
    EXPECT_FALSE(viewer.IsShown());
    EXPECT_EQ(viewer.widget(), nullptr) << "made when first shown";
    viewer.Show();
    QWidget* window = viewer.widget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(viewer.IsShown());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lineglow History - COM1"));
    ASSERT_FALSE(source.asked.empty());
    EXPECT_EQ(source.asked.back().first, 2) << "one hour at first";
    QWidget* chart = Chart(window);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(source.asked.back().second, chart->width() - 60) << "a column a pixel";
    EXPECT_EQ(Words(window)->text(), QStringLiteral("COM1 recorded since 10:00:00"));

    QAbstractButton* tenMinutes = Button(window, QStringLiteral("10 min"));
    ASSERT_NE(tenMinutes, nullptr);
    tenMinutes->click();
    EXPECT_EQ(source.asked.back().first, 1);
    EXPECT_TRUE(tenMinutes->isChecked());

    QMouseEvent move(QEvent::MouseMove, QPointF(48 + 30, 40), QPointF(48 + 30, 40), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    EXPECT_EQ(Words(window)->text(), QStringLiteral("column 30 of zoom 1"));

    const std::size_t before = source.asked.size();
    viewer.Changed();
    EXPECT_EQ(source.asked.size(), before + 1);
    EXPECT_EQ(source.asked.back().first, 1) << "the zoom stays";

    window->resize(window->width() + 100, window->height());
    QApplication::processEvents();
    EXPECT_EQ(source.asked.back().second, chart->width() - 60);

    viewer.Hide();
    EXPECT_FALSE(viewer.IsShown());
    const std::size_t hidden = source.asked.size();
    viewer.Changed();
    EXPECT_EQ(source.asked.size(), hidden) << "a hidden window asks for nothing";

    EXPECT_EQ(viewer.Export("/tmp/x.csv"), "");
    EXPECT_EQ(source.exported, "/tmp/x.csv");
    viewer.Attach(nullptr);
    EXPECT_NE(viewer.Export("/tmp/x.csv"), "");
}

TEST(QtHistoryWindow, AStripThatIsOnIsDrawnInItsColour) {
    RecordingSource source;
    QtHistoryWindow viewer;
    viewer.Attach(&source);
    viewer.Show();
    QWidget* chart = Chart(viewer.widget());
    ASSERT_NE(chart, nullptr);
    const QImage shot = chart->grab().toImage();
    // The CTS strip: 18 pixels down, from x = 48.
    EXPECT_EQ(shot.pixelColor(48 + 10, 18 + 7), QColor(0, 128, 64));
    EXPECT_NE(shot.pixelColor(20, 18 + 7), QColor(0, 128, 64)) << "its name, not the strip";
}

TEST(QtHistoryWindow, EscClosesItAndF1AsksForItsHelpPage) {
    RecordingSource source;
    QtHistoryWindow viewer;
    int helpAsked = 0;
    viewer.setHelp([&] { ++helpAsked; });
    viewer.Attach(&source);
    viewer.Show();
    QWidget* window = viewer.widget();
    ASSERT_TRUE(window->isVisible());
    // Keys go to a control of the window first; what it does not take reaches the window.
    for (int key : {Qt::Key_F1, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Button(window, QStringLiteral("&Export CSV...")), &press);
    }
    EXPECT_EQ(helpAsked, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(viewer.IsShown());
}

// The export's file dialog is modal to the history window, but the program's loop goes on
// under it: what the scheduler holds (the samples of the lamps, the logs, the sounds) still
// runs while the dialog is open, and the file chosen there is exported.
TEST(QtHistoryWindow, TheProgramRunsOnWhileTheExportFileDialogIsOpen) {
    RealScheduler scheduler;
    Transcript transcript;
    WindowSystem windows(scheduler, transcript);
    QtRealTimePump pump(scheduler);
    windows.setEventPump(&pump);
    RecordingSource source;
    QtHistoryWindow viewer;
    viewer.Attach(&source);
    viewer.Show();
    QWidget* window = viewer.widget();
    test::TempDir dir;
    const std::string file = dir.file("history.csv");

    bool ranWhileOpen = false;
    bool done = false;
    QPointer<QFileDialog> dialog;
    // Looks for the open dialog, asks the scheduler for an event, and once that ran (or after
    // two seconds) chooses the file.
    int looks = 0;
    std::function<void()> look = [&] {
        if (!dialog) dialog = window->findChild<QFileDialog*>();
        if (dialog && dialog->isVisible()) {
            if (looks == 0)
                scheduler.after(0, [&] { ranWhileOpen = dialog && dialog->isVisible(); });
            if (ranWhileOpen || ++looks > 100) {
                dialog->selectFile(QString::fromStdString(file));
                static_cast<QDialog*>(dialog.data())->accept();  // public there
                scheduler.after(50, [&] { done = true; });
                return;
            }
        }
        QTimer::singleShot(20, look);
    };
    scheduler.after(50, [&] {
        QTimer::singleShot(20, look);
        Button(window, QStringLiteral("&Export CSV..."))->click();
    });
    windows.runModalLoop([&] { return done; });
    EXPECT_TRUE(ranWhileOpen) << "the scheduler stood still while the file dialog was open";
    EXPECT_EQ(source.exported, file);
}

}  // namespace
}  // namespace lg
