// Ctrl+C and SIGTERM: the first one closes the program as its own close command would (the
// settings are saved, the demo's folders removed); a second one ends it at once.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace lg {

// While it lives, the signals run onTerminate in the Qt event loop; afterwards they have their
// default effect again.
class TerminationHandler {
public:
    explicit TerminationHandler(std::function<void()> onTerminate);
    ~TerminationHandler();
    TerminationHandler(const TerminationHandler&) = delete;
    TerminationHandler& operator=(const TerminationHandler&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lg
