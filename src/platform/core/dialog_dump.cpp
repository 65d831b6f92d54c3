#include "platform/core/dialog_dump.h"

#include <cstdio>

namespace lg {

std::string QuoteScenarioText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '\r':
                quoted += "\\r";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escape[5];
                    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
                    quoted += escape;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::string DumpDialog(const DialogState& dialog) {
    std::string dump;
    for (const ControlState& c : dialog.controls) {
        const ControlKind kind = c.control.kind;
        const bool checkable = kind == ControlKind::Check || kind == ControlKind::Radio;
        std::string text = c.text;
        if (kind == ControlKind::List) {
            text = c.selection >= 0 && c.selection < static_cast<int>(c.entries.size())
                       ? c.entries[static_cast<std::size_t>(c.selection)]
                       : std::string();
        }
        dump += std::to_string(c.control.id) + " " + std::string(ControlKindName(kind)) + " " +
                (checkable ? std::to_string(c.check) : std::string("-")) + " " +
                (c.enabled ? "1" : "0") + " " + QuoteScenarioText(text) + "\n";
        if (kind == ControlKind::List) {
            for (const std::string& entry : c.entries)
                dump += "  " + QuoteScenarioText(entry) + "\n";
        }
    }
    return dump;
}

}  // namespace lg
