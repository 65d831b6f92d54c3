// The history window on the screen: the zoom buttons and the export above the chart, the words
// for the column under the pointer (or the program's note) below it. It is made when it is
// first shown; closing it only hides it, and it keeps its zoom.
#pragma once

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

  private:
    class Window;
    HistorySource* source_ = nullptr;
    std::unique_ptr<Window> window_;
};

}  // namespace lg
