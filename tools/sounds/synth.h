// A tiny additive synthesiser: notes with a chime-like timbre, mixed and normalised to 16 bits.
#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

struct Note {
    double start;      // seconds from the beginning of the sound
    double length;     // seconds until the note is cut (it fades out before)
    double frequency;  // Hz
    double level;      // relative loudness, 0 ... 1
    double decay;      // seconds for the note to fall to 1/e of its loudness
    // When not 0, the pitch alternates between frequency and this, trillRate times a
    // second (a ringing bell).
    double trillTo = 0;
    double trillRate = 0;
};

struct Sound {
    const char* name;  // file name without ".wav"
    double length;     // seconds
    std::vector<Note> notes;
};

// Renders the notes and scales the loudest sample to the given fraction of full scale.
std::vector<std::int16_t> Render(const Sound& sound, int sampleRate, double peak);

}  // namespace sounds
