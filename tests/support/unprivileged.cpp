#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg::test {

namespace {

constexpr uid_t kNobodyId = 65534;

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// In the child: root becomes nobody, for good. Empty when done; otherwise what failed.
std::string DropRoot() {
    if (::geteuid() != 0) return {};
    uid_t uid = kNobodyId;
    gid_t gid = kNobodyId;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    if (::setgroups(0, nullptr) != 0) return std::string("setgroups: ") + std::strerror(errno);
    if (::setgid(gid) != 0) return std::string("setgid: ") + std::strerror(errno);
    if (::setuid(uid) != 0) return std::string("setuid: ") + std::strerror(errno);
    if (::geteuid() == 0 || ::getuid() == 0 || ::setuid(0) == 0) return "still root after setuid";
    return {};
}

}  // namespace

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& part) {
    UnprivilegedRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        run.error = std::string("fork: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failure = DropRoot();
        if (!failure.empty()) {
            WriteAll(pipeFds[1], failure);
            ::_exit(2);
        }
        std::string output;
        try {
            output = part();
        } catch (const std::exception& e) {
            WriteAll(pipeFds[1], std::string("the part threw: ") + e.what());
            ::_exit(3);
        }
        WriteAll(pipeFds[1], output);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.ran = true;
        run.output = text;
    } else if (WIFEXITED(status)) {
        run.error =
            text.empty() ? "the child ended with " + std::to_string(WEXITSTATUS(status)) : text;
    } else {
        run.error = "the child was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return run;
}

}  // namespace lg::test
