#include "platform/host/sound/alsa_sound.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lg {

namespace {
constexpr unsigned kLatencyUs = 200000;
constexpr sf_count_t kFramesPerBlock = 2048;

// ALSA prints its own diagnostics on standard error (for example a missing card for every
// attempt); we report a missing device ourselves, once.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::string chosenDevice(std::string device) {
    if (!device.empty()) return device;
    if (const char* env = std::getenv("LINEGLOW_SOUND_DEVICE"); env && *env) return env;
    return "default";
}

struct SoundFile {
    SNDFILE* file = nullptr;
    ~SoundFile() {
        if (file) sf_close(file);
    }
};

struct Pcm {
    snd_pcm_t* pcm = nullptr;
    ~Pcm() {
        if (pcm) snd_pcm_close(pcm);
    }
};

// The regular file at path opened for reading; -1 when there is none. What is not a regular
// file (a FIFO, a device, a folder) is looked at but never opened, so it cannot make the
// caller wait; *notRegular tells it apart from a missing or unreadable file.
int openRegularFile(const std::string& path, bool* notRegular) {
    *notRegular = false;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        *notRegular = true;
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *notRegular = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(snd_pcm_t* pcm, const short* samples, snd_pcm_uframes_t frames, int channels) {
    while (frames > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples, frames);
        if (n < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return false;
            continue;
        }
        frames -= static_cast<snd_pcm_uframes_t>(n);
        samples += n * channels;
    }
    return true;
}
}  // namespace

AlsaSound::AlsaSound(std::string device, host::Notes::Sink notes)
    : device_(chosenDevice(std::move(device))), notes_(std::move(notes)) {
    snd_lib_error_set_handler(quietAlsa);
}

bool AlsaSound::sndPlaySound(std::string_view path, std::uint16_t) {
    if (path.empty()) return false;
    bool notRegular = false;
    int fd = openRegularFile(std::string(path), &notRegular);
    if (fd < 0) {
        if (notRegular) notes_.once("cannot play " + std::string(path) + ": not a regular file");
        return false;
    }
    SF_INFO info{};
    SoundFile sound;
    sound.file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!sound.file) ::close(fd);
    if (!sound.file || info.channels <= 0 || info.samplerate <= 0) return false;

    Pcm out;
    int r = snd_pcm_open(&out.pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (r < 0) {
        out.pcm = nullptr;
        notes_.once("no sound device \"" + device_ + "\" (" + snd_strerror(r) +
                    "); sounds are not played");
        return false;
    }
    r = snd_pcm_set_params(out.pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(info.channels),
                           static_cast<unsigned>(info.samplerate), 1, kLatencyUs);
    if (r < 0) {
        notes_.once("sound device \"" + device_ + "\" cannot play " + std::string(path) + " (" +
                    snd_strerror(r) + ")");
        return false;
    }
    std::vector<short> block(static_cast<std::size_t>(kFramesPerBlock * info.channels));
    sf_count_t frames;
    while ((frames = sf_readf_short(sound.file, block.data(), kFramesPerBlock)) > 0) {
        if (!writeAll(out.pcm, block.data(), static_cast<snd_pcm_uframes_t>(frames), info.channels))
            return false;
    }
    snd_pcm_drain(out.pcm);
    return true;
}

}  // namespace lg
