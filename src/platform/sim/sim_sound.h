// Sounds on the emulated PC are not played: each request prints the transcript line
// "Sound: PATH" and returns at once, true when the file is there.
#pragma once

#include "platform/core/transcript.h"
#include "platform/sound.h"

namespace lg {

class SimSound : public Sound {
  public:
    explicit SimSound(Transcript& transcript) : transcript_(transcript) {}
    bool sndPlaySound(std::string_view path, std::uint16_t flags) override;

  private:
    Transcript& transcript_;
};

}  // namespace lg
