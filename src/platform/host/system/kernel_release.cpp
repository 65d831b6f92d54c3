#include "platform/host/system/kernel_release.h"

#include <sys/utsname.h>

#include <cctype>

#include "platform/posix/regular_file.h"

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

std::string KernelRelease() {
    utsname name{};
    if (::uname(&name) != 0) return {};
    return name.release;
}

std::string ReadKernelRelease(const KernelRoots& roots) {
    constexpr std::size_t kLongestRelease = 4096;
    const BoundedRead file = ReadRegularFile(roots.proc + "/sys/kernel/osrelease", kLongestRelease);
    if (!file.ok) return KernelRelease();
    std::string release;
    for (char c : file.content) {
        if (c == '\n') break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) release += c;
    }
    return release.empty() ? KernelRelease() : release;
}

}  // namespace lg::host
