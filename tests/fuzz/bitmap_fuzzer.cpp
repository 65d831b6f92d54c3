// The BMP decoder under libFuzzer: any bytes decode to nothing or to an image whose size fits
// the data (an uncompressed file holds at least one bit per pixel), never to a read outside the
// data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "display/bitmap_resource.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = lg::DecodeBitmap(std::span<const std::uint8_t>(data, size));
    if (!image) return 0;
    Require(image->width > 0 && image->height > 0);
    const std::size_t pixels =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    Require(image->pixels.size() == pixels);
    Require(pixels <= size * 8);
    return 0;
}
