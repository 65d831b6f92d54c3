#include "bmp_file.h"

#include <fstream>
#include <stdexcept>

namespace artwork {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, const std::vector<Rgb>& palette,
                                    int bitsPerPixel) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8) throw std::invalid_argument("4 or 8 bits only");
    if (palette.empty() || palette.size() > (1u << bitsPerPixel))
        throw std::invalid_argument("palette does not fit the pixel size");
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.get(x, y) >= palette.size())
                throw std::invalid_argument("pixel outside the palette");

    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40, kPixelsPerMetre = 2835;
    const std::uint32_t rowBytes = (canvas.width() * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t imageBytes = rowBytes * canvas.height();
    const std::uint32_t pixelOffset =
        kFileHeader + kInfoHeader + 4 * static_cast<std::uint32_t>(palette.size());

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + imageBytes);
    Put32(out, 0);  // reserved
    Put32(out, pixelOffset);
    Put32(out, kInfoHeader);
    Put32(out, canvas.width());
    Put32(out, canvas.height());  // positive: rows stored bottom-up
    Put16(out, 1);                // planes
    Put16(out, bitsPerPixel);
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, palette.size());  // colours used
    Put32(out, palette.size());  // colours important
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = canvas.height() - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint8_t index = canvas.get(x, y);
            if (bitsPerPixel == 8)
                row[x] = index;
            else
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace artwork
