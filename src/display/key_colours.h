// The key colours the lamp and panel bitmaps are drawn in; recolouring replaces them with the
// user's colours.
#pragma once

#include "platform/win_types.h"

namespace lg {

constexpr COLORREF kKeyGrey = RGB(192, 192, 192);      // background
constexpr COLORREF kKeyBlue = RGB(0, 0, 255);          // labels; the corners of a lamp
constexpr COLORREF kKeyRed = RGB(255, 0, 0);           // the lit body of a lamp
constexpr COLORREF kKeyGreen = RGB(0, 255, 0);         // the dark body of a lamp
constexpr COLORREF kKeyWhite = RGB(255, 255, 255);     // highlights, drawn as they are
constexpr COLORREF kKeyDarkGrey = RGB(128, 128, 128);  // bevels, drawn as they are
constexpr COLORREF kKeyBlack = RGB(0, 0, 0);           // outlines, drawn as they are

}  // namespace lg
