#include "display/lamp_tooltips.h"

#include <array>

namespace lg {

namespace {

constexpr const char* kDash = " \u2014 ";

struct SerialWords {
    int lamp;
    const char* label;       // layouts 1 to 3
    const char* modemLabel;  // layouts 4 and 5, as a modem labels its lamps
    const char* meaning;
    const char* modemMeaning;
};
constexpr SerialWords kSerialWords[] = {
    {kCTS, "CTS", "CS", "clear to send", "clear to send (CTS)"},
    {kRI, "RI", "AA", "ring indicator", "the phone rings (RI)"},
    {kDCD, "DCD", "CD", "carrier detect", "carrier detect (DCD)"},
    {kDSR, "DSR", "MR", "data set ready", "modem ready (DSR)"},
    {kTD, "TD", "SD", "transmit data", "send data (TD)"},
    {kRD, "RD", "RD", "receive data", "receive data (RD)"},
    {kDTR, "DTR", "TR", "data terminal ready", "terminal ready (DTR)"},
    {kRTS, "RTS", "RS", "request to send", "request to send (RTS)"},
};

// Row r of a register's column shows bit 7 - r; the labels are those of the PARALLEL panel.
struct BitWords {
    const char* label;
    const char* meaning;
};
constexpr std::array<std::array<BitWords, 8>, 3> kRegisterBits{{
    {{{"D7", "data bit 7"},
      {"D6", "data bit 6"},
      {"D5", "data bit 5"},
      {"D4", "data bit 4"},
      {"D3", "data bit 3"},
      {"D2", "data bit 2"},
      {"D1", "data bit 1"},
      {"D0", "data bit 0"}}},
    {{{"BUSY", "status bit 7, the printer's BUSY line inverted"},
      {"ACK", "status bit 6, the acknowledge line (low while the printer acknowledges)"},
      {"P.E.", "status bit 5, paper end"},
      {"SLCTD", "status bit 4, the printer is selected"},
      {"FAULT", "status bit 3, the error line (low while the printer has a fault)"},
      {"D2", "status bit 2"},
      {"D1", "status bit 1"},
      {"D0", "status bit 0"}}},
    {{{"D7", "control bit 7"},
      {"D6", "control bit 6"},
      {"D5", "control bit 5, the data lines read in (a bidirectional port)"},
      {"IRQ_En", "control bit 4, interrupts on acknowledge"},
      {"SEL17", "control bit 3, select the printer (pin 17)"},
      {"INIT16", "control bit 2, initialise the printer (pin 16, low to reset)"},
      {"Auto14", "control bit 1, automatic line feed (pin 14)"},
      {"STB1", "control bit 0, strobe (pin 1)"}}},
}};

constexpr int kOhColumn = 3;

bool ModemLayout(int layoutCode) {
    return layoutCode == 4 || layoutCode == 5;
}

std::string Tip(const char* label, const char* meaning, const std::string& state) {
    return std::string(label) + kDash + meaning + ": " + state;
}

const char* OnOff(bool lit) {
    return lit ? "on" : "off";
}

}  // namespace

std::string LampToolTip(const LampCell& cell, int layoutCode, const LampTipState& state) {
    switch (cell.kind) {
        case LampKind::Serial:
            for (const SerialWords& words : kSerialWords) {
                if (words.lamp != cell.index) continue;
                const bool modem = ModemLayout(layoutCode);
                const std::string now = state.lineUnknown
                                            ? "not known (the device cannot tell its lines)"
                                            : OnOff(state.lit);
                return Tip(modem ? words.modemLabel : words.label,
                           modem ? words.modemMeaning : words.meaning, now);
            }
            return {};
        case LampKind::Parallel: {
            const int column = cell.column, row = cell.row;
            if (column < 0 || column > 2 || row < 0 || row > 7) return {};
            const BitWords& words = kRegisterBits[column][row];
            return Tip(words.label, words.meaning, OnOff(state.lit));
        }
        case LampKind::HighSpeed:
            return Tip("HS", "high speed, the port runs above 9600 bps", OnOff(state.lit));
        case LampKind::Dark:
            return cell.column == kOhColumn
                       ? Tip("OH", "off hook", "the port cannot tell it; always crossed out")
                       : Tip("SYN", "synchronous mode",
                             "the port cannot tell it; always crossed out");
        case LampKind::Arq:
            if (!state.arqWatched) {
                return Tip("ARQ", "error correction, from the modem's connect message",
                           "not watched, so crossed out (switch on Connect String in Display or "
                           "in Title in General Options)");
            }
            return Tip("ARQ", "error correction, from the modem's connect message",
                       OnOff(state.lit));
    }
    return {};
}

}  // namespace lg
