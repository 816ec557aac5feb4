// Level measurement and mastering: how loud a sound is to the ear (K-weighted, after the broadcast
// loudness meters), its peak and RMS, and a look-ahead limiter that keeps peaks under a ceiling.
#pragma once

#include "Dsp.h"

namespace soundgen
{
// Highest K-weighted loudness over any window of the given length, in LUFS-like dB. A mono
// sound counts as the same signal on both speakers, as the game plays it.
double MaxShortLoudness(const Stereo& sound, double windowSeconds);
// Gated loudness of a whole piece (400 ms blocks, absolute and relative gates).
double IntegratedLoudness(const Stereo& sound);

struct Levels
{
    double seconds = 0.0;
    double peakDb = -240.0;
    double rmsDb = -240.0;
};
Levels Measure(const Stereo& sound);

// Brings every peak under `ceiling` (linear) with a few milliseconds of look-ahead; `circular`
// treats the sound as a loop so the gain is continuous across the seam. Returns the most gain it
// took off, in dB.
double Limit(Stereo& sound, double ceiling, bool circular);
void ApplyGain(Stereo& sound, double gain);
Stereo FromMono(const Mono& mono);
} // namespace soundgen
