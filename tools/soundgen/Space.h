// Room and echo: a stereo comb/all-pass reverb and a ping-pong delay. Both can process a loop
// "around the seam" so that the tail of the end rings into the beginning.
#pragma once

#include "Dsp.h"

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

// Runs an effect over two copies of a loop and keeps the second: the result is what the effect
// sounds like while the loop repeats forever, seam included.
template <typename Effect> Stereo AroundTheLoop(const Stereo& loop, Effect effect)
{
    size_t n = loop.Frames();
    Stereo twice(n * 2);
    for (size_t i = 0; i < n; ++i)
    {
        twice.left[i] = twice.left[i + n] = loop.left[i];
        twice.right[i] = twice.right[i + n] = loop.right[i];
    }
    Stereo wet = effect(twice);
    Stereo out(n);
    for (size_t i = 0; i < n; ++i)
    {
        out.left[i] = wet.left[i + n];
        out.right[i] = wet.right[i + n];
    }
    return out;
}

// Mono convenience for effects: reverb of a mono sound, tail appended, mixed at the given level.
Mono WithReverb(const Mono& dry, const ReverbParams& params, float wet, double tailSeconds);
} // namespace soundgen
