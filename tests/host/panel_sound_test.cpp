// The sound of a panel: in the caller while the run has one port, on the panel's own thread in
// the order asked once it has several, so that no sound holds the loop of the other ports.
#include "platform/host/sound/panel_sound.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lg {
namespace {

// A speaker that plays until the test lets it finish.
class HeldSpeaker final : public Sound {
  public:
    bool sndPlaySound(std::string_view path, std::uint16_t) override {
        std::unique_lock lock(mutex);
        started.emplace_back(path);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
        changed.wait(lock, [&] { return released >= started.size() || !holding; });
        return true;
    }
    void waitForStarts(std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started.size() >= count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        ++released;
        changed.notify_all();
    }
    // Every sound ends, the one playing and any started later, as a real speaker's do.
    void stopHolding() {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> started;
    std::vector<std::thread::id> threads;
    std::size_t released = 0;
    bool holding = true;
};

TEST(PanelSoundTest, AloneASoundPlaysInTheCaller) {
    HeldSpeaker speaker;
    speaker.holding = false;
    PanelSound sound(speaker);
    EXPECT_TRUE(sound.sndPlaySound("ring.wav", SND_SYNC));
    ASSERT_EQ(speaker.started, std::vector<std::string>{"ring.wav"});
    EXPECT_EQ(speaker.threads[0], std::this_thread::get_id());
}

TEST(PanelSoundTest, BesideOtherPanelsSoundsPlayOnTheirOwnThreadInTurn) {
    HeldSpeaker speaker;
    PanelSound sound(speaker);
    sound.playBesideTheLoop();
    // Both calls return while the first sound still plays.
    EXPECT_TRUE(sound.sndPlaySound("ring.wav", SND_SYNC));
    EXPECT_TRUE(sound.sndPlaySound("connect.wav", SND_SYNC));
    speaker.waitForStarts(1);
    {
        std::lock_guard lock(speaker.mutex);
        EXPECT_EQ(speaker.started, std::vector<std::string>{"ring.wav"}) << "one at a time";
        EXPECT_NE(speaker.threads[0], std::this_thread::get_id());
    }
    speaker.release();
    speaker.waitForStarts(2);
    speaker.release();
    std::lock_guard lock(speaker.mutex);
    EXPECT_EQ(speaker.started, (std::vector<std::string>{"ring.wav", "connect.wav"}));
}

TEST(PanelSoundTest, TheEndWaitsForTheSoundThatPlaysAndDropsTheRest) {
    HeldSpeaker speaker;
    {
        PanelSound sound(speaker);
        sound.playBesideTheLoop();
        sound.sndPlaySound("ring.wav", SND_SYNC);
        sound.sndPlaySound("connect.wav", SND_SYNC);
        speaker.waitForStarts(1);
        // ring.wav ends as the panel closes; connect.wav, if the panel's thread took it
        // before the end, ends too.
        speaker.stopHolding();
    }
    EXPECT_LE(speaker.started.size(), 2u);
    EXPECT_EQ(speaker.started[0], "ring.wav");
}

}  // namespace
}  // namespace lg
