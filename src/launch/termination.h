// SIGTERM, SIGINT (Ctrl+C) and SIGHUP (the terminal or the session went): the first one ends the
// program in order (onTerminate posts WM_TERMINATE: a call in progress is logged with its end,
// the settings are saved, the demo's folders removed); a second one ends it at once.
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
