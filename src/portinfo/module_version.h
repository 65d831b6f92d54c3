// One string of a loaded module's version resource: the communications driver's
// "FileVersion" and the Windows version, "ProductVersion" of "user.exe".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace lg {

// The string-table name of a translation entry b0 b1 b2 b3 (language b1:b0, code page b3:b2):
// bytes 09 04 E4 04 give "040904E4".
std::string TranslationText(std::span<const std::uint8_t, 4> entry);

// "\StringFileInfo\" + translation + "\" + key.
std::string VersionSubBlock(std::string_view translation, std::string_view key);

// The value of key in the string table of the first translation entry, else in the table
// 041D04E4. Nothing when the module is not loaded, has no
// version resource or translation, or neither table holds a non-empty value for key.
std::optional<std::string> ReadModuleVersion(System& system, std::string_view moduleName,
                                             std::string_view key);

}  // namespace lg
