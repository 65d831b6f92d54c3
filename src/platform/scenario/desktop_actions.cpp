#include "platform/scenario/desktop_actions.h"

#include <iostream>

#include "platform/core/escaped_text.h"

namespace lg {

void DesktopActions::run(const ScenarioAction& action) {
    if (action.windowName == "lineglow") {
        desktop_.activateProgram();
        return;
    }
    const HWND window = desktop_.byName(action.windowName);
    if (action.windowVerb == WindowVerb::Open) {
        const Rect rect{action.x, action.y, action.x + action.width, action.y + action.height};
        if (window) return;  // a looping scenario opens it again while it is still open
        if (!desktop_.open(action.windowName, action.windowTitle, action.windowStyle, rect,
                           desktop_.byName(action.windowOwner))) {
            std::cerr << "lineglow: window " << action.windowName << ": no handle left\n";
        }
        return;
    }
    if (!window) return;  // closed meanwhile in a looping scenario
    switch (action.windowVerb) {
        case WindowVerb::Activate:
            desktop_.activate(window);
            break;
        case WindowVerb::Minimize:
            desktop_.minimize(window);
            break;
        case WindowVerb::Restore:
            desktop_.restore(window);
            break;
        case WindowVerb::Move:
            desktop_.move(window, Point{action.x, action.y});
            break;
        case WindowVerb::Size:
            desktop_.resize(window, Size{action.width, action.height});
            break;
        case WindowVerb::Close:
            desktop_.close(window);
            break;
        case WindowVerb::Snapshot:
            if (!writePng_ || !writePng_(desktop_.render(window), action.text)) {
                std::cerr << "lineglow: cannot write snapshot " << EscapedForMessage(action.text)
                          << "\n";
            }
            break;
        case WindowVerb::Open:
            break;
    }
}

}  // namespace lg
