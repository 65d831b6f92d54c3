// The bitmap resources (sizes, key colours, label placement) and the BMP decoder behind them.
#include "display/bitmap_resource.h"
#include "display/key_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lg {
namespace {

std::set<COLORREF> ColoursOf(const Image& image) {
    return {image.pixels.begin(), image.pixels.end()};
}

bool Holds(const Image& image, COLORREF colour) {
    return ColoursOf(image).count(colour) > 0;
}

Image Load(const std::string& name) {
    std::optional<Image> image = LoadBitmap(name);
    if (!image) ADD_FAILURE() << "no resource " << name;
    return image.value_or(Image());
}

// ---------------------------------------------------------------------------------------------
// Every resource, its size and its colours.

struct ResourceSize {
    const char* name;
    int width;
    int height;
};

const ResourceSize kResources[] = {
    {"SQUARE", 100, 70},
    {"HORIZ", 183, 40},
    {"HORIZ_SMALL", 104, 100},
    {"HORIZ_MODEM", 123, 100},
    {"COURIER", 173, 100},
    {"PARALLEL", 123, 70},
    {"DISPLAY", 36, 36},
    {"DISPLAY_Empty", 36, 36},
    {"TITLE0", 94, 18},
    {"TITLE1", 94, 18},
    {"TITLE2", 94, 18},
    {"TITLE10", 138, 18},
    {"TITLE11", 138, 18},
    {"TITLE12", 138, 18},
    {"TITLE20", 189, 18},
    {"TITLE21", 189, 18},
    {"TITLE22", 189, 18},
    {"LIGHTON_R", 11, 12},
    {"LIGHTOFF_R", 11, 12},
    {"LIGHTON_F", 11, 12},
    {"LIGHTOFF_F", 11, 12},
    {"LIGHTON_LARGE_R", 20, 20},
    {"LIGHTOFF_LARGE_R", 20, 20},
    {"LIGHTON_LARGE_F", 20, 20},
    {"LIGHTOFF_LARGE_F", 20, 20},
    {"LIGHTON_Modem_R", 12, 12},
    {"LIGHTOFF_Modem_R", 12, 12},
    {"NOLIGHT_Modem_R", 12, 12},
    {"LIGHTON_Modem_F", 10, 11},
    {"LIGHTOFF_Modem_F", 10, 11},
    {"NOLIGHT_Modem_F", 10, 11},
    {"LIGHTON_Parallel", 10, 6},
    {"LIGHTOFF_Parallel", 10, 6},
    {"LIGHTON_Parallel_Small", 9, 4},
    {"LIGHTOFF_Parallel_Small", 9, 4},
    {"LIGHTON_Title_F", 12, 7},
    {"LIGHTOFF_Title_F", 12, 7},
    {"NOLIGHT_Title", 12, 7},
    {"SPLASH", 188, 189},
    {"ICON_LOGO", 32, 32},
};

TEST(BitmapResources, EveryResourceLoadsWithItsSizeUnderAnyCase) {
    for (const ResourceSize& r : kResources) {
        SCOPED_TRACE(r.name);
        std::optional<Image> image = LoadBitmap(r.name);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, r.width);
        EXPECT_EQ(image->height, r.height);

        std::string lower = r.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(LoadBitmap(lower), image);
    }
}

TEST(BitmapResources, UnknownNamesLoadNothing) {
    EXPECT_FALSE(LoadBitmap("").has_value());
    EXPECT_FALSE(LoadBitmap("SQUARE2").has_value());
    EXPECT_FALSE(LoadBitmap("SQUAR").has_value());
    EXPECT_FALSE(LoadBitmap("SQUARE.bmp").has_value());
}

// The program recolours by colour ranges, so any colour but the key colours would change
// unpredictably.
TEST(BitmapResources, KeyColouredResourcesUseOnlyKeyColours) {
    const std::set<COLORREF> keys = {kKeyGrey,  kKeyBlue,     kKeyRed,  kKeyGreen,
                                     kKeyWhite, kKeyDarkGrey, kKeyBlack};
    const std::set<COLORREF> backgroundKeys = {kKeyGrey, kKeyBlue, kKeyWhite, kKeyDarkGrey,
                                               kKeyBlack};
    for (const ResourceSize& r : kResources) {
        const std::string name = r.name;
        if (name == "SPLASH") continue;
        SCOPED_TRACE(name);
        const bool lamp = name.find("LIGHT") != std::string::npos;
        const std::set<COLORREF>& allowed = lamp || name == "ICON_LOGO" ? keys : backgroundKeys;
        for (COLORREF c : ColoursOf(Load(name))) EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    }
}

