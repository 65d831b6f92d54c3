// Writes a palette image as a Windows BMP file: file header, 40-byte info header, palette,
// bottom-up rows padded to four bytes, no compression.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

// bitsPerPixel is 4 or 8; the palette must fit it and hold every index the canvas uses.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, const std::vector<Rgb>& palette,
                                    int bitsPerPixel);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artwork
