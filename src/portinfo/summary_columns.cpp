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

std::string LineColumnText(int n, const PortProbe& probe) {
    std::string text = "  " + std::to_string(n) + "      ";
    text += probe.irq > 0 ? std::to_string(probe.irq) : "  ";
    text += "   ";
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
