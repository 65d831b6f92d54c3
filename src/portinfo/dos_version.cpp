#include "portinfo/dos_version.h"

namespace lg {

std::string DosVersionText(DosVersion version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor);
}

}  // namespace lg
