// Building blocks of the sound effects: struck objects as sums of decaying modes, filtered noise
// with an envelope, pitch-swept thumps and scattered grains of debris.
#pragma once

#include "Dsp.h"
#include "Filters.h"
#include "Oscillators.h"

#include <vector>

namespace soundgen
{
struct Mode
{
    double freq;
    double decay; // time constant, seconds
    double amp;
};

// A struck object at time `at`: its modes ring out, started by a short click of noise.
void Strike(Mono& out, double at, const std::vector<Mode>& modes, float gain, Rng& rng, double click = 0.3,
            double clickDecay = 0.002);

// Noise through a band-pass whose centre follows `centre` and whose level follows `level`
// (times relative to `at`).
void SweptNoise(Mono& out, double at, double seconds, const Curve& centre, double q, const Curve& level,
                Rng& rng);

// A thump: a sine falling from startHz to endHz, decaying; the body of every impact.
void Thump(Mono& out, double at, double startHz, double endHz, double sweep, double decay, float gain);

// A sine whose pitch and level follow curves (whistles, bubbles, glides).
void Glide(Mono& out, double at, double seconds, const Curve& pitch, const Curve& level,
           Wave wave = Wave::Sine);

// `count` small strikes between `from` and `to` seconds, thinning out over time, with random
// pitches in [lowHz, highHz]: gravel, splinters, debris.
void Scatter(Mono& out, Rng& rng, int count, double from, double to, double lowHz, double highHz,
             double decay, float gain);

// Soft saturation: rounds off peaks and thickens thuds.
void Saturate(Mono& buffer, double drive);
Mono Silence(double seconds);
} // namespace soundgen
