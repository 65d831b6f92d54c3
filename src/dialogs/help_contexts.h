// The help file and the topics the dialogs open in it.
#pragma once

#include <cstdint>

namespace lg {

inline constexpr const char* kHelpFile = "lineglow.hlp";
inline constexpr std::uint32_t kHelpIntroductionContext = 2;
inline constexpr std::uint32_t kHelpSettingsContext = 4;
inline constexpr std::uint32_t kHelpGeneralOptionsContext = 6;
inline constexpr std::uint32_t kHelpLayoutsContext = 7;
inline constexpr std::uint32_t kHelpLoggingsContext = 8;
inline constexpr std::uint32_t kHelpPortSummaryContext = 9;
inline constexpr std::uint32_t kHelpDeviceContext = 10;

}  // namespace lg
