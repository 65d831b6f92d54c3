// A help viewer that notes what it is asked to show and shows it when it has the page.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/core/help_viewer.h"

namespace lg::test {

class RecordingHelp : public HelpViewer {
  public:
    std::vector<std::string> calls;
    std::set<std::string> namedPages;  // the names that have a page, in upper case
    bool showContext(std::uint32_t context) override {
        calls.push_back("context " + std::to_string(context));
        return context != 99;
    }
    bool showIndex() override {
        calls.push_back("index");
        return true;
    }
    // Names compare without regard to case, as resource names do.
    bool showNamed(std::string_view name) override {
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        calls.push_back("page of " + upper);
        return namedPages.count(upper) != 0;
    }
    void quit() override { calls.push_back("quit"); }
};

}  // namespace lg::test
