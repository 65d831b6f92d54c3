#include "platform/qt/qt_history_window.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/qt/qt_history_chart.h"

namespace lg {

namespace {
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

class QtHistoryWindow::Window final : public QWidget {
  public:
    explicit Window(QtHistoryWindow& viewer) : QWidget(nullptr, Qt::Window), viewer_(viewer) {
        setObjectName(QStringLiteral("history"));
        setWindowTitle(QStringLiteral("Lineglow History"));
        chart_ = new QtHistoryChart(this);
        chart_->setObjectName(QStringLiteral("chart"));
        words_ = new QLabel(this);
        words_->setObjectName(QStringLiteral("words"));
        words_->setTextFormat(Qt::PlainText);
        words_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        words_->setMinimumHeight(words_->fontMetrics().lineSpacing() * 4);
        exportButton_ = new QPushButton(tr("&Export CSV..."), this);
        zoomButtons_ = new QHBoxLayout;
        auto* top = new QHBoxLayout;
        top->addLayout(zoomButtons_);
        top->addStretch();
        top->addWidget(exportButton_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(chart_);
        layout->addWidget(words_);
        zoomGroup_.setExclusive(true);
        connect(&zoomGroup_, &QButtonGroup::idClicked, this, [this](int id) {
            zoom_ = id;
            refresh();
        });
        connect(exportButton_, &QPushButton::clicked, this, [this] { exportCsv(); });
        chart_->onResized = [this] { refresh(); };
        chart_->onHover = [this](int column) {
            hover_ = column;
            showWords();
        };
        resize(chart_->sizeHint().width() + 24, sizeHint().height());
    }

    void refresh() {
        HistorySource* source = viewer_.source_;
        if (!source) return;
        HistoryPicture picture = source->Picture(zoom_, chart_->columns());
        setWindowTitle(Text(picture.title));
        makeZoomButtons(picture);
        chart_->setPicture(std::move(picture));
        showWords();
    }

    void showWords() {
        HistorySource* source = viewer_.source_;
        const HistoryPicture& picture = chart_->picture();
        if (source && hover_ >= 0 && hover_ < picture.columns) {
            words_->setText(Text(source->Describe(zoom_, picture.columns, hover_)));
        } else {
            words_->setText(Text(picture.note));
        }
    }

  protected:
    // Esc closes the window, as it does a dialog; F1 opens the help page of the history.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        if (event->key() == Qt::Key_F1 && viewer_.onHelp_) {
            viewer_.onHelp_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

  private:
    void makeZoomButtons(const HistoryPicture& picture) {
        if (zoomGroup_.buttons().size() != static_cast<qsizetype>(picture.zoomNames.size())) {
            for (QAbstractButton* button : zoomGroup_.buttons()) delete button;
            for (std::size_t i = 0; i < picture.zoomNames.size(); ++i) {
                auto* button = new QPushButton(Text(picture.zoomNames[i]), this);
                button->setCheckable(true);
                zoomGroup_.addButton(button, static_cast<int>(i));
                zoomButtons_->addWidget(button);
            }
        }
        if (QAbstractButton* button = zoomGroup_.button(picture.zoom)) button->setChecked(true);
        zoom_ = picture.zoom;
    }

    // The file dialog and the message box are modal to this window but run no loop of their
    // own: the program's loop goes on while they are open, so the lamps, logs, sounds and the
    // history itself keep following the port.
    void exportCsv() {
        HistorySource* source = viewer_.source_;
        if (!source || fileDialog_) return;
        const QString suggested = QDir::home().filePath(Text(source->ExportFileName()));
        fileDialog_ =
            new QFileDialog(this, tr("Export the history"), suggested, tr("CSV files (*.csv)"));
        fileDialog_->setObjectName(QStringLiteral("export"));
        fileDialog_->setAcceptMode(QFileDialog::AcceptSave);
        fileDialog_->setFileMode(QFileDialog::AnyFile);
        fileDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(fileDialog_, &QFileDialog::fileSelected, this, [this](const QString& path) {
            HistorySource* chosenFor = viewer_.source_;
            if (!chosenFor || path.isEmpty()) return;
            const std::string error = chosenFor->ExportCsv(path.toStdString());
            if (error.empty()) return;
            auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lineglow"),
                                        Text(error), QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
        fileDialog_->open();
    }

    QtHistoryWindow& viewer_;
    QtHistoryChart* chart_ = nullptr;
    QLabel* words_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QHBoxLayout* zoomButtons_ = nullptr;
    QButtonGroup zoomGroup_;
    QPointer<QFileDialog> fileDialog_;  // the export's, while it is open
    int zoom_ = 2;                      // 1 h until the program says otherwise
    int hover_ = -1;
};

QtHistoryWindow::QtHistoryWindow() = default;
QtHistoryWindow::~QtHistoryWindow() = default;

QWidget* QtHistoryWindow::widget() {
    return window_.get();
}

void QtHistoryWindow::Attach(HistorySource* source) {
    source_ = source;
    if (window_ && window_->isVisible()) window_->refresh();
}

void QtHistoryWindow::Show() {
    if (!window_) window_ = std::make_unique<Window>(*this);
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->refresh();
}

bool QtHistoryWindow::IsShown() {
    return window_ && window_->isVisible();
}

void QtHistoryWindow::Changed() {
    if (IsShown()) window_->refresh();
}

void QtHistoryWindow::Hide() {
    if (window_) window_->hide();
}

std::string QtHistoryWindow::Export(const std::string& path) {
    if (!source_) return "no port's history is there to export";
    return source_->ExportCsv(path);
}

}  // namespace lg
