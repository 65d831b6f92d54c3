// A program running beside a test, as a user would leave it running: its output goes to files
// that the test reads while it runs; it is asked to end with SIGTERM (and killed if it will
// not).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lg::test {

class BackgroundProgram {
  public:
    // environment: NAME=VALUE entries added to the test's own.
    BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return pid_; }
    std::string out() const { return files_.read("out"); }
    std::string err() const { return files_.read("err"); }
    // The first text on standard error that starts with `prefix`, up to the end of its word;
    // waits for it at most `limit`.
    std::optional<std::string> waitForWordAfter(const std::string& prefix,
                                                std::chrono::milliseconds limit);
    // SIGTERM, then the exit status (128 + signal when it was killed).
    int stop();
    // Sends a signal and returns at once.
    void signal(int number);
    // The exit status once it ends by itself within `limit`; nothing while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

  private:
    TempDir files_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a short command to its end; its standard output.
std::string RunCommand(const std::vector<std::string>& argv);

}  // namespace lg::test
