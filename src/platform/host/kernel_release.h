// The DOS version this machine reports: the kernel release's major and minor numbers.
#pragma once

#include <string_view>

#include "platform/hardware.h"

namespace lg::host {

// "6.1.0-18-amd64" -> 6.1; numbers above 255 are cut to 255; nothing readable -> 0.0.
DosVersion ParseKernelRelease(std::string_view release);
DosVersion KernelDosVersion();

}  // namespace lg::host
