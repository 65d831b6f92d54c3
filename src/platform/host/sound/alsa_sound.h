// Sound through libsndfile (any format it reads) and ALSA. Every sound plays to its end before
// sndPlaySound returns (the program only asks for SND_SYNC). A missing file, a file that is not
// a sound, an empty path or a missing sound device play nothing and return false at once; a
// missing device is reported once on standard error. A path that is no regular file (a FIFO,
// a device, a folder) is never opened, so that it cannot stall the caller; it is refused and
// reported once.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/host/system/host_notes.h"
#include "platform/sound.h"

namespace lg {

class AlsaSound : public Sound {
  public:
    // The ALSA PCM to play on; empty: $LINEGLOW_SOUND_DEVICE if set, else "default".
    explicit AlsaSound(std::string device = {}, host::Notes::Sink notes = {});

    bool sndPlaySound(std::string_view path, std::uint16_t flags) override;

    const std::string& device() const { return device_; }

  private:
    std::string device_;
    host::Notes notes_;
};

}  // namespace lg
