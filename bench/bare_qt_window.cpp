// The yardstick of the start-up and idle figures: a Qt program that shows one plain window with
// a line of text, as a caption has. Without arguments it ends after its first paint; with
// "--timer MS" it stays and wakes every MS milliseconds for a timer that does nothing.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

class BareWindow final : public QWidget {
  public:
    explicit BareWindow(bool stay) : stay_(stay) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("COM 1"));
        if (!stay_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

  private:
    bool stay_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int timerMs = argc == 3 && std::strcmp(argv[1], "--timer") == 0 ? std::atoi(argv[2]) : 0;
    BareWindow window(timerMs > 0);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 123, 100);
    window.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    if (timerMs > 0) timer.start(timerMs);
    return app.exec();
}
