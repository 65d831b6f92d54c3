// Writes 16-bit PCM mono WAV files (RIFF header, "fmt " and "data" chunks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sounds
