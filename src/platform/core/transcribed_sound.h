// Sounds of a scenario run, on either machine: each request prints the transcript line
// "Sound: PATH" and returns at once, true when the file is there. With a player (the demo's or
// the host's sound device) the sound is played through it as well.
#pragma once

#include "platform/core/transcript.h"
#include "platform/sound.h"

namespace lg {

class TranscribedSound : public Sound {
  public:
    explicit TranscribedSound(Transcript& transcript) : transcript_(transcript) {}
    bool sndPlaySound(std::string_view path, std::uint16_t flags) override;
    void playThrough(Sound* player) { player_ = player; }

  private:
    Transcript& transcript_;
    Sound* player_ = nullptr;
};

}  // namespace lg
