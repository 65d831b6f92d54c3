// The "window" actions of a scenario: another program opens, activates, minimises, restores,
// moves, sizes and closes its windows on the emulated desktop, and a snapshot shows one of them
// with what the program drew into its caption.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/emulated_desktop.h"
#include "platform/image.h"
#include "platform/scenario/scenario.h"

namespace lg {

class DesktopActions {
  public:
    using ImageWriter = std::function<bool(const Image&, const std::string& path)>;

    DesktopActions(EmulatedDesktop& desktop, ImageWriter writePng)
        : desktop_(desktop), writePng_(std::move(writePng)) {}

    void run(const ScenarioAction& action);

  private:
    EmulatedDesktop& desktop_;
    ImageWriter writePng_;
};

}  // namespace lg
