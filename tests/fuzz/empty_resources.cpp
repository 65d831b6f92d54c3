// No built-in bitmaps: the decoder is fuzzed on its own.
#include "resources/embedded.h"

namespace lg {
const EmbeddedResource kEmbeddedResources[] = {{nullptr, nullptr, 0}};
}  // namespace lg