TEST(BitmapResources, SplashIsSixteenColoursOnDarkBlue) {
    const Image splash = Load("SPLASH");
    EXPECT_LE(ColoursOf(splash).size(), 16u);
    std::map<COLORREF, int> counts;
    for (COLORREF c : splash.pixels) ++counts[c];
    const COLORREF ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    EXPECT_GT(GetBValue(ground), 2 * GetRValue(ground) + 40);
    EXPECT_GT(GetBValue(ground), 2 * GetGValue(ground) + 40);
    EXPECT_LT(GetBValue(ground), 200);
}

TEST(BitmapResources, EmptyIconPanelIsPlainGrey) {
    EXPECT_EQ(ColoursOf(Load("DISPLAY_Empty")), std::set<COLORREF>{kKeyGrey});
}

// ---------------------------------------------------------------------------------------------
// Lamp images.

enum class Body { kLit, kDark, kNone };

struct LampImage {
    const char* name;
    Body body;
    bool blueCorners;
};

const LampImage kLamps[] = {
    {"LIGHTON_R", Body::kLit, true},
    {"LIGHTOFF_R", Body::kDark, true},
    {"LIGHTON_F", Body::kLit, true},
    {"LIGHTOFF_F", Body::kDark, true},
    {"LIGHTON_LARGE_R", Body::kLit, true},
    {"LIGHTOFF_LARGE_R", Body::kDark, true},
    {"LIGHTON_LARGE_F", Body::kLit, true},
    {"LIGHTOFF_LARGE_F", Body::kDark, true},
    {"LIGHTON_Modem_R", Body::kLit, true},
    {"LIGHTOFF_Modem_R", Body::kDark, true},
    {"NOLIGHT_Modem_R", Body::kNone, true},
    {"LIGHTON_Modem_F", Body::kLit, true},
    {"LIGHTOFF_Modem_F", Body::kDark, true},
    {"NOLIGHT_Modem_F", Body::kNone, true},
    {"LIGHTON_Parallel", Body::kLit, false},
    {"LIGHTOFF_Parallel", Body::kDark, false},
    {"LIGHTON_Parallel_Small", Body::kLit, false},
    {"LIGHTOFF_Parallel_Small", Body::kDark, false},
    {"LIGHTON_Title_F", Body::kLit, false},
    {"LIGHTOFF_Title_F", Body::kDark, false},
    {"NOLIGHT_Title", Body::kNone, false},
};

TEST(LampImages, BodiesAreRedWhenLitGreenWhenDarkAndAbsentWithoutLight) {
    for (const LampImage& lamp : kLamps) {
        SCOPED_TRACE(lamp.name);
        const Image image = Load(lamp.name);
        EXPECT_EQ(Holds(image, kKeyRed), lamp.body == Body::kLit);
        EXPECT_EQ(Holds(image, kKeyGreen), lamp.body == Body::kDark);
        EXPECT_TRUE(Holds(image, kKeyBlack)) << "outline";
        if (lamp.body == Body::kNone) {
            EXPECT_TRUE(Holds(image, kKeyBlue));
        }
        if (lamp.blueCorners) {
            const int r = image.width - 1, b = image.height - 1;
            for (auto [x, y] : {std::pair{0, 0}, {r, 0}, {0, b}, {r, b}})
                EXPECT_EQ(image.get(x, y), kKeyBlue) << x << "," << y;
        }
    }
}

TEST(LampImages, LitLampsOfBodyLampsHaveAWhiteHighlight) {
    for (const LampImage& lamp : kLamps) {
        if (lamp.body != Body::kLit) continue;
        SCOPED_TRACE(lamp.name);
        EXPECT_TRUE(Holds(Load(lamp.name), kKeyWhite));
    }
}

// The recolour rectangle of the title lamps is one column narrower than the image: that
// column is never recoloured, so it must not hold a key colour that would need it.
TEST(LampImages, TitleLampsHaveABlackRightmostColumn) {
    for (const char* name : {"LIGHTON_Title_F", "LIGHTOFF_Title_F", "NOLIGHT_Title"}) {
        SCOPED_TRACE(name);
        const Image image = Load(name);
        for (int y = 0; y < image.height; ++y) EXPECT_EQ(image.get(image.width - 1, y), kKeyBlack);
    }
}

