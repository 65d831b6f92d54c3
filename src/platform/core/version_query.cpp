#include "platform/core/ascii_text.h"
#include "platform/system.h"

namespace lg {


std::optional<std::vector<std::uint8_t>> VerQueryValue(const VersionBlock& block,
                                                       std::string_view subBlock) {
    for (const auto& [path, value] : block.values) {
        if (EqualNoCase(path, subBlock)) return value;
    }
    return std::nullopt;
}

}  // namespace lg
