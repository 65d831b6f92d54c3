// The sound of one panel of a run that watches several ports. A run of one port plays each
// sound to its end before sndPlaySound returns, as the program asks (SND_SYNC). Once the run
// has several panels, one loop serves them all, and a sound that held it would stop the other
// ports' samples for its length: each panel then plays its sounds on a thread of its own, one
// after the other in the order asked, and sndPlaySound returns at once, as the program would
// find it running alone on a machine of its own. Sounds asked for while one plays wait for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sound.h"

namespace lg {

class PanelSound final : public Sound {
  public:
    explicit PanelSound(Sound& speaker) : speaker_(speaker) {}
    // Waits for the sound that plays; those still waiting are not played.
    ~PanelSound() override;
    PanelSound(const PanelSound&) = delete;
    PanelSound& operator=(const PanelSound&) = delete;

    // From now on sounds play on the panel's own thread.
    void playBesideTheLoop() { beside_ = true; }

    bool sndPlaySound(std::string_view path, std::uint16_t flags) override;

  private:
    void run();

    Sound& speaker_;
    std::atomic<bool> beside_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace lg
