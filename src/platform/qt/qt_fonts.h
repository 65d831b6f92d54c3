// Fonts of the platform as Qt fonts: a logical font mapped to a QFont whose character cell has
// the height asked for, and the system font of captions.
#pragma once

#include <QFont>

#include "platform/text.h"

namespace lg {

struct QtFont {
    QFont font;
    int height = 0;  // character cell: ascent + descent
    int ascent = 0;  // from the cell's top to the base line
    int descent = 0;
};

QtFont MakeQtFont(const LogFont& logFont);
// Bold, sans serif, a 16-pixel cell.
const QtFont& SystemQtFont();

}  // namespace lg
