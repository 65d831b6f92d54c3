#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sounds {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAttack = 0.004;   // seconds: no click at the start of a note
constexpr double kRelease = 0.012;  // seconds: no click at its end

// Harmonics of the chime: partial number and relative level; higher ones fade faster.
struct Partial {
    double multiple;
    double level;
};
constexpr Partial kPartials[] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};

double Envelope(double t, const Note& note) {
    if (t < 0 || t >= note.length) return 0;
    const double attack = std::min(1.0, t / kAttack);
    const double release = std::min(1.0, (note.length - t) / kRelease);
    return attack * release * std::exp(-t / note.decay);
}

}  // namespace

std::vector<std::int16_t> Render(const Sound& sound, int sampleRate, double peak) {
    const std::size_t count = static_cast<std::size_t>(sound.length * sampleRate);
    std::vector<double> mix(count, 0.0);
    for (const Note& note : sound.notes) {
        double phase = 0;  // continuous through the pitch changes of a trill
        const std::size_t first = static_cast<std::size_t>(note.start * sampleRate);
        for (std::size_t i = first; i < count; ++i) {
            const double t = static_cast<double>(i - first) / sampleRate;
            if (t >= note.length) break;
            const bool high = note.trillRate > 0 && std::fmod(t * note.trillRate, 1.0) >= 0.5;
            phase += kTwoPi * (high ? note.trillTo : note.frequency) / sampleRate;
            double value = 0;
            for (const Partial& p : kPartials)
                value +=
                    p.level * std::exp(-t * (p.multiple - 1) * 4) * std::sin(phase * p.multiple);
            mix[i] += note.level * Envelope(t, note) * value;
        }
    }
    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -32767.0, 32767.0)));
    return samples;
}

}  // namespace sounds
