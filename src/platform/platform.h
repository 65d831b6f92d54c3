// Everything the program reaches of the system it runs on.
#pragma once

#include <string>
#include <vector>

#include "platform/comm_api.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/hardware.h"
#include "platform/history.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/windowing.h"

namespace lg {

struct Platform {
    CommApi& comm;
    CodeSpace& code;
    Hardware& hardware;
    Clock& clock;
    System& system;
    Profile& profile;
    Windowing& windowing;
    TextRenderer& text;
    Sound& sound;
    Shell& shell;
    Dialogs& dialogs;
    Files& files;
    // The program's own command-line parameters, after the platform's options were taken out.
    std::vector<std::string> args;
    // The history window; none where the platform has no screen for it.
    HistoryViewer* history = nullptr;
};

}  // namespace lg
