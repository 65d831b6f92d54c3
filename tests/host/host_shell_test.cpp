// Starting the text editor: argument vectors only, paths that stay paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/host/system/host_shell.h"
#include "platform/messages.h"
#include "support/ini_text.h"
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
    EditorCommand editor(bool onePerFile = false) {
        EditorCommand command;
        command.argv = {dir.file("editor")};
        command.oneFilePerProcess = onePerFile;
        return command;
    }

    test::TempDir dir;
};

TEST_F(HostShellTest, NotepadOpensThePathAsOneArgument) {
    HostShell shell(editor());
    std::filesystem::create_directories(dir.file("My Logs"));
    dir.write("My Logs/LINEGLOW.RI", "Call: \n");
    EXPECT_EQ(shell.WinExec("notepad " + dir.path() + "/My Logs/LINEGLOW.RI", 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.path() + "/My Logs/LINEGLOW.RI"});
}

// Runs in dir for the test's time.
class ScopedCwd {
  public:
    explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

TEST_F(HostShellTest, PathsCanBecomeNeitherOptionsNorCommands) {
    HostShell shell(editor());
    const std::string hostile = "--help; rm -rf $HOME `id`";
    dir.write(hostile, "");
    ScopedCwd here(dir.path());
    EXPECT_EQ(shell.WinExec("NOTEPAD.EXE " + hostile, 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.path() + "/" + hostile});
}

TEST_F(HostShellTest, SyseditOpensTheSystemFilesOfTheDirectoryThatAreThere) {
    HostShell shell(editor(true));
    dir.write("SYSTEM.INI", test::DevicesSection().text());
    EXPECT_EQ(shell.WinExec("sysedit " + dir.path(), 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.file("SYSTEM.INI")})
        << "no WIN.INI: SYSTEM.INI alone";
    std::filesystem::remove(dir.file("editor.args"));
    dir.write("WIN.INI", "[ports]\n");
    EXPECT_EQ(shell.WinExec("sysedit " + dir.path(), 1), 33);
    auto args = editorArguments(2);
    std::sort(args.begin(), args.end());
    EXPECT_EQ(args, (std::vector<std::string>{dir.file("SYSTEM.INI"), dir.file("WIN.INI")}));
}

TEST_F(HostShellTest, OnlyTheKnownProgramsAreStarted) {
    HostShell shell(editor());
    dir.write("x", "");
    EXPECT_EQ(shell.WinExec(dir.file("editor") + " " + dir.file("x"), 1), 2);
    EXPECT_EQ(shell.WinExec("command.com /c del " + dir.file("x"), 1), 2);
    EXPECT_EQ(shell.WinExec("", 1), 2);
    EXPECT_EQ(shell.LastExecFailure().reason, ExecFailure::Reason::Unexplained);
    ::usleep(50000);
    EXPECT_FALSE(dir.exists("editor.args"));
}

// Sets an environment variable (nullopt: removes it) for the test's time.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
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

struct ChoiceCase {
    const char* name;
    std::optional<std::string> visual;
    std::optional<std::string> editor;
    std::vector<const char*> onPath;
    std::vector<std::string> argv;  // empty: no editor
    bool oneFilePerProcess;
};

TEST_F(HostShellTest, TheEditorIsVisualThenEditorThenTheDesktopsDefault) {
    // clang-format off
    const ChoiceCase cases[] = {
        {"VISUAL in words", "gvim -f", "nano", {"xdg-open"}, {"gvim", "-f"}, false},
        {"EDITOR without VISUAL", std::nullopt, "emacsclient -c", {"xdg-open"},
         {"emacsclient", "-c"}, false},
        {"an empty VISUAL counts as none", "  ", "kate", {}, {"kate"}, false},
        {"xdg-open before gio", std::nullopt, std::nullopt, {"gio", "xdg-open"}, {"xdg-open"},
         true},
        {"gio without xdg-open", "", "", {"gio"}, {"gio", "open"}, true},
        {"nothing at all", std::nullopt, std::nullopt, {}, {}, false},
    };
    // clang-format on
    for (const ChoiceCase& c : cases) {
        test::TempDir bin;
        for (const char* program : c.onPath) {
            bin.write(program, "#!/bin/sh\n");
            ::chmod(bin.file(program).c_str(), 0755);
        }
        ScopedEnv path("PATH", bin.path());
        ScopedEnv visual("VISUAL", c.visual);
        ScopedEnv editorVariable("EDITOR", c.editor);
        const auto chosen = DesktopEditor();
        ASSERT_EQ(chosen.has_value(), !c.argv.empty()) << c.name;
        if (!chosen) continue;
        EXPECT_EQ(chosen->argv, c.argv) << c.name;
        EXPECT_EQ(chosen->oneFilePerProcess, c.oneFilePerProcess) << c.name;
    }
    ScopedEnv visual("VISUAL", dir.file("editor"));
    HostShell shell;
    dir.write("LINEGLOW.DCD", "");
    EXPECT_EQ(shell.WinExec("notepad " + dir.file("LINEGLOW.DCD"), 1), 33);
    EXPECT_EQ(editorArguments(1), std::vector<std::string>{dir.file("LINEGLOW.DCD")});
}

// Why a file could not be opened: it is not there (nothing is started), it is no file (a FIFO
// is never handed on), there is no editor, or the editor cannot be started.
TEST_F(HostShellTest, AFailureSaysWhy) {
    using Reason = ExecFailure::Reason;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    dir.write("log", "");
    test::TempDir empty;
    ScopedEnv path("PATH", empty.path());
    ScopedEnv visual("VISUAL", std::nullopt);
    ScopedEnv editorVariable("EDITOR", std::nullopt);
    struct Case {
        const char* name;
        std::optional<EditorCommand> editor;
        std::string command;
        Reason reason;
        std::string file;
        std::string text;
    };
    const Case cases[] = {
        {"missing log", editor(), "notepad " + dir.file("LINEGLOW.DCD"), Reason::MissingFile,
         dir.file("LINEGLOW.DCD"), ""},
        {"no system files", editor(), "sysedit " + dir.file("nowhere"), Reason::MissingFile,
         dir.file("nowhere/SYSTEM.INI"), ""},
        {"a FIFO", editor(), "notepad " + dir.file("fifo"), Reason::Explained, dir.file("fifo"),
         dir.file("fifo") + " is not a file"},
        {"no editor", std::nullopt, "notepad " + dir.file("log"), Reason::Explained,
         dir.file("log"), "no editor: set VISUAL or EDITOR, or install a desktop text editor"},
        {"editor missing", EditorCommand{{dir.file("gone")}, false, "VISUAL"},
         "notepad " + dir.file("log"), Reason::Explained, dir.file("log"),
         "could not start " + dir.file("gone") + " (from VISUAL): No such file or directory"},
    };
    for (const Case& c : cases) {
        HostShell shell(c.editor);
        EXPECT_EQ(shell.WinExec(c.command, 1), 2) << c.name;
        const ExecFailure why = shell.LastExecFailure();
        EXPECT_EQ(why.reason, c.reason) << c.name;
        EXPECT_EQ(why.file, c.file) << c.name;
        EXPECT_EQ(why.text, c.text) << c.name;
    }
    ::usleep(50000);
    EXPECT_FALSE(dir.exists("editor.args")) << "nothing was started";
}

// An editor that ends with an error (a desktop without a handler for text files, a terminal
// editor without a terminal) is noted, from the thread that waited for it.
TEST_F(HostShellTest, AnEditorThatEndsWithAnErrorIsNoted) {
    dir.write("failing", "#!/bin/sh\nexit 3\n");
    ::chmod(dir.file("failing").c_str(), 0755);
    dir.write("LINEGLOW.RI", "");
    std::mutex mutex;
    std::condition_variable noted;
    std::vector<std::string> notes;
    HostShell shell(EditorCommand{{dir.file("failing")}, true, "desktop"}, nullptr, nullptr,
                    [&](const std::string& line) {
                        std::lock_guard lock(mutex);
                        notes.push_back(line);
                        noted.notify_all();
                    });
    EXPECT_EQ(shell.WinExec("notepad " + dir.file("LINEGLOW.RI"), 1), 33);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(noted.wait_for(lock, std::chrono::seconds(30), [&] { return !notes.empty(); }));
    EXPECT_EQ(notes,
              std::vector<std::string>{"lineglow: " + dir.file("failing") +
                                       " ended with exit status 3 for " + dir.file("LINEGLOW.RI")});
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
