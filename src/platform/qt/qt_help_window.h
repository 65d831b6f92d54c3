// The program's help on the host machine: a window over the HTML pages of the help folder.
// The folder's contexts.map names the page of each help context, one "NUMBER FILE" per line,
// the contents page as "index FILE", and the pages of dialogs and windows as "NAME FILE"
// (FILE#ID for a section of a page); links between the pages work as in a browser.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/help_viewer.h"

class QTextBrowser;
class QLabel;

namespace lg {

class QtHelpWindow final : public QWidget, public HelpViewer {
    Q_OBJECT

  public:
    explicit QtHelpWindow(std::string helpFolder);

    bool showContext(std::uint32_t context) override;
    bool showIndex() override;
    bool showNamed(std::string_view name) override;
    void quit() override;

    // The page shown last; empty before the first.
    QString currentPage() const;
    // The page of a context; empty when the help names none or it is missing.
    QString pageOf(std::uint32_t context);
    // The page (with its section, FILE#ID) of a dialog's or window's name; empty likewise.
    QString pageNamed(std::string_view name);

  protected:
    // Esc closes the window.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool showPage(const QString& file);
    // Reads contexts.map once, when help is first asked for.
    void readMap();

    QString folder_;
    std::map<std::uint32_t, QString> contexts_;
    std::map<QString, QString> named_;  // by the name in upper case
    QString index_;
    bool mapRead_ = false;
    QTextBrowser* browser_;
};

}  // namespace lg
