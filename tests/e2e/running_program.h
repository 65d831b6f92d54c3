// A program the end-to-end tests start and end: its output goes to a file, it gets the
// environment given on top of the test's own, and it is ended (SIGTERM, then SIGKILL) when the
// object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lg::test {

class RunningProgram {
  public:
    // argv[0] is looked up on PATH. keepFd stays open in the child (for -displayfd).
    RunningProgram(std::vector<std::string> argv, std::vector<std::string> environment,
                   const std::string& outputFile, int keepFd = -1);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Sends SIGTERM and waits up to timeoutMs for the exit; the exit status, or -1 when it had
    // to be killed.
    int stop(int timeoutMs = 5000);

  private:
    pid_t pid_ = -1;
    int status_ = -1;
    bool reaped_ = false;
};

// Whether a program of this name is on PATH.
bool OnPath(const std::string& program);
// Runs a program to its end; its exit status.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

}  // namespace lg::test
