// The main window's caption, the text lines under the single-row panels and their font.
#include <algorithm>
#include <cmath>
#include <string>

#include "display/lamp_display_impl.h"
#include "display/status_texts.h"

namespace lg {

namespace {

// Trailing blanks that wipe what a longer text of an earlier paint left in the cached panel.
const std::string kBlankLine(67, ' ');
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX;

// In the panel's text lines while no port is watched on a machine that guides a first start:
// what the dark lamps mean and where a port is chosen (the system menu's "Device...").
constexpr const char* kNoPortLines[] = {"No port watched yet", "Menu box: Device..."};

constexpr std::uint8_t kProofQuality = 2;
constexpr std::uint8_t kVariablePitchSwiss = 0x22;
constexpr std::size_t kFaceNameLimit = 31;
// The last text line shows only the first textLineHeight - 3 rows of its cell: the panel grows
// by textLineHeight + 1 for it, and its rectangle ends 4 pixels above the client bottom.
constexpr int kRowsTheLastLineLoses = 3;

}  // namespace

// The caption; while it tells of the port's condition, also the condition in a few words, for
// a caption bar too narrow for the whole text (the tooltip over the caption and the panel
// keeps the whole text).
void LampDisplay::Impl::RefreshTitleText(HWND window) {
    std::string text = TitleText(shared);
    std::string shortText = CaptionTellsCondition(state) ? ShortTitleText(state) : std::string();
    if (shortText != shownShortText) {
        p.windowing.SetWindowShortText(window, shortText);
        shownShortText = std::move(shortText);
    }
    std::string current = p.windowing.GetWindowText(window);
    LimitText(current);
    if (current != text) p.windowing.SetWindowText(window, text);
}

void LampDisplay::Impl::DrawDisplayTexts() {
    if (!SingleRowPanel()) return;
    Rect rect = ClientRect();
    rect.top += 24;
    rect.left += 4;
    rect.bottom -= 4;
    rect.right -= 3;
    const int rightEdge = rect.right;
    PanelColours colours = Colours();
    auto draw = [&](std::string text, const Rect& where, UINT format) {
        LimitText(text);
        p.text.DrawText(composedPanel, spyFont, text, where, format, colours.background,
                        colours.text);
    };
    auto nextLine = [&] { rect.top += state.textLineHeight - 1; };

    if (state.PortNumber == 0 && state.noPortYet) {
        const bool speedShown = settings.SpySpeedInDisplay == 1 && settings.RDTDSpeedUpdate != 0;
        const int lines = (settings.StatusInDisplay == 1 ? 1 : 0) +
                          (settings.SpyConnectInDisplay == 1 ? 1 : 0) + (speedShown ? 1 : 0);
        for (int line = 0; line < lines; ++line) {
            const bool said = line < static_cast<int>(std::size(kNoPortLines));
            draw(said ? kNoPortLines[line] + kBlankLine : kBlankLine, rect, kLineFormat);
            nextLine();
        }
        return;
    }
    if (settings.StatusInDisplay == 1) {
        draw(PortStatusText(state) + kBlankLine, rect, kLineFormat);
        nextLine();
    }
    if (settings.SpyConnectInDisplay == 1) {
        const std::string& connect = shared.spy.connectText;
        bool shown = shared.lamps.serial[kDCD] && !connect.empty();
        draw(shown ? connect + kBlankLine : kBlankLine, rect, kLineFormat);
        nextLine();
    }
    std::int16_t n = settings.RDTDSpeedUpdate;
    if (settings.SpySpeedInDisplay == 1 && n != 0) {
        long tx = SpyRate(shared.spy.sentSnapshot, n);
        long rx = SpyRate(shared.spy.receivedSnapshot, n);
        if (tx == 0 && rx == 0) {
            draw(kBlankLine, rect, DT_NOPREFIX);
            return;
        }
        Rect left = rect;
        left.right = rect.left + static_cast<int>(std::lround(state.panelWidth / 2.0)) - 1;
        draw("TD: " + std::to_string(tx) + "     ", left, kLineFormat);
        Rect right = rect;
        right.left = left.right + 1;
        right.right = rightEdge;
        draw("RD: " + std::to_string(rx) + "  ", right, kLineFormat);
    }
}

void LampDisplay::Impl::CreateSpyFont() {
    if (spyFont != 0) p.text.DeleteFont(spyFont);
    LogFont font;
    font.height = settings.FontSizeSPY;
    font.quality = kProofQuality;
    font.pitchAndFamily = kVariablePitchSwiss;
    font.faceName = settings.FontStyleSPY.substr(0, kFaceNameLimit);
    // So that the glyphs of every line are whole, however many lines there are.
    font.inkRows = static_cast<std::int16_t>(std::max(0, font.height - kRowsTheLastLineLoses));
    spyFont = p.text.CreateFontIndirect(font);
}

}  // namespace lg
