// Reading one string of a module's version resource: the translation entry names the string
// table, the table 041D04E4 is the fall-back, and anything missing gives no version.
#include "portinfo/module_version.h"

#include <gtest/gtest.h>

#include <map>

namespace lg {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// One loaded module, "comm.drv" at /win/SYSTEM/COMM.DRV, with the version block the test gives.
class OneModuleSystem : public System {
  public:
    std::optional<VersionBlock> block;
    std::vector<std::string> pathsAsked;

    std::uint32_t GetVersion() override { return 0; }
    std::string GetWindowsDirectory() override { return "/win"; }
    std::string GetModuleFileName(std::string_view module) override {
        return module == "comm.drv" ? "/win/SYSTEM/COMM.DRV" : "";
    }
    std::optional<VersionBlock> GetFileVersionInfo(std::string_view path) override {
        pathsAsked.emplace_back(path);
        return path == "/win/SYSTEM/COMM.DRV" ? block : std::nullopt;
    }
};

VersionBlock blockWith(std::vector<std::uint8_t> translation,
                       std::map<std::string, std::string> strings) {
    VersionBlock block;
    block.values["\\VarFileInfo\\Translation"] = std::move(translation);
    for (const auto& [path, value] : strings) block.values[path] = bytes(value);
    return block;
}

TEST(ReadModuleVersion, FindsTheStringOfTheFirstTranslationOrTheFallBackTable) {
    const std::vector<std::uint8_t> english{0x09, 0x04, 0xE4, 0x04};
    const std::vector<std::uint8_t> twoEntries{0x07, 0x04, 0xE4, 0x04, 0x09, 0x04, 0xE4, 0x04};
    struct Case {
        const char* what;
        std::optional<VersionBlock> block;
        std::optional<std::string> version;
    };
    const Case cases[] = {
        {"first translation",
         blockWith(english, {{"\\StringFileInfo\\040904E4\\FileVersion", "3.10"}}), "3.10"},
        {"only the first entry counts",
         blockWith(twoEntries, {{"\\StringFileInfo\\040904E4\\FileVersion", "3.10"}}),
         std::nullopt},
        {"fall-back table",
         blockWith(twoEntries, {{"\\StringFileInfo\\041D04E4\\FileVersion", "3.11"}}), "3.11"},
        {"empty value tries the fall-back",
         blockWith(english, {{"\\StringFileInfo\\040904E4\\FileVersion", ""},
                             {"\\StringFileInfo\\041D04E4\\FileVersion", "2.0"}}),
         "2.0"},
        {"value ends at its zero",
         blockWith(english,
                   {{"\\StringFileInfo\\040904E4\\FileVersion", std::string("3.1\0xx", 6)}}),
         "3.1"},
        {"key in neither table",
         blockWith(english, {{"\\StringFileInfo\\040904E4\\Comments", "x"}}), std::nullopt},
        {"empty translation", blockWith({}, {{"\\StringFileInfo\\041D04E4\\FileVersion", "1"}}),
         std::nullopt},
        {"short translation", blockWith({0x09, 0x04}, {}), std::nullopt},
        {"no version resource", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        OneModuleSystem system;
        system.block = c.block;
        EXPECT_EQ(ReadModuleVersion(system, "comm.drv", "FileVersion"), c.version) << c.what;
    }
}

TEST(ReadModuleVersion, ModuleNotLoadedAsksForNoFile) {
    OneModuleSystem system;
    system.block =
        blockWith({0x09, 0x04, 0xE4, 0x04}, {{"\\StringFileInfo\\040904E4\\FileVersion", "3.10"}});
    EXPECT_EQ(ReadModuleVersion(system, "serial.drv", "FileVersion"), std::nullopt);
    EXPECT_EQ(ReadModuleVersion(system, "", "FileVersion"), std::nullopt);
    EXPECT_TRUE(system.pathsAsked.empty()) << "a module that is not loaded is not the program's";
}

}  // namespace
}  // namespace lg
