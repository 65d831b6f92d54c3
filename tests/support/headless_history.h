// The history window of a run without a screen: it only knows whether it is shown, how often it
// was told of changes, and exports as the real one does.
#pragma once

#include <string>

#include "platform/history.h"

namespace lg::test {

class HeadlessHistory final : public HistoryViewer {
  public:
    void Attach(HistorySource* source) override { source_ = source; }
    void Show() override { shown_ = true; }
    bool IsShown() override { return shown_; }
    void Changed() override { ++changes; }
    void Hide() override { shown_ = false; }
    std::string Export(const std::string& path) override {
        return source_ ? source_->ExportCsv(path) : "no port's history is there to export";
    }

    HistorySource* source() const { return source_; }
    int changes = 0;

  private:
    HistorySource* source_ = nullptr;
    bool shown_ = false;
};

}  // namespace lg::test