TEST(LampImages, BarLampsAreWhiteTopLeftAndBlackBottomRight) {
    for (const char* name : {"LIGHTON_Parallel", "LIGHTOFF_Parallel", "LIGHTON_Parallel_Small",
                             "LIGHTOFF_Parallel_Small"}) {
        SCOPED_TRACE(name);
        const Image image = Load(name);
        const int r = image.width - 1, b = image.height - 1;
        for (int x = 0; x < r; ++x) EXPECT_EQ(image.get(x, 0), kKeyWhite);
        for (int y = 0; y < b; ++y) EXPECT_EQ(image.get(0, y), kKeyWhite);
        for (int x = 1; x <= r; ++x) EXPECT_EQ(image.get(x, b), kKeyBlack);
        for (int y = 0; y <= b; ++y) EXPECT_EQ(image.get(r, y), kKeyBlack);
    }
}

// ---------------------------------------------------------------------------------------------
// Labels: in their rows, centred under the lamps of the layout grids.

struct LabelBand {
    int top;
    int bottom;  // inclusive
    int lamps;   // columns of the grid labelled in this band
};

struct LabelledBackground {
    const char* name;
    int x0;
    int dx;
    int lampWidth;  // width of the lamp body the label centres on
    std::vector<LabelBand> bands;
};

const LabelledBackground kLabelled[] = {
    {"SQUARE", 8, 31, 20, {{23, 32, 3}, {55, 64, 3}}},
    {"HORIZ", 3, 31, 20, {{24, 33, 6}}},
    {"HORIZ_SMALL", 6, 16, 11, {{15, 20, 6}}},
    {"HORIZ_MODEM", 3, 13, 11, {{15, 20, 9}}},
    {"COURIER", 8, 13, 11, {{15, 20, 12}}},
    {"DISPLAY", 2, 11, 11, {{13, 17, 3}, {30, 34, 3}}},
    {"TITLE0", 3, 15, 12, {{10, 15, 6}}},
    {"TITLE1", 3, 15, 12, {{10, 15, 6}}},
    {"TITLE2", 3, 15, 12, {{10, 15, 6}}},
    {"TITLE10", 3, 15, 12, {{10, 15, 9}}},
    {"TITLE11", 3, 15, 12, {{10, 15, 9}}},
    {"TITLE12", 3, 15, 12, {{10, 15, 9}}},
    {"TITLE20", 3, 15, 12, {{10, 15, 12}}},
    {"TITLE21", 3, 15, 12, {{10, 15, 12}}},
    {"TITLE22", 3, 15, 12, {{10, 15, 12}}},
};

TEST(PanelLabels, LieOnlyInTheirRowsAndCentredUnderEachLamp) {
    for (const LabelledBackground& panel : kLabelled) {
        SCOPED_TRACE(panel.name);
        const Image image = Load(panel.name);
        for (int y = 0; y < image.height; ++y) {
            bool inBand = false;
            for (const LabelBand& band : panel.bands) inBand |= y >= band.top && y <= band.bottom;
            if (inBand) continue;
            for (int x = 0; x < image.width; ++x)
                ASSERT_NE(image.get(x, y), kKeyBlue) << "label ink at " << x << "," << y;
        }
        for (const LabelBand& band : panel.bands)
            for (int c = 0; c < band.lamps; ++c) {
                SCOPED_TRACE("column " + std::to_string(c));
                // The label of a lamp is the ink nearer to its centre than to a neighbour's.
                const double centre = panel.x0 + c * panel.dx + (panel.lampWidth - 1) / 2.0;
                int left = image.width, right = -1;
                for (int y = band.top; y <= band.bottom; ++y)
                    for (int x = 0; x < image.width; ++x)
                        if (image.get(x, y) == kKeyBlue && std::abs(x - centre) < panel.dx / 2.0) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                ASSERT_GE(right, left) << "no label";
                EXPECT_LE(std::abs((left + right) / 2.0 - centre), 1.0);
            }
    }
}

struct ParallelGrid {
    static constexpr int kX0 = 1, kY0 = 11, kDx = 39, kDy = 7, kLampW = 10, kLampH = 6;
};

