// The program's name, version and release date, as its About banner shows them.
#pragma once

#ifndef LINEGLOW_VERSION
#define LINEGLOW_VERSION "1.0.0"
#endif
#ifndef LINEGLOW_RELEASE_DATE
#define LINEGLOW_RELEASE_DATE "2026-12-18"
#endif

namespace lg {

inline constexpr const char* kProductName = "Lineglow";
inline constexpr const char* kProductVersion = LINEGLOW_VERSION;
inline constexpr const char* kReleaseDate = LINEGLOW_RELEASE_DATE;  // YYYY-MM-DD

}  // namespace lg
