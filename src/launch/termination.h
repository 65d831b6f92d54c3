// Ctrl+C and SIGTERM: the first one closes the program as its own close command would (the
// settings are saved, the demo's folders removed); a second one ends it at once.
#pragma once

#include <functional>

namespace lg {

// Call with the Qt application running; onTerminate runs in the event loop.
void InstallTerminationHandler(std::function<void()> onTerminate);

}  // namespace lg
