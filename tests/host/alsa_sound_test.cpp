// Sound playback on ALSA's "null" device, so the tests need no sound card.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "platform/host/sound/alsa_sound.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

void writeTone(const std::string& path, int format, int channels, int rate, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<short>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    }
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

class AlsaSoundTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::vector<std::string> notes;
    host::Notes::Sink sink = [this](const std::string& text) { notes.push_back(text); };
};

TEST_F(AlsaSoundTest, PlaysSoundFilesToTheirEnd) {
    writeTone(dir.file("ring.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.05);
    writeTone(dir.file("connect.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 0.05);
    AlsaSound sound("null", sink);
    EXPECT_TRUE(sound.sndPlaySound(dir.file("ring.wav"), SND_SYNC));
    EXPECT_TRUE(sound.sndPlaySound(dir.file("connect.flac"), SND_SYNC));
    EXPECT_TRUE(notes.empty());
}

TEST_F(AlsaSoundTest, WhatIsNoSoundPlaysNothing) {
    dir.write("notes.txt", "this is not a sound\n");
    AlsaSound sound("null", sink);
    EXPECT_FALSE(sound.sndPlaySound("", SND_SYNC));
    EXPECT_FALSE(sound.sndPlaySound(dir.file("missing.wav"), SND_SYNC));
    EXPECT_FALSE(sound.sndPlaySound(dir.file("notes.txt"), SND_SYNC));
    EXPECT_TRUE(notes.empty());
}

// A FIFO would block the open (and the program with it) until some writer came along.
TEST_F(AlsaSoundTest, WhatIsNoRegularFileIsRefusedOnceWithoutWaiting) {
    ::alarm(30);
    ASSERT_EQ(::mkfifo(dir.file("ring.wav").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.wav").c_str()), 0);
    AlsaSound sound("null", sink);
    for (const std::string& path : {dir.file("ring.wav"), dir.file("zero.wav"), dir.path()}) {
        EXPECT_FALSE(sound.sndPlaySound(path, SND_SYNC)) << path;
        EXPECT_FALSE(sound.sndPlaySound(path, SND_SYNC)) << path;
    }
    ::alarm(0);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: cannot play " + dir.file("ring.wav") + ": not a regular file",
                         "lineglow: cannot play " + dir.file("zero.wav") + ": not a regular file",
                         "lineglow: cannot play " + dir.path() + ": not a regular file"}));
}

TEST_F(AlsaSoundTest, MissingDeviceIsReportedOnce) {
    writeTone(dir.file("ring.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0.01);
    AlsaSound sound("lineglow_no_such_device", sink);
    EXPECT_FALSE(sound.sndPlaySound(dir.file("ring.wav"), SND_SYNC));
    EXPECT_FALSE(sound.sndPlaySound(dir.file("ring.wav"), SND_SYNC));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("lineglow_no_such_device"), std::string::npos);
}

TEST_F(AlsaSoundTest, DeviceComesFromTheEnvironmentUnlessGiven) {
    ::setenv("LINEGLOW_SOUND_DEVICE", "null", 1);
    EXPECT_EQ(AlsaSound().device(), "null");
    EXPECT_EQ(AlsaSound("hw:1").device(), "hw:1");
    ::unsetenv("LINEGLOW_SOUND_DEVICE");
    EXPECT_EQ(AlsaSound().device(), "default");
}

}  // namespace
}  // namespace lg
