// The mnemonic of a menu item's or a control's text: the character after its single '&', in
// lower case ("&&" stands for a '&'); 0 when it has none.
#pragma once

#include <cctype>
#include <string_view>

namespace lg::test {

inline char Mnemonic(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

}  // namespace lg::test
