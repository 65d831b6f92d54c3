// What the parts of the main window share: the platform, the shared record, the settings file,
// the window once it is created and whether it was closed.
#pragma once

#include <string>

#include "monitor/shared_record.h"
#include "platform/platform.h"

namespace lg {

// The caption of the main window's message boxes.
constexpr const char* kWindowCaption = "Lineglow";

struct WindowContext {
    WindowContext(Platform& platform, SharedRecord& record) : p(platform), shared(record) {}

    Platform& p;
    SharedRecord& shared;
    std::string iniPath;  // LINEGLOW.INI
    HWND window = 0;
    bool closed = false;
};

}  // namespace lg
