#include "display/bitmap_resource.h"

#include <algorithm>
#include <vector>

#include "resources/embedded.h"

namespace lg {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// The fields of the file and info headers that decoding needs.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntries = 0;
    std::size_t pixelOffset = 0;
    std::size_t rowBytes = 0;
};

std::optional<Layout> ReadLayout(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize) return std::nullopt;
    if (file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::size_t headerSize = Le32(file, 14);
    if (headerSize < kInfoHeaderSize || headerSize > file.size() - kFileHeaderSize)
        return std::nullopt;

    Layout layout;
    layout.width = static_cast<std::int32_t>(Le32(file, 18));
    const std::int64_t height = static_cast<std::int32_t>(Le32(file, 22));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bitsPerPixel = Le16(file, 28);
    if (layout.width <= 0 || layout.height == 0) return std::nullopt;
    if (Le32(file, 30) != kUncompressed) return std::nullopt;

    switch (layout.bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            const std::size_t maxEntries = std::size_t{1} << layout.bitsPerPixel;
            const std::size_t used = Le32(file, 46);
            layout.paletteEntries = used == 0 ? maxEntries : used;
            if (layout.paletteEntries > maxEntries) return std::nullopt;
            break;
        }
        case 24:
        case 32:
            break;
        default:
            return std::nullopt;
    }
    layout.paletteOffset = kFileHeaderSize + headerSize;
    if (layout.paletteEntries * 4 > file.size() - layout.paletteOffset) return std::nullopt;

    // 64-bit arithmetic: width and height come from the file and may be absurd.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(layout.width) * layout.bitsPerPixel;
    const std::uint64_t rowBytes = (rowBits + 31) / 32 * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(layout.height);
    layout.pixelOffset = Le32(file, 10);
    if (layout.pixelOffset > file.size() || pixelBytes > file.size() - layout.pixelOffset)
        return std::nullopt;
    layout.rowBytes = static_cast<std::size_t>(rowBytes);
    return layout;
}

}  // namespace

std::optional<Image> DecodeBitmap(std::span<const std::uint8_t> file) {
    const std::optional<Layout> layout = ReadLayout(file);
    if (!layout) return std::nullopt;

    std::vector<COLORREF> palette(layout->paletteEntries);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = layout->paletteOffset + 4 * i;  // blue, green, red, unused
        palette[i] = RGB(file[at + 2], file[at + 1], file[at]);
    }

    const int width = static_cast<int>(layout->width);
    const int height = static_cast<int>(layout->height);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const int storedRow = layout->topDown ? y : height - 1 - y;
        const std::uint8_t* row = file.data() + layout->pixelOffset +
                                  static_cast<std::size_t>(storedRow) * layout->rowBytes;
        for (int x = 0; x < width; ++x) {
            COLORREF colour = 0;
            switch (layout->bitsPerPixel) {
                case 24:
                    colour = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                case 32:
                    colour = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                    break;
                default: {
                    const unsigned bits = layout->bitsPerPixel;
                    const unsigned bitOffset = static_cast<unsigned>(x) * bits;
                    const unsigned shift = 8 - bits - bitOffset % 8;
                    const unsigned index = (row[bitOffset / 8] >> shift) & ((1u << bits) - 1);
                    if (index >= palette.size()) return std::nullopt;
                    colour = palette[index];
                }
            }
            image.set(x, y, colour);
        }
    }
    return image;
}

std::optional<Image> LoadBitmap(std::string_view name) {
    for (const EmbeddedResource* r = kEmbeddedResources; r->name != nullptr; ++r)
        if (SameNameIgnoringCase(r->name, name)) return DecodeBitmap({r->data, r->size});
    return std::nullopt;
}

}  // namespace lg