TEST(PanelLabels, ParallelPanelHasHeadingsALineAndABitNameBesideEveryLamp) {
    using G = ParallelGrid;
    const Image image = Load("PARALLEL");
    auto blueIn = [&](int x0, int y0, int x1, int y1) {  // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.get(x, y) == kKeyBlue) return true;
        return false;
    };
    int lineRow = -1;
    for (int y = 0; y < G::kY0 && lineRow < 0; ++y) {
        int dark = 0;
        for (int x = 0; x < image.width; ++x) dark += image.get(x, y) == kKeyDarkGrey;
        if (dark > image.width * 3 / 4) lineRow = y;
    }
    ASSERT_GE(lineRow, 0) << "no dark line above the lamps";
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const int lampX = G::kX0 + c * G::kDx;
        EXPECT_TRUE(blueIn(lampX, 0, lampX + G::kDx - 2, lineRow - 1)) << "heading";
        for (int r = 0; r < 8; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const int lampY = G::kY0 + r * G::kDy;
            EXPECT_FALSE(blueIn(lampX, lampY, lampX + G::kLampW - 1, lampY + G::kLampH - 1));
            EXPECT_TRUE(blueIn(lampX + G::kLampW, lampY, std::min(lampX + G::kDx - 1, 122),
                               lampY + G::kLampH - 1));
        }
    }
}

struct StripEdges {
    const char* name;
    int shownWidth;
    COLORREF topLeft;      // the top row and left column
    COLORREF bottomRight;  // the bottom row and right column; kKeyGrey: only the sides are drawn
};

