#include "platform/qt/qt_help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>
#include <iostream>

namespace lg {

QtHelpWindow::QtHelpWindow(std::string helpFolder)
    : QWidget(nullptr, Qt::Window),
      folder_(QString::fromStdString(helpFolder)),
      browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Lineglow Help"));
    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* forward = new QPushButton(tr("&Forward"), this);
    auto* close = new QPushButton(tr("Clo&se"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showIndex(); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Lineglow Help")
                                       : QStringLiteral("Lineglow Help - ") + title);
    });
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({folder_});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contents, back, forward}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(620, 520);
}

void QtHelpWindow::readMap() {
    if (mapRead_) return;
    mapRead_ = true;
    QFile map(folder_ + QStringLiteral("/contexts.map"));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::cerr << "lineglow: no help pages in " << folder_.toStdString()
                  << " (contexts.map is missing); help shows nothing\n";
        return;
    }
    QTextStream in(&map);
    while (!in.atEnd()) {
        const QStringList words = in.readLine().simplified().split(QLatin1Char(' '));
        if (words.size() != 2 || words[0].startsWith(QLatin1Char('#'))) continue;
        bool number = false;
        const uint context = words[0].toUInt(&number);
        if (number)
            contexts_[context] = words[1];
        else if (words[0] == QLatin1String("index"))
            index_ = words[1];
        else
            named_[words[0].toUpper()] = words[1];
    }
}

QString QtHelpWindow::pageOf(std::uint32_t context) {
    readMap();
    auto found = contexts_.find(context);
    if (found == contexts_.end()) return QString();
    return QFileInfo::exists(folder_ + QLatin1Char('/') + found->second) ? found->second
                                                                         : QString();
}

QString QtHelpWindow::pageNamed(std::string_view name) {
    readMap();
    const QString key =
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper();
    auto found = named_.find(key);
    if (found == named_.end()) return QString();
    const QString file = found->second.section(QLatin1Char('#'), 0, 0);
    return QFileInfo::exists(folder_ + QLatin1Char('/') + file) ? found->second : QString();
}

QString QtHelpWindow::currentPage() const {
    return browser_->source().fileName();
}

bool QtHelpWindow::showPage(const QString& page) {
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString section = page.section(QLatin1Char('#'), 1);
    const QString path = folder_ + QLatin1Char('/') + file;
    if (file.isEmpty() || !QFileInfo::exists(path)) return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!section.isEmpty()) url.setFragment(section);
    browser_->setSource(url);
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            resize(std::min(width(), area.width()), std::min(height(), area.height()));
            move(area.right() - frameGeometry().width(), area.top());
        }
    }
    show();
    raise();
    activateWindow();
    return true;
}

bool QtHelpWindow::showContext(std::uint32_t context) {
    return showPage(pageOf(context));
}

bool QtHelpWindow::showNamed(std::string_view name) {
    return showPage(pageNamed(name));
}

bool QtHelpWindow::showIndex() {
    readMap();
    return showPage(index_);
}

void QtHelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QtHelpWindow::quit() {
    hide();
}

}  // namespace lg
