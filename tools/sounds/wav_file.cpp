#include "wav_file.h"

#include <fstream>
#include <stdexcept>

namespace sounds {
namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t kPcm = 1, kChannels = 1, kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * kBlockAlign;
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put(out, 4 + (8 + 16) + (8 + dataBytes), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, kPcm, 2);
    Put(out, kChannels, 2);
    Put(out, sampleRate, 4);
    Put(out, sampleRate * kBlockAlign, 4);
    Put(out, kBlockAlign, 2);
    Put(out, kBitsPerSample, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace sounds
