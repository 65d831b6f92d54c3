// The program's bitmap resources, loaded by name ("SQUARE", "LIGHTON_R", "SPLASH", ...).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/image.h"

namespace lg {

// The named bitmap as a 32-bit image; nothing when there is no such resource. Names compare
// without regard to case.
std::optional<Image> LoadBitmap(std::string_view name);

// Decodes an uncompressed Windows BMP file (1, 4, 8, 24 or 32 bits per pixel, rows stored
// bottom-up or top-down); nothing when the data is not such a file or is cut short.
std::optional<Image> DecodeBitmap(std::span<const std::uint8_t> file);

}  // namespace lg
