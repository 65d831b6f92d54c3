#include "portinfo/summary_columns.h"

#include "portinfo/baud_rate.h"
#include "portinfo/format_hex.h"
#include "portinfo/ini_values.h"

namespace lg {

namespace {

constexpr const char* kParityParts[] = {"  N  ", "  O  ", "  E  ", "  M  ", "  S  "};
constexpr const char* kStopBitsParts[] = {"1    ", "1.5 ", "2    "};

template <std::size_t N>
const char* partOf(const char* const (&parts)[N], std::uint8_t code) {
    return code < N ? parts[code] : "";
}

const char* lineMark(bool on) {
    return on ? "  *   " : "  -   ";
}

// Between the port number and the first mark: six blanks, one digit, three blanks. Widths are
// counted in blanks, a digit being `digit` of them.
constexpr std::size_t kBlanksBeforeIrq = 6;
constexpr std::size_t kBlanksAfterIrq = 3;

std::string irqCell(std::int16_t irq, TextPitch pitch) {
    const std::size_t digit = pitch == TextPitch::Proportional ? 2 : 1;
    const std::size_t room = kBlanksBeforeIrq + digit + kBlanksAfterIrq;
    if (irq <= 0) return std::string(room, ' ');
    const std::string number = std::to_string(irq);
    const std::size_t width = number.size() * digit;
    const std::size_t after = width < digit + kBlanksAfterIrq ? digit + kBlanksAfterIrq - width : 1;
    const std::size_t before = room > width + after ? room - width - after : 1;
    return std::string(before, ' ') + number + std::string(after, ' ');
}

std::string cut(std::string text) {
    if (text.size() > kColumnTextLength) text.resize(kColumnTextLength);
    return text;
}

}  // namespace

std::string PortColumnText(int n, const PortProbe& probe, int biosSerialCount,
                           std::uint16_t monitorBase, std::optional<UartChip> chip) {
    std::string text = "  " + std::to_string(n) + "   ";
    if (probe.biosBase != 0) {
        text += FormatHex(probe.biosBase, 4) + "  ";
        if (chip) text += UartChipText(*chip);
    } else if (n <= biosSerialCount) {
        text += FormatHex(monitorBase, 4) + "  ";
    } else {
        text += "   ";
    }
    return cut(std::move(text));
}

std::string LineColumnText(int n, const PortProbe& probe, TextPitch pitch) {
    std::string text = "  " + std::to_string(n) + irqCell(probe.irq, pitch);
    if (probe.present) {
        text += lineMark(probe.cts);
        text += lineMark(probe.ri);
        text += lineMark(probe.dcd);
        text += probe.dsr ? "   *" : "   -";
    }
    return cut(std::move(text));
}

std::string SettingsColumnText(const PortProbe& probe) {
    if (!probe.present) return {};
    std::string text = std::to_string(probe.dataBits);
    text += partOf(kParityParts, probe.parity);
    text += partOf(kStopBitsParts, probe.stopBits);
    if (auto rate = EffectiveBaudRate(probe.baudField)) text += std::to_string(*rate);
    return cut(std::move(text));
}

std::string IniColumnText(const PortIniEntries& entries) {
    std::string text = entries.base ? *entries.base : "  -    ";
    text += "    ";
    text += entries.irq;
    text += "     ";
    text += entries.fifo;
    if (auto fields = ParsePortsEntry(entries.ports)) {
        text += "   " + fields->dataBits + " " + fields->parity + "   " + fields->stopBits;
    }
    return cut(std::move(text));
}

std::string BaudColumnText(const PortIniEntries& entries) {
    auto fields = ParsePortsEntry(entries.ports);
    return fields ? cut(fields->baud) : std::string();
}

}  // namespace lg
