// Writes the program's sounds as NAME.wav into the folder given on the command line
// (src/resources/sounds): the start-up chime and the ring, connect and disconnect sounds.
#include <exception>
#include <iostream>
#include <string>

#include "synth.h"
#include "wav_file.h"

namespace sounds {
namespace {

constexpr int kSampleRate = 22050;
constexpr double kPeak = 0.7;

// Equal-tempered pitches in Hz.
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kGs5 = 830.61, kB5 = 987.77,
                 kC6 = 1046.50, kE6 = 1318.51;

const Sound kSounds[] = {
    // A rising major arpeggio that rings out: the program has started.
    {"lineglow",
     0.9,
     {{0.00, 0.90, kE5, 0.8, 0.30},
      {0.09, 0.81, kGs5, 0.7, 0.30},
      {0.18, 0.72, kB5, 0.7, 0.30},
      {0.27, 0.63, kE6, 0.6, 0.25}}},
    // A bell trill in two bursts: the line rings.
    {"ring",
     0.75,
     {{0.00, 0.30, 1300, 1.0, 0.5, 1630, 24}, {0.40, 0.30, 1300, 1.0, 0.5, 1630, 24}}},
    // Two notes up: a carrier came.
    {"connect", 0.5, {{0.00, 0.22, kC5, 0.9, 0.15}, {0.14, 0.36, kG5, 0.9, 0.18}}},
    // Three notes down: the carrier is gone.
    {"disconnect",
     0.6,
     {{0.00, 0.20, kC6, 0.8, 0.12}, {0.13, 0.20, kG5, 0.8, 0.12}, {0.26, 0.34, kC5, 0.9, 0.16}}},
};

}  // namespace
}  // namespace sounds

int main(int argc, char** argv) {
    using namespace sounds;
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        for (const Sound& sound : kSounds)
            WriteFile(std::string(argv[1]) + "/" + sound.name + ".wav",
                      EncodeWav(Render(sound, kSampleRate, kPeak), kSampleRate));
    } catch (const std::exception& e) {
        std::cerr << "sounds: " << e.what() << "\n";
        return 1;
    }
    std::cout << std::size(kSounds) << " sounds written to " << argv[1] << "\n";
    return 0;
}
