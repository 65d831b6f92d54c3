// When to tell the user that writing a file failed: once per spell of failures. A spell ends
// only once writes have succeeded for a while, so that a disk on the edge of full, where some
// writes fit and some do not, is reported once and not at every call.
#pragma once

#include <cstdint>

namespace lg {

class FailureSpell {
  public:
    // Succeeding this long (tick milliseconds) ends a spell.
    static constexpr std::int32_t kSucceedingMs = 10 * 60 * 1000;

    // A write failed at tick now; true when this starts a spell (say it).
    bool failed(std::uint32_t now);
    void succeeded(std::uint32_t now);

  private:
    bool inSpell_ = false;
    bool succeeding_ = false;
    std::uint32_t firstSuccess_ = 0;
};

}  // namespace lg