TEST(TitleStrips, EdgesFollowTheirBevel) {
    const StripEdges strips[] = {
        {"TITLE0", 94, kKeyBlack, kKeyGrey},       {"TITLE10", 138, kKeyBlack, kKeyGrey},
        {"TITLE20", 185, kKeyBlack, kKeyGrey},     {"TITLE1", 94, kKeyDarkGrey, kKeyWhite},
        {"TITLE11", 138, kKeyDarkGrey, kKeyWhite}, {"TITLE21", 185, kKeyDarkGrey, kKeyWhite},
        {"TITLE2", 94, kKeyWhite, kKeyDarkGrey},   {"TITLE12", 138, kKeyWhite, kKeyDarkGrey},
        {"TITLE22", 185, kKeyWhite, kKeyDarkGrey},
    };
    for (const StripEdges& s : strips) {
        SCOPED_TRACE(s.name);
        const Image image = Load(s.name);
        const int r = s.shownWidth - 1, b = image.height - 1;
        const bool flat = s.bottomRight == kKeyGrey;
        for (int y = 1; y < b; ++y) {
            EXPECT_EQ(image.get(0, y), s.topLeft);
            EXPECT_EQ(image.get(r, y), flat ? kKeyBlack : s.bottomRight);
        }
        for (int x = 1; x < r; ++x) {
            EXPECT_EQ(image.get(x, 0), flat ? kKeyGrey : s.topLeft);
            EXPECT_EQ(image.get(x, b), flat ? kKeyGrey : s.bottomRight);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The decoder on files made here.

struct BmpSpec {
    int width = 5;
    int height = 3;
    int bitsPerPixel = 8;
    bool topDown = false;
    std::vector<COLORREF> palette;                 // for 1, 4, 8 bits
    std::function<std::uint32_t(int, int)> value;  // palette index or COLORREF at (x, y)
};

void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> Encode(const BmpSpec& s) {
    const std::uint32_t rowBytes = (s.width * s.bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(s.palette.size());
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put(out, offset + rowBytes * s.height, 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, s.width, 4);
    Put(out, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height), 4);
    Put(out, 1, 2);
    Put(out, s.bitsPerPixel, 2);
    Put(out, 0, 4);
    Put(out, rowBytes * s.height, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, s.palette.size(), 4);
    Put(out, 0, 4);
    for (COLORREF c : s.palette) Put(out, GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16, 4);
    for (int i = 0; i < s.height; ++i) {
        const int y = s.topDown ? i : s.height - 1 - i;
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.value(x, y);
            if (s.bitsPerPixel >= 24) {
                const int at = x * s.bitsPerPixel / 8;
                row[at] = GetBValue(v);
                row[at + 1] = GetGValue(v);
                row[at + 2] = GetRValue(v);
                if (s.bitsPerPixel == 32) row[at + 3] = 0xFF;
            } else {
                const int bit = x * s.bitsPerPixel;
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - s.bitsPerPixel - bit % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<COLORREF> TestPalette(int entries) {
    std::vector<COLORREF> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(RGB(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i * 11)));
    return palette;
}

BmpSpec PaletteSpec(int bits, bool topDown) {
    const int entries = bits == 1 ? 2 : bits == 4 ? 16 : 200;
    return {5, 3, bits, topDown, TestPalette(entries), [entries](int x, int y) {
                return static_cast<std::uint32_t>((x * 3 + y * 7) % entries);
            }};
}

BmpSpec TrueColourSpec(int bits, bool topDown) {
    return {5, 3, bits, topDown, {}, [](int x, int y) {
                return RGB(static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 80),
                           static_cast<std::uint8_t>(x * y + 1));
            }};
}

TEST(DecodeBitmap, DecodesEveryDepthBottomUpAndTopDown) {
    for (int bits : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " bits, top-down" : " bits, bottom-up"));
            const BmpSpec spec =
                bits <= 8 ? PaletteSpec(bits, topDown) : TrueColourSpec(bits, topDown);
            const std::vector<std::uint8_t> file = Encode(spec);
            const std::optional<Image> image = DecodeBitmap(file);
            ASSERT_TRUE(image.has_value());
            ASSERT_EQ(image->width, spec.width);
            ASSERT_EQ(image->height, spec.height);
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x) {
                    const std::uint32_t v = spec.value(x, y);
                    EXPECT_EQ(image->get(x, y), bits <= 8 ? spec.palette[v] : v) << x << "," << y;
                }
        }
}

using Bytes = std::vector<std::uint8_t>;

void PutAt(Bytes& file, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets of header fields in a BMP file.
constexpr std::size_t kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBits = 28,
                      kCompression = 30, kColoursUsed = 46;

TEST(DecodeBitmap, AZeroColourCountMeansAFullPalette) {
    Bytes file = Encode(PaletteSpec(4, false));
    PutAt(file, kColoursUsed, 0, 4);  // 0: all 16 colours of 4 bits
    EXPECT_TRUE(DecodeBitmap(file).has_value());
}

TEST(DecodeBitmap, RejectsMalformedHeaders) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"magic", [](Bytes& f) { f[1] = 'A'; }},
        {"core header", [](Bytes& f) { PutAt(f, kHeaderSize, 12, 4); }},
        {"header past the end", [](Bytes& f) { PutAt(f, kHeaderSize, 0x10000, 4); }},
        {"zero width", [](Bytes& f) { PutAt(f, kWidth, 0, 4); }},
        {"negative width", [](Bytes& f) { PutAt(f, kWidth, static_cast<std::uint32_t>(-5), 4); }},
        {"huge width", [](Bytes& f) { PutAt(f, kWidth, 0x7FFFFFFF, 4); }},
        {"zero height", [](Bytes& f) { PutAt(f, kHeight, 0, 4); }},
        {"most negative height", [](Bytes& f) { PutAt(f, kHeight, 0x80000000, 4); }},
        {"huge height", [](Bytes& f) { PutAt(f, kHeight, 0x7FFFFFFF, 4); }},
        {"16 bits", [](Bytes& f) { PutAt(f, kBits, 16, 2); }},
        {"0 bits", [](Bytes& f) { PutAt(f, kBits, 0, 2); }},
        {"run-length compression", [](Bytes& f) { PutAt(f, kCompression, 1, 4); }},
        {"more colours than 8 bits hold", [](Bytes& f) { PutAt(f, kColoursUsed, 257, 4); }},
        {"palette past the end", [](Bytes& f) { PutAt(f, kColoursUsed, 256, 4); }},
        {"pixels past the end",
         [](Bytes& f) { PutAt(f, kPixelOffset, static_cast<std::uint32_t>(f.size()) - 4, 4); }},
        {"pixel offset beyond the file", [](Bytes& f) { PutAt(f, kPixelOffset, 0xFFFFFFF0, 4); }},
        {"index beyond the palette", [](Bytes& f) { PutAt(f, kColoursUsed, 10, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = Encode(PaletteSpec(8, false));
        ASSERT_TRUE(DecodeBitmap(file).has_value());
        c.spoil(file);
        EXPECT_FALSE(DecodeBitmap(file).has_value());
    }
}

TEST(DecodeBitmap, EveryTruncationOfAFileGivesNothing) {
    for (int bits : {1, 8, 24}) {
        const std::vector<std::uint8_t> file =
            Encode(bits <= 8 ? PaletteSpec(bits, false) : TrueColourSpec(bits, false));
        for (std::size_t size = 0; size < file.size(); ++size)
            EXPECT_FALSE(DecodeBitmap(std::span(file.data(), size)).has_value())
                << bits << " bits cut to " << size;
    }
}

TEST(DecodeBitmap, GarbageGivesNothing) {
    std::mt19937 random(20240501);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> file(random() % 400);
        for (auto& b : file) b = static_cast<std::uint8_t>(random());
        if (round % 2 == 0 && file.size() >= 2) {
            file[0] = 'B';
            file[1] = 'M';
        }
        EXPECT_FALSE(DecodeBitmap(file).has_value()) << "round " << round;
    }
}

}  // namespace
}  // namespace lg
