#include "background_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace lg::test {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment) {
    std::string outPath = files_.file("out"), errPath = files_.file("err");
    pid_ = fork();
    if (pid_ == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        execv(program.c_str(), pointersTo(argv).data());
        _exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<std::string> BackgroundProgram::waitForWordAfter(const std::string& prefix,
                                                               std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    do {
        std::string text = err();
        std::size_t at = text.find(prefix);
        if (at != std::string::npos) {
            std::size_t start = at + prefix.size();
            std::size_t end = text.find_first_of(" \n", start);
            if (end != std::string::npos) return text.substr(start, end - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

std::optional<int> BackgroundProgram::waitForExit(std::chrono::milliseconds limit) {
    if (status_ >= 0) return status_;
    auto until = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

void BackgroundProgram::signal(int number) {
    if (status_ < 0) kill(pid_, number);
}

int BackgroundProgram::stop() {
    if (status_ >= 0) return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {  // ten seconds to close in order
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    status_ = 128 + SIGKILL;
    return status_;
}

std::string RunCommand(const std::vector<std::string>& command) {
    TempDir capture;
    std::string outPath = capture.file("out");
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(out, 1);
        dup2(none, 2);
        std::vector<std::string> argv = command;
        execvp(argv[0].c_str(), pointersTo(argv).data());
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
    return capture.read("out");
}

}  // namespace lg::test
