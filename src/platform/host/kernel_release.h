// The DOS version this machine reports: the kernel release's major and minor numbers.
#pragma once

#include <string>
#include <string_view>

#include "platform/hardware.h"

namespace lg::host {

// "6.1.0-18-amd64" -> 6.1; numbers above 255 are cut to 255; nothing readable -> 0.0.
DosVersion ParseKernelRelease(std::string_view release);
DosVersion KernelDosVersion();
// The running kernel's release as uname gives it ("6.1.0-18-amd64"); empty when unknown.
std::string KernelRelease();

}  // namespace lg::host
