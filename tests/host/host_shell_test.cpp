// Starting the text editor: argument vectors only, paths that stay paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/host/host_shell.h"
#include "platform/messages.h"
#include "support/recording_help.h"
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

// Sets an environment variable for the test's time.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(HostShellTest, TheEditorIsVisualElseXdgOpen) {
    std::filesystem::create_directories(dir.file("bin"));
    dir.write("bin/xdg-open", "#!/bin/sh\n");
    ::chmod(dir.file("bin/xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", dir.path() + "/bin");
    {
        ScopedEnv visual("VISUAL", "gvim -f");
        const auto chosen = DesktopEditor();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->argv, (std::vector<std::string>{"gvim", "-f"}));
        EXPECT_FALSE(chosen->oneFilePerProcess);
    }
    {
        ScopedEnv visual("VISUAL", "");
        const auto chosen = DesktopEditor();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->argv, std::vector<std::string>{"xdg-open"});
        EXPECT_TRUE(chosen->oneFilePerProcess);
        ScopedEnv nothing("PATH", dir.path() + "/none");
        EXPECT_FALSE(DesktopEditor());
    }
    {
        ScopedEnv visual("VISUAL", dir.file("editor"));
        HostShell shell;
        EXPECT_EQ(shell.WinExec("notepad " + dir.file("LINEGLOW.DCD"), 1), 33);
        EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.file("LINEGLOW.DCD")});
    }
}

using test::RecordingHelp;

TEST_F(HostShellTest, HelpGoesToTheHelpWindowAndTheTranscript) {
    RecordingHelp help;
    Transcript transcript;
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    HostShell shell(editor(), &help, &transcript);
    EXPECT_TRUE(shell.WinHelp(1, "lineglow.hlp", HELP_CONTEXT, 4));
    EXPECT_FALSE(shell.WinHelp(1, "lineglow.hlp", HELP_CONTEXT, 99));
    EXPECT_TRUE(shell.WinHelp(1, "lineglow.hlp", HELP_INDEX, 0));
    EXPECT_TRUE(shell.WinHelp(1, "lineglow.hlp", HELP_QUIT, 0));
    EXPECT_EQ(help.calls, (std::vector<std::string>{"context 4", "context 99", "index", "quit"}));
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"Help: lineglow.hlp 4", "Help: lineglow.hlp 99",
                                        "Help: lineglow.hlp INDEX", "Help: lineglow.hlp QUIT"}));
    EXPECT_FALSE(HostShell(editor()).WinHelp(1, "lineglow.hlp", HELP_INDEX, 0))
        << "no help window, nothing shown";
}

}  // namespace
}  // namespace lg
