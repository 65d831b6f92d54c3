#include "soak_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "soak_plan.h"

namespace soak {

namespace {

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

int Descriptors(pid_t pid) {
    DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (!dir) return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(dir);
    return count;
}

void CountLine(const std::string& line, RunResult& result) {
    ++result.transcriptLines;
    if (line == std::string("Sound: ") + kRingSound) ++result.ringSounds;
    if (line == std::string("Sound: ") + kConnectSound) ++result.connectSounds;
    if (line == std::string("Sound: ") + kDisconnectSound) ++result.disconnectSounds;
    if (line.rfind("MessageBox[", 0) == 0) ++result.messageBoxes;
}

}  // namespace

RunResult RunLineglow(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& errorFile) {
    RunResult result;
    int out[2];
    if (::pipe(out) != 0) return result;
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(err, 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<std::string> copies = args;
        std::string program = binary;
        std::vector<char*> argv{program.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string pending;
    char buffer[65536];
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    double nextSample = 0;
    for (;;) {
        if (elapsed() >= nextSample) {
            result.samples.push_back({elapsed(), ResidentKiB(pid), Descriptors(pid)});
            nextSample = elapsed() + 0.5;
        }
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) < 0) continue;
        if (!(ready.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            CountLine(pending.substr(start, end - start), result);
        }
        pending.erase(0, start);
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = elapsed();
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile);
    std::stringstream text;
    text << errors.rdbuf();
    result.errors = text.str();
    return result;
}

}  // namespace soak
