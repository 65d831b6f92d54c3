// Starting the text editor: argument vectors only, paths that stay paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/host/host_shell.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

class HostShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("editor",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
        ::chmod(dir.file("editor").c_str(), 0755);
    }
    // The arguments the editor was started with, one per line, once `lines` have arrived.
    std::vector<std::string> editorArguments(std::size_t lines) {
        std::vector<std::string> args;
        for (int tries = 0; tries < 500 && args.size() < lines; ++tries) {
            args.clear();
            std::istringstream in(dir.read("editor.args"));
            for (std::string line; std::getline(in, line);) args.push_back(line);
            if (args.size() < lines) ::usleep(10000);
        }
        return args;
    }
    EditorCommand editor(bool onePerFile = false) { return {{dir.file("editor")}, onePerFile}; }

    test::TempDir dir;
};

TEST_F(HostShellTest, NotepadOpensThePathAsOneArgument) {
    HostShell shell(editor());
    EXPECT_EQ(shell.WinExec("notepad " + dir.path() + "/My Logs/LINEGLOW.RI", 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.path() + "/My Logs/LINEGLOW.RI"});
}

TEST_F(HostShellTest, PathsCanBecomeNeitherOptionsNorCommands) {
    HostShell shell(editor());
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(shell.WinExec("NOTEPAD.EXE --help; rm -rf $HOME `id`", 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{cwd + "/--help; rm -rf $HOME `id`"});
}

TEST_F(HostShellTest, SyseditOpensTheSystemFilesOfTheDirectory) {
    HostShell shell(editor(true));
    EXPECT_EQ(shell.WinExec("sysedit " + dir.path(), 1), 33);
    auto args = editorArguments(2);
    std::sort(args.begin(), args.end());
    EXPECT_EQ(args, (std::vector<std::string>{dir.file("SYSTEM.INI"), dir.file("WIN.INI")}));
}

TEST_F(HostShellTest, OnlyTheKnownProgramsAreStarted) {
    HostShell shell(editor());
    EXPECT_EQ(shell.WinExec(dir.file("editor") + " x", 1), 2);
    EXPECT_EQ(shell.WinExec("command.com /c del x", 1), 2);
    EXPECT_EQ(shell.WinExec("", 1), 2);
    HostShell noEditor(EditorCommand{{dir.file("no-such-editor")}, false});
    EXPECT_EQ(noEditor.WinExec("notepad x", 1), 2);
    ::usleep(50000);
    EXPECT_FALSE(dir.exists("editor.args"));
}

TEST_F(HostShellTest, HelpIsAcceptedForNow) {
    HostShell shell(editor());
    EXPECT_TRUE(shell.WinHelp(1, "lineglow.hlp", 3, 0));
}

}  // namespace
}  // namespace lg
