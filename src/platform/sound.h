// Sound playback.
#pragma once

#include <cstdint>
#include <string_view>

namespace lg {

constexpr std::uint16_t SND_SYNC = 0x0000;
constexpr std::uint16_t SND_ASYNC = 0x0001;
constexpr std::uint16_t SND_NODEFAULT = 0x0002;

class Sound {
  public:
    virtual ~Sound() = default;
    // With SND_SYNC returns when the sound has ended. A missing file or one that is not a sound
    // plays nothing and returns false at once.
    virtual bool sndPlaySound(std::string_view path, std::uint16_t flags) = 0;
};

}  // namespace lg
