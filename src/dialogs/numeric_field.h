// The numeric fields of the setup dialogs: an edit field with a spinner beside it. The field's
// text is read as a signed decimal number; its change rule bounds the value and stores it on
// every change of the text without rewriting the text, and its spinner rule steps the value,
// bounds the step, stores it and writes it back into the field (where the change rule applies
// once more). Neither rule wraps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dialogs.h"

namespace lg {

// A field holds at most this many characters: "-32768", every 16-bit number.
inline constexpr std::size_t kNumberFieldChars = 6;

// A signed decimal integer with leading blanks and nothing after the digits, held to the 16-bit
// range (a number too large for it counts as its largest or smallest value); nothing for any
// other text.
std::optional<std::int16_t> ParseFieldNumber(std::string_view text);

// The field's number, 0 for text that is not a number.
std::int16_t FieldNumber(std::string_view text);

// +1 for SB_LINEUP, SB_PAGEUP and SB_TOP; -1 for SB_LINEDOWN, SB_PAGEDOWN and SB_BOTTOM; 0 for
// every other code (such as SB_ENDSCROLL).
int SpinnerStep(UINT code);

struct FieldBounds {
    std::optional<int> lower;
    std::optional<int> upper;
};

// The change rule: the field's number within the bounds.
std::int16_t ChangedValue(std::string_view text, const FieldBounds& bounds);

// The spinner rule: the field's number stepped by the code; a step down stays at or above the
// lower bound and a step up at or below the upper one, and nothing passes the 16-bit range.
std::int16_t SpunValue(std::string_view text, UINT code, const FieldBounds& bounds);

}  // namespace lg
