// The DOS version this machine reports: the kernel release's major and minor numbers.
#pragma once

#include <string>
#include <string_view>

#include "platform/hardware.h"
#include "platform/host/kernel_roots.h"

namespace lg::host {

// "6.1.0-18-amd64" -> 6.1; numbers above 255 are cut to 255; nothing readable -> 0.0.
DosVersion ParseKernelRelease(std::string_view release);
// The running kernel's release as uname gives it ("6.1.0-18-amd64"); empty when unknown.
std::string KernelRelease();
// The same, as roots.proc's sys/kernel/osrelease gives it (its first line, without control
// characters); uname's when that cannot be read.
std::string ReadKernelRelease(const KernelRoots& roots);

}  // namespace lg::host
