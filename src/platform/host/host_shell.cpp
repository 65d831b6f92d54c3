#include "platform/host/host_shell.h"

#include "platform/messages.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace lg {

namespace {
constexpr std::uint16_t kStarted = 33;
constexpr std::uint16_t kFileNotFound = 2;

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

// Starts argv without a shell; the child is reaped when it ends.
bool spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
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

std::vector<std::string> systemFiles(const std::string& directory) {
    std::vector<std::string> files;
    for (const char* name : {"SYSTEM.INI", "WIN.INI"})
        files.push_back(absolute(directory + "/" + name));
    return files;
}
}  // namespace

std::optional<EditorCommand> DesktopEditor() {
    if (const char* visual = std::getenv("VISUAL"); visual && *visual) {
        EditorCommand editor;
        std::istringstream words(visual);
        std::string word;
        while (words >> word) editor.argv.push_back(word);
        if (!editor.argv.empty()) return editor;
    }
    if (onPath("xdg-open")) return EditorCommand{{"xdg-open"}, true};
    return std::nullopt;
}

HostShell::HostShell(std::optional<EditorCommand> editor, HelpViewer* help,
                     Transcript* transcript)
    : editor_(std::move(editor)), help_(help), transcript_(transcript) {}

std::uint16_t HostShell::WinExec(std::string_view commandLine, int) {
    if (transcript_) transcript_->exec(commandLine);
    auto [program, argument] = splitCommand(commandLine);
    std::vector<std::string> files;
    if (program == "notepad") {
        if (!argument.empty()) files.push_back(absolute(argument));
    } else if (program == "sysedit") {
        files = systemFiles(argument.empty() ? std::string(".") : argument);
    } else {
        return kFileNotFound;
    }

    std::optional<EditorCommand> editor = editor_ ? editor_ : DesktopEditor();
    if (!editor || editor->argv.empty()) return kFileNotFound;
    if (!editor->oneFilePerProcess) {
        std::vector<std::string> args = editor->argv;
        args.insert(args.end(), files.begin(), files.end());
        return spawn(args) ? kStarted : kFileNotFound;
    }
    if (files.empty()) return kFileNotFound;
    for (const std::string& file : files) {
        std::vector<std::string> args = editor->argv;
        args.push_back(file);
        if (!spawn(args)) return kFileNotFound;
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
