// Every option that --help lists is described in the user guide (README.md) and in the manual
// page (data/lineglow.1), so that an option added to the table cannot go undocumented.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/platform_options.h"

namespace lg {
namespace {

std::string readSource(const std::string& name) {
    std::ifstream in(std::string(LINEGLOW_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> optionsOfTheHelp() {
    std::vector<std::string> names;
    const std::string usage = UsageText();
    const std::regex option(R"(^  (--[a-z-]+|-[A-Z]+))", std::regex::multiline);
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

// In roff source every "-" of an option is written "\-".
std::string inRoff(const std::string& option) {
    std::string escaped;
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

TEST(OptionsDocumented, InTheUserGuideAndTheManualPage) {
    const std::vector<std::string> options = optionsOfTheHelp();
    ASSERT_FALSE(options.empty());
    const std::string readme = readSource("README.md");
    const std::string manual = readSource("data/lineglow.1");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const std::string& option : options) {
        EXPECT_NE(readme.find("`" + option), std::string::npos) << option << " in README.md";
        bool described = false;  // an entry of its own: .TP, then the option in bold
        for (const char* macro : {".B ", ".BI ", ".BR "}) {
            for (const char* after : {" ", "\n"}) {
                const std::string entry = ".TP\n" + std::string(macro) + inRoff(option) + after;
                described = described || manual.find(entry) != std::string::npos;
            }
        }
        EXPECT_TRUE(described) << option << " in data/lineglow.1";
    }
}

}  // namespace
}  // namespace lg
