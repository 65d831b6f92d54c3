// The program's built-in resources (bitmaps), compiled in from src/resources/bitmaps.
#pragma once

#include <cstddef>

namespace lg {

struct EmbeddedResource {
    const char* name;  // file name without extension; nullptr ends the table
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];

}  // namespace lg
