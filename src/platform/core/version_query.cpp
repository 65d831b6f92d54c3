#include <cctype>

#include "platform/system.h"

namespace lg {

namespace {
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> VerQueryValue(const VersionBlock& block,
                                                       std::string_view subBlock) {
    for (const auto& [path, value] : block.values) {
        if (equalNoCase(path, subBlock)) return value;
    }
    return std::nullopt;
}

}  // namespace lg
