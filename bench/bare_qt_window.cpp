// The yardstick of the start-up benchmark: a Qt program that shows one plain window with a line
// of text, as a caption has, and ends after its first paint.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("COM 1"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(200, 200, 123, 100);
    window.show();
    return app.exec();
}
