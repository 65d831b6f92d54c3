// The help window over the program's own help pages: every topic the dialogs open exists, and
// every link between the pages leads somewhere.
#include "platform/qt/qt_help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBrowser>

#include "resources/dialog_templates.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

const std::string kHelpFolder = std::string(LINEGLOW_SOURCE_DIR) + "/src/resources/help";

TEST(HelpWindowTest, EveryContextTheDialogsUseHasItsPage) {
    QtHelpWindow help(kHelpFolder);
    for (std::uint32_t context : {2u, 4u, 6u, 7u, 8u, 9u, 10u}) {
        EXPECT_TRUE(help.showContext(context)) << context;
        EXPECT_EQ(help.currentPage(), help.pageOf(context)) << context;
        EXPECT_TRUE(help.isVisible());
    }
    EXPECT_TRUE(help.showIndex());
    EXPECT_EQ(help.currentPage(), "index.html");
    EXPECT_FALSE(help.showContext(5)) << "no such topic";
    help.quit();
    EXPECT_FALSE(help.isVisible());
}

TEST(HelpWindowTest, EveryDialogAndTheHistoryHaveAPageOfTheirOwn) {
    QtHelpWindow help(kHelpFolder);
    const std::pair<std::string, QString> pages[] = {
        {SetupAboutTemplate().name, "settings.html"},
        {GeneralOptionsTemplate().name, "general_options.html"},
        {LayoutsTemplate().name, "layouts_sounds.html"},
        {LoggingsTemplate().name, "loggings.html"},
        {OpenFileTemplate().name, "layouts_sounds.html"},
        {StatusTemplate().name, "port_summary.html"},
        {DeviceTemplate().name, "devices.html"},
        {"history", "history.html"},
    };
    for (const auto& [name, page] : pages) {
        EXPECT_TRUE(help.showNamed(name)) << name;
        EXPECT_EQ(help.currentPage(), page) << name;
    }
    EXPECT_EQ(help.pageNamed("OpenFile"), "layouts_sounds.html#select-sound");
    EXPECT_FALSE(help.showNamed("NOSUCHDIALOG"));
}

TEST(HelpWindowTest, EveryLinkOfEveryPageLeadsToAPage) {
    const QDir folder(QString::fromStdString(kHelpFolder));
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    int pages = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")})) {
        ++pages;
        QFile page(folder.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target.startsWith(QLatin1String("http"))) continue;
            EXPECT_TRUE(folder.exists(target))
                << name.toStdString() << " links to " << target.toStdString();
        }
    }
    EXPECT_GT(pages, 0);
}

TEST(HelpWindowTest, EscClosesIt) {
    QtHelpWindow help(kHelpFolder);
    ASSERT_TRUE(help.showIndex());
    QTextBrowser* page = help.findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page, &press);
    EXPECT_FALSE(help.isVisible());
}

TEST(HelpWindowTest, AHelpFolderWithoutItsMapShowsNothing) {
    test::TempDir empty;
    QtHelpWindow help(empty.path());
    EXPECT_FALSE(help.showIndex());
    EXPECT_FALSE(help.showContext(2));
    EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace lg
