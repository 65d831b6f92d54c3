// The program's entry: the application object with its main window and message loop.
#pragma once

#include "platform/platform.h"

namespace lg {

// Runs Lineglow on the given platform until its main window closes; returns the exit code of
// the message loop.
int LineglowMain(Platform& platform);

}  // namespace lg
