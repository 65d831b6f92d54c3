// Basic value types shared by the program and the platform: window handles, message words,
// rectangles, colours and the date-and-time record.
#pragma once

#include <cstdint>

namespace lg {

using HWND = std::uint32_t;   // 0: no window
using HMENU = std::uint32_t;  // 0: no menu
using UINT = std::uint16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;

// 0x00BBGGRR, as colour values are stored in the settings file.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as in window rectangles.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Local date and time as the system clock gives it.
struct DateTime {
    std::int16_t year = 0;
    std::int16_t month = 0;      // 1-12
    std::int16_t day = 0;        // 1-31
    std::int16_t dayOfWeek = 0;  // 0 = Sunday
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
    std::int16_t hundredths = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace lg
