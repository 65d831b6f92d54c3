#include "main_window/lineglow_main.h"

#include <memory>

#include "main_window/monitor_window.h"

namespace lg {

int LineglowMain(Platform& platform) {
    auto window = std::make_unique<MonitorWindow>(platform);
    window->Create();
    return platform.windowing.RunMessageLoop();
}

}  // namespace lg
