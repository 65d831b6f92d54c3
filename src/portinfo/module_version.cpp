#include "portinfo/module_version.h"

#include <algorithm>

#include "portinfo/format_hex.h"

namespace lg {

namespace {

constexpr std::string_view kTranslationPath = "\\VarFileInfo\\Translation";
constexpr std::string_view kFallbackTranslation = "041D04E4";
constexpr std::size_t kTranslationEntrySize = 4;

std::optional<std::string> NonEmptyString(const VersionBlock& block, std::string_view subBlock) {
    auto value = VerQueryValue(block, subBlock);
    if (!value || value->empty()) return std::nullopt;
    // Resource strings end at their terminating zero.
    auto end = std::find(value->begin(), value->end(), std::uint8_t{0});
    if (end == value->begin()) return std::nullopt;
    return std::string(value->begin(), end);
}

}  // namespace

std::string TranslationText(std::span<const std::uint8_t, 4> entry) {
    return FormatHex(entry[1], 2) + FormatHex(entry[0], 2) + FormatHex(entry[3], 2) +
           FormatHex(entry[2], 2);
}

std::string VersionSubBlock(std::string_view translation, std::string_view key) {
    return "\\StringFileInfo\\" + std::string(translation) + "\\" + std::string(key);
}

std::optional<std::string> ReadModuleVersion(System& system, std::string_view moduleName,
                                             std::string_view key) {
    const std::string path = system.GetModuleFileName(moduleName);
    if (path.empty()) return std::nullopt;
    const std::optional<VersionBlock> block = system.GetFileVersionInfo(path);
    if (!block) return std::nullopt;
    const auto translations = VerQueryValue(*block, kTranslationPath);
    if (!translations || translations->size() < kTranslationEntrySize) return std::nullopt;
    const std::string translation =
        TranslationText(std::span<const std::uint8_t, 4>(translations->data(), 4));
    if (auto value = NonEmptyString(*block, VersionSubBlock(translation, key))) return value;
    return NonEmptyString(*block, VersionSubBlock(kFallbackTranslation, key));
}

}  // namespace lg
