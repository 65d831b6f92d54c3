// The history window on the screen: the zoom buttons and the export above the chart, the words
// for the column under the pointer (or the program's note) below it. It is made when it is
// first shown; closing it (or Esc) only hides it, and it keeps its zoom.
#pragma once

#include <functional>
#include <memory>

#include "platform/history.h"

class QWidget;

namespace lg {

class QtHistoryWindow final : public HistoryViewer {
  public:
    QtHistoryWindow();
    ~QtHistoryWindow() override;
    QtHistoryWindow(const QtHistoryWindow&) = delete;
    QtHistoryWindow& operator=(const QtHistoryWindow&) = delete;

    void Attach(HistorySource* source) override;
    void Show() override;
    bool IsShown() override;
    void Changed() override;
    void Hide() override;
    std::string Export(const std::string& path) override;

    // The window itself, for tests and screenshots; nullptr before the first Show.
    QWidget* widget();
    // What F1 in the window does: open the help page of the history.
    void setHelp(std::function<void()> onHelp) { onHelp_ = std::move(onHelp); }

  private:
    class Window;
    HistorySource* source_ = nullptr;
    std::function<void()> onHelp_;
    std::unique_ptr<Window> window_;
};

}  // namespace lg
