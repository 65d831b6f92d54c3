#include "panels.h"

#include <string>

#include "key_colours.h"
#include "pixel_font.h"

namespace artwork {
namespace {

const std::vector<std::string> kSerialLabels = {"CTS", "RI", "DCD", "DSR", "TD", "RD"};
const std::vector<std::string> kModemLabels = {"HS", "AA", "CD", "RD", "SD",
                                               "TR", "MR", "RS", "CS"};
const std::vector<std::string> kCourierLabels = {"HS", "AA", "CD", "OH", "RD",  "SD",
                                                 "TR", "MR", "RS", "CS", "SYN", "ARQ"};

struct LabelRow {
    int top;                          // first pixel row of the labels
    std::vector<std::string> labels;  // one per lamp column, from column 0
};

// A background whose labels sit centred under the lamp cells of its grid: the lamp at
// column c of a row starts at x0 + c * dx.
struct LabelledPanel {
    const char* name;
    int width;
    int height;
    int x0;
    int dx;
    int lampWidth;  // the visible width of the lamp the labels are centred under
    const PixelFont& font;
    std::vector<LabelRow> rows;
};

Canvas DrawLabelledPanel(const LabelledPanel& panel) {
    Canvas canvas(panel.width, panel.height, kGrey);
    for (const LabelRow& row : panel.rows)
        for (std::size_t c = 0; c < row.labels.size(); ++c)
            DrawCentred(canvas, panel.font, panel.x0 + static_cast<int>(c) * panel.dx,
                        panel.lampWidth, row.top, row.labels[c], kBlue);
    return canvas;
}

// Three columns of eight bar lamps (column c at x 1 + 39c, row r at y 11 + 7r), each lamp
// with the name of its register bit on its right; row r shows bit 7 - r.
Canvas DrawParallelPanel() {
    constexpr int kX0 = 1, kY0 = 11, kDx = 39, kDy = 7, kLampW = 10, kLampH = 6;
    struct Register {
        const char* heading;
        std::vector<std::string> bits;  // row 0 (bit 7) first
    };
    const std::vector<Register> registers = {
        {"DATA", {"D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}},
        {"STATUS", {"BUSY", "ACK", "P.E.", "SLCTD", "FAULT", "D2", "D1", "D0"}},
        {"CONTROL", {"D7", "D6", "D5", "IRQ_En", "SEL17", "INIT16", "Auto14", "STB1"}},
    };
    Canvas canvas(123, 70, kGrey);
    const PixelFont& font = TinyFont();
    for (std::size_t c = 0; c < registers.size(); ++c) {
        const int left = kX0 + static_cast<int>(c) * kDx;
        DrawCentred(canvas, font, left, kDx - 1, 2, registers[c].heading, kBlue);
        for (std::size_t r = 0; r < registers[c].bits.size(); ++r) {
            const int y = kY0 + static_cast<int>(r) * kDy + (kLampH - font.height + 1) / 2;
            DrawText(canvas, font, left + kLampW + 2, y, registers[c].bits[r], kBlue);
        }
    }
    canvas.hline(1, canvas.width() - 2, 8, kDarkGrey);
    return canvas;
}

enum class Bevel { kFlat, kRecessed, kRaised };

// A title strip: shownWidth of its width is shown in a caption; the edges frame that part.
Canvas DrawTitleStrip(int width, int shownWidth, Bevel bevel,
                      const std::vector<std::string>& labels) {
    constexpr int kHeight = 18, kX0 = 3, kDx = 15, kLampW = 12, kLabelTop = 10;
    Canvas canvas(width, kHeight, kGrey);
    const int right = shownWidth - 1;
    const int bottom = kHeight - 1;
    switch (bevel) {
        case Bevel::kFlat:
            canvas.vline(0, 0, bottom, kBlack);
            canvas.vline(right, 0, bottom, kBlack);
            break;
        case Bevel::kRecessed:
        case Bevel::kRaised: {
            const std::uint8_t lit = bevel == Bevel::kRaised ? kWhite : kDarkGrey;
            const std::uint8_t shade = bevel == Bevel::kRaised ? kDarkGrey : kWhite;
            canvas.hline(0, right, 0, lit);
            canvas.vline(0, 0, bottom, lit);
            canvas.hline(0, right, bottom, shade);
            canvas.vline(right, 0, bottom, shade);
            break;
        }
    }
    for (std::size_t c = 0; c < labels.size(); ++c)
        DrawCentred(canvas, TinyFont(), kX0 + static_cast<int>(c) * kDx, kLampW, kLabelTop,
                    labels[c], kBlue);
    return canvas;
}

}  // namespace

std::vector<NamedCanvas> PanelBackgrounds() {
    const std::vector<LabelledPanel> panels = {
        {"SQUARE",
         100,
         70,
         8,
         31,
         20,
         BoldFont(),
         {{23, {"CTS", "RI", "DCD"}}, {55, {"DSR", "TD", "RD"}}}},
        {"HORIZ", 183, 40, 3, 31, 20, BoldFont(), {{24, kSerialLabels}}},
        {"HORIZ_SMALL", 104, 100, 6, 16, 11, TinyFont(), {{15, kSerialLabels}}},
        {"HORIZ_MODEM", 123, 100, 3, 13, 11, TinyFont(), {{15, kModemLabels}}},
        {"COURIER", 173, 100, 8, 13, 11, TinyFont(), {{15, kCourierLabels}}},
        {"DISPLAY",
         36,
         36,
         2,
         11,
         11,
         TinyFont(),
         {{13, {"CTS", "RI", "DCD"}}, {30, {"DSR", "TD", "RD"}}}},
        {"DISPLAY_Empty", 36, 36, 2, 11, 11, TinyFont(), {}},
    };
    std::vector<NamedCanvas> images;
    for (const LabelledPanel& panel : panels)
        images.push_back({panel.name, DrawLabelledPanel(panel)});
    images.push_back({"PARALLEL", DrawParallelPanel()});
    return images;
}

std::vector<NamedCanvas> TitleStrips() {
    struct Strip {
        const char* family;  // the bevel's digit follows
        int width;
        int shownWidth;
        const std::vector<std::string>& labels;
    };
    const std::vector<Strip> strips = {
        {"TITLE", 94, 94, kSerialLabels},
        {"TITLE1", 138, 138, kModemLabels},
        {"TITLE2", 189, 185, kCourierLabels},
    };
    const Bevel bevels[] = {Bevel::kFlat, Bevel::kRecessed, Bevel::kRaised};
    std::vector<NamedCanvas> images;
    for (const Strip& strip : strips)
        for (int b = 0; b < 3; ++b)
            images.push_back(
                {strip.family + std::to_string(b),
                 DrawTitleStrip(strip.width, strip.shownWidth, bevels[b], strip.labels)});
    return images;
}

}  // namespace artwork
