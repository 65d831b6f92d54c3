// The key-coloured panel backgrounds, icon panels and title strips with their labels.
#pragma once

#include <vector>

#include "lamps.h"

namespace artwork {

std::vector<NamedCanvas> PanelBackgrounds();
std::vector<NamedCanvas> TitleStrips();

}  // namespace artwork
