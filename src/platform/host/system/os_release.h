// The distribution's name, as os-release says it: the name the host's Comm Port Summary shows
// where the emulated PC shows the Windows version.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/kernel_roots.h"

namespace lg::host {

// The name an os-release text gives the distribution: PRETTY_NAME, else NAME followed by
// VERSION, else NAME; empty when it names none. Values may be quoted with " or ' and hold the
// shell's backslash escapes; control characters are dropped, so that the name can neither
// break a line nor send a terminal an escape sequence.
std::string DistributionName(std::string_view osRelease);

// The distribution of this machine: roots.etc's os-release, else roots.usrLib's; "Linux" (the
// name os-release(5) gives a system without one) when neither names it.
std::string ReadDistribution(const KernelRoots& roots);

}  // namespace lg::host
