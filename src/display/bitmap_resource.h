// The program's bitmap resources, loaded by name ("SQUARE", "LIGHTON_R", "SPLASH", ...).
#pragma once

#include <optional>
#include <string_view>

#include "platform/image.h"

namespace lg {

// The named bitmap as a 32-bit image; nothing when there is no such resource. Names compare
// without regard to case.
std::optional<Image> LoadBitmap(std::string_view name);

}  // namespace lg
