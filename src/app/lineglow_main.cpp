#include "app/lineglow_main.h"

#include <memory>

#include "app/monitor_window.h"

namespace lg {

int LineglowMain(Platform& platform) {
    auto window = std::make_unique<MonitorWindow>(platform);
    window->Create();
    return platform.windowing.RunMessageLoop();
}

}  // namespace lg
