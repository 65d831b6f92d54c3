#include "platform/host/system/host_shell.h"

#include "platform/messages.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace lg {

namespace {
constexpr std::uint16_t kStarted = 33;
constexpr std::uint16_t kFileNotFound = 2;
constexpr const char* kNoEditor =
    "no editor: set VISUAL or EDITOR, or install a desktop text editor";

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error);
    return error ? path : result.lexically_normal().string();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> result;
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// "notepad C:\x" style: the program word, and the rest of the line as one argument.
std::pair<std::string, std::string> splitCommand(std::string_view commandLine) {
    std::string line = trim(commandLine);
    std::size_t blank = 0;
    while (blank < line.size() && !std::isspace(static_cast<unsigned char>(line[blank]))) ++blank;
    std::string program = lower(line.substr(0, blank));
    if (program.size() > 4 && program.ends_with(".exe")) program.resize(program.size() - 4);
    std::string argument = trim(std::string_view(line).substr(blank));
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    return {program, argument};
}

enum class FileState { Missing, NotRegular, Regular };

FileState stateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? FileState::Missing : FileState::Regular;
    return S_ISREG(st.st_mode) ? FileState::Regular : FileState::NotRegular;
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}
}  // namespace

std::optional<EditorCommand> DesktopEditor() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        std::vector<std::string> argv = words(std::getenv(variable));
        if (!argv.empty()) return EditorCommand{std::move(argv), false, variable};
    }
    if (onPath("xdg-open")) return EditorCommand{{"xdg-open"}, true, "desktop"};
    if (onPath("gio")) return EditorCommand{{"gio", "open"}, true, "desktop"};
    return std::nullopt;
}

HostShell::HostShell(std::optional<EditorCommand> editor, HelpViewer* help, Transcript* transcript,
                     Notes notes)
    : editor_(std::move(editor)), help_(help), transcript_(transcript), notes_(std::move(notes)) {
    if (!notes_) notes_ = [](const std::string& line) { std::cerr << line + "\n"; };
}

std::uint16_t HostShell::fail(ExecFailure failure) {
    failure_ = std::move(failure);
    return kFileNotFound;
}

bool HostShell::spawn(const EditorCommand& editor, const std::vector<std::string>& args,
                      const std::string& files) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        const bool named = !editor.source.empty() && editor.source != "desktop";
        const std::string from = named ? " (from " + editor.source + ")" : "";
        fail({ExecFailure::Reason::Explained, files,
              "could not start " + args.front() + from + ": " + std::strerror(error)});
        return false;
    }
    // Waited for on a thread of its own, which touches nothing of this shell: it may outlive it.
    std::thread([pid, notes = notes_, program = args.front(), files] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return;
        }
        if (status != 0)
            notes("lineglow: " + program + " ended with " + exitText(status) + " for " + files);
    }).detach();
    return true;
}

std::uint16_t HostShell::WinExec(std::string_view commandLine, int) {
    if (transcript_) transcript_->exec(commandLine);
    failure_ = {};
    auto [program, argument] = splitCommand(commandLine);
    std::vector<std::string> files;
    if (program == "notepad") {
        if (argument.empty()) return fail({});
        files.push_back(absolute(argument));
    } else if (program == "sysedit") {
        const std::string directory = absolute(argument.empty() ? std::string(".") : argument);
        for (const char* name : {"SYSTEM.INI", "WIN.INI"}) files.push_back(directory + "/" + name);
    } else {
        return fail({});
    }

    // Only files that are there go to the editor; a folder or a FIFO never does.
    std::vector<std::string> present;
    for (const std::string& file : files) {
        switch (stateOf(file)) {
            case FileState::Regular:
                present.push_back(file);
                break;
            case FileState::NotRegular:
                return fail({ExecFailure::Reason::Explained, file, file + " is not a file"});
            case FileState::Missing:
                break;
        }
    }
    if (present.empty()) return fail({ExecFailure::Reason::MissingFile, files.front(), {}});

    std::optional<EditorCommand> editor = editor_ ? editor_ : DesktopEditor();
    if (!editor || editor->argv.empty())
        return fail({ExecFailure::Reason::Explained, present.front(), kNoEditor});
    if (!editor->oneFilePerProcess) {
        std::vector<std::string> args = editor->argv;
        args.insert(args.end(), present.begin(), present.end());
        return spawn(*editor, args, joined(present, " and ")) ? kStarted : kFileNotFound;
    }
    for (const std::string& file : present) {
        std::vector<std::string> args = editor->argv;
        args.push_back(file);
        if (!spawn(*editor, args, file)) return kFileNotFound;
    }
    return kStarted;
}

bool HostShell::WinHelp(HWND, std::string_view helpFile, UINT command, std::uint32_t data) {
    if (transcript_) transcript_->helpCall(helpFile, command, data);
    if (!help_) return false;
    switch (command) {
        case HELP_CONTEXT:
            return help_->showContext(data);
        case HELP_INDEX:
            return help_->showIndex();
        case HELP_QUIT:
            help_->quit();
            return true;
        default:
            return false;
    }
}

std::string HostShell::WatchAlso(std::string_view device) {
    return watchAlso_ ? watchAlso_(device) : Shell::WatchAlso(device);
}

}  // namespace lg
