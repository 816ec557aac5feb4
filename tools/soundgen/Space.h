// Room and echo: a stereo comb/all-pass reverb and a ping-pong delay. Both can process a loop
// "around the seam" so that the tail of the end rings into the beginning.
#pragma once

#include "Dsp.h"

#include <algorithm>

namespace soundgen
{
struct ReverbParams
{
    double roomSize = 0.7; // 0..1, longer tail when larger
    double damping = 0.4;  // 0..1, darker tail when larger
    double preDelay = 0.015;
    double width = 1.0;
};

struct DelayParams
{
    double seconds = 0.375;
    double feedback = 0.35;
    double toneHz = 3500.0; // low-pass inside the feedback loop
    bool pingPong = true;
};

// Returns only the wet signal, same length as the input.
Stereo Reverb(const Stereo& in, const ReverbParams& params);
Stereo Delay(const Stereo& in, const DelayParams& params);

// Runs an effect over a loop preceded by its own last `preRoll` seconds and keeps the loop: the
// result is what the effect sounds like while the loop repeats forever, seam included. The pre-roll
// must outlast the effect's tail (a long reverb falls by 60 dB in under ten seconds).
template <typename Effect> Stereo AroundTheLoop(const Stereo& loop, Effect effect, double preRoll = 12.0)
{
    size_t n = loop.Frames();
    size_t pre = std::min(n, Samples(preRoll));
    Stereo in(pre + n);
    for (size_t i = 0; i < pre + n; ++i)
    {
        size_t from = (i + n - pre) % n;
        in.left[i] = loop.left[from];
        in.right[i] = loop.right[from];
    }
    Stereo wet = effect(in);
    Stereo out(n);
    std::copy(wet.left.begin() + long(pre), wet.left.end(), out.left.begin());
    std::copy(wet.right.begin() + long(pre), wet.right.end(), out.right.begin());
    return out;
}

// Mono convenience for effects: reverb of a mono sound, tail appended, mixed at the given level.
Mono WithReverb(const Mono& dry, const ReverbParams& params, float wet, double tailSeconds);
} // namespace soundgen
