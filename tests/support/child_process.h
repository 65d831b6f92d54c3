// A process that stays alive until the object is destroyed, or one that has already ended: the
// holder named in a lock file, alive or gone.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lg::test {

class ChildProcess {
  public:
    static ChildProcess living() {
        ChildProcess child;
        child.pid_ = ::fork();
        if (child.pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
        return child;
    }
    static pid_t ended() {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }
    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    pid_t pid() const { return pid_; }

  private:
    ChildProcess() = default;
    pid_t pid_ = -1;
};

}  // namespace lg::test
