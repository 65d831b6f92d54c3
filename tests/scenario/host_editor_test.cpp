// Show Log and Edit SYSTEM files on the Linux machine, in the real program: which editor is
// started (the programs on PATH are scripts that write down their arguments), and what the
// user is told when there is nothing to show or nothing to show it with. Every port is mapped
// away from the machine's own devices.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

// Opens Setup & About, then Loggings and its "S&how Log..." of the connect log.
constexpr const char* kShowConnectLog =
    "at 1000 menu 301\nat 1000 click 256\nat 1000 click 235\nat 1500 end\n";
// Opens Setup & About, then the summary and its "&Edit SYSTEM files".
constexpr const char* kEditSystemFiles =
    "at 1000 menu 301\nat 1000 click 242\nat 1000 click 105\nat 1500 end\n";

struct EditorCase {
    const char* name;
    const char* scenario;
    std::vector<const char*> onPath;  // launchers in the PATH folder
    const char* visual;               // nullptr: not set
    const char* editor;
    bool logThere;
    const char* started;                 // the launcher that must have run ("" for none)
    std::vector<std::string> arguments;  // its arguments; @LOG, @SYSTEM: the files
    const char* message;  // the message box text, "" for none; @LOG, @PROG, @BIN replaced
};

// clang-format off
const EditorCase kCases[] = {
    {"NoLogYet", kShowConnectLog, {"xdg-open"}, nullptr, nullptr, false, "", {},
     "Could not open @LOG in a text editor:\nno log yet: LINEGLOW.DCD does not exist."},
    {"NoEditor", kShowConnectLog, {}, nullptr, nullptr, true, "", {},
     "Could not open @LOG in a text editor:\n"
     "no editor: set VISUAL or EDITOR, or install a desktop text editor."},
    {"TheDesktopsDefault", kShowConnectLog, {"xdg-open", "gio"}, nullptr, nullptr, true,
     "xdg-open", {"@LOG"}, ""},
    {"GioWithoutXdgOpen", kShowConnectLog, {"gio"}, nullptr, nullptr, true, "gio",
     {"open", "@LOG"}, ""},
    {"EditorWithoutVisual", kShowConnectLog, {"xdg-open", "ed"}, nullptr, "@BIN/ed -x", true,
     "ed", {"-x", "@LOG"}, ""},
    {"VisualBeforeEditor", kShowConnectLog, {"vis", "ed"}, "@BIN/vis", "@BIN/ed", true, "vis",
     {"@LOG"}, ""},
    {"VisualThatCannotStart", kShowConnectLog, {"xdg-open"}, "@BIN/missing", nullptr, true, "",
     {},
     "Could not open @LOG in a text editor:\n"
     "could not start @BIN/missing (from VISUAL): No such file or directory."},
    {"SystemFilesThatAreThere", kEditSystemFiles, {"xdg-open"}, nullptr, nullptr, false,
     "xdg-open", {"@SYSTEM"}, ""},
    {"SystemFilesWithoutEditor", kEditSystemFiles, {}, nullptr, nullptr, false, "", {},
     "Could not open SYSTEM.INI and WIN.INI of @WIN in a text editor:\n"
     "no editor: set VISUAL or EDITOR, or install a desktop text editor."},
};
// clang-format on

class HostEditor : public ::testing::TestWithParam<EditorCase> {
  protected:
    HostEditor() {
        std::filesystem::create_directories(dir.file("win"));
        std::filesystem::create_directories(dir.file("prog"));
        std::filesystem::create_directories(dir.file("bin"));
        dir.write("win/SYSTEM.INI", test::DevicesSection(dir.file("no-such-device")).text());
        dir.write("win/LINEGLOW.INI", test::MainSection());
    }

    std::string expand(std::string text) const {
        const std::pair<const char*, std::string> names[] = {
            {"@LOG", dir.file("prog/LINEGLOW.DCD")},
            {"@SYSTEM", dir.file("win/SYSTEM.INI")},
            {"@WIN", dir.file("win")},
            {"@BIN", dir.file("bin")}};
        for (const auto& [name, value] : names)
            for (std::size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::string(name).size(), value);
        return text;
    }

    // A launcher that writes its arguments, one a line, beside itself.
    void launcher(const std::string& name) {
        dir.write("bin/" + name,
                  "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                  "mv \"$0.args.tmp\" \"$0.args\"\n");
        ::chmod(dir.file("bin/" + name).c_str(), 0755);
    }

    // The arguments a launcher ran with, once it has written them.
    std::vector<std::string> argumentsOf(const std::string& name) {
        for (int tries = 0; tries < 500 && !dir.exists("bin/" + name + ".args"); ++tries)
            ::usleep(10000);
        std::vector<std::string> args;
        std::istringstream in(dir.read("bin/" + name + ".args"));
        for (std::string line; std::getline(in, line);) args.push_back(line);
        return args;
    }

    TempDir dir;
};

TEST_P(HostEditor, StartsTheRightEditorOrSaysWhy) {
    const EditorCase& c = GetParam();
    for (const char* name : c.onPath) launcher(name);
    if (c.logThere) dir.write("prog/LINEGLOW.DCD", "Connected: 01.05.2024 10:00:00\n");
    dir.write("run.scn", c.scenario);
    test::Environment env = {
        {"PATH", dir.file("bin")}, {"VISUAL", std::nullopt}, {"EDITOR", std::nullopt}};
    if (c.visual) env.push_back({"VISUAL", expand(c.visual)});
    if (c.editor) env.push_back({"EDITOR", expand(c.editor)});
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"},
                              env);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string box = "MessageBox[Lineglow]: ";
    if (*c.message) {
        EXPECT_NE(result.out.find(box + expand(c.message) + " -> OK\n"), std::string::npos)
            << result.out;
    } else {
        EXPECT_EQ(result.out.find(box), std::string::npos) << result.out;
    }
    if (*c.started) {
        std::vector<std::string> expected;
        for (const std::string& a : c.arguments) expected.push_back(expand(a));
        EXPECT_EQ(argumentsOf(c.started), expected);
    }
    for (const char* name : c.onPath) {
        if (name != std::string(c.started)) {
            EXPECT_FALSE(dir.exists("bin/" + std::string(name) + ".args")) << name << " ran";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShowLogAndEditSystemFiles, HostEditor, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO where the log would be: nothing opens it, nothing waits on it, and the user is told.
TEST_F(HostEditor, ALogThatIsNoFileIsNotHandedOn) {
    launcher("xdg-open");
    ASSERT_EQ(::mkfifo(dir.file("prog/LINEGLOW.DCD").c_str(), 0600), 0);
    dir.write("run.scn", kShowConnectLog);
    auto result = RunLineglow(
        {"--machine", "host", "--scenario", dir.file("run.scn"), "--windir", dir.file("win"),
         "--progdir", dir.file("prog"), "1"},
        {{"PATH", dir.file("bin")}, {"VISUAL", std::nullopt}, {"EDITOR", std::nullopt}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.hung);
    const std::string log = dir.file("prog/LINEGLOW.DCD");
    EXPECT_NE(result.out.find("MessageBox[Lineglow]: Could not open " + log +
                              " in a text editor:\n" + log + " is not a file. -> OK\n"),
              std::string::npos)
        << result.out;
    EXPECT_FALSE(dir.exists("bin/xdg-open.args"));
}

}  // namespace
}  // namespace lg
