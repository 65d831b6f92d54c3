#include "launch/termination.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <atomic>

namespace lg {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signals{0};  // lock-free, so safe in a signal handler

void onSignal(int number) {
    if (g_signals.fetch_add(1) > 0) {
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

}  // namespace

TerminationHandler::TerminationHandler(std::function<void()> onTerminate) {
    if (g_pipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [callback = std::move(onTerminate)] {
                         char byte;
                         [[maybe_unused]] ssize_t got = read(g_pipe[0], &byte, 1);
                         if (callback) callback();
                     });
    setHandler(onSignal);
}

TerminationHandler::~TerminationHandler() {
    if (notifier_) setHandler(SIG_DFL);
}

}  // namespace lg
