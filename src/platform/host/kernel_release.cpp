#include "platform/host/kernel_release.h"

#include <sys/utsname.h>

#include <cctype>

namespace lg::host {

namespace {
// The decimal number at position i, advancing i past it.
int numberAt(std::string_view text, std::size_t& i) {
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        if (value > 255) value = 255;
        ++i;
    }
    return value;
}
}  // namespace

DosVersion ParseKernelRelease(std::string_view release) {
    std::size_t i = 0;
    DosVersion version;
    version.major = static_cast<std::uint8_t>(numberAt(release, i));
    if (i < release.size() && release[i] == '.') {
        ++i;
        version.minor = static_cast<std::uint8_t>(numberAt(release, i));
    }
    return version;
}

DosVersion KernelDosVersion() {
    return ParseKernelRelease(KernelRelease());
}

std::string KernelRelease() {
    utsname name{};
    if (::uname(&name) != 0) return {};
    return name.release;
}

}  // namespace lg::host
