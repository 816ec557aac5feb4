// Oscillators, noise and envelopes: the raw material of every voice and effect.
#pragma once

#include "Dsp.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace soundgen
{
enum class Wave
{
    Sine,
    Triangle,
    Saw,    // band-limited
    Square, // band-limited, with pulse width
};

// Phase-accumulating oscillator; the frequency may change every sample (glides, vibrato, FM).
class Oscillator
{
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : m_wave(wave), m_phase(phase) {}
    float Next(double freq, double pulseWidth = 0.5);
    double Phase() const { return m_phase; }

private:
    Wave m_wave;
    double m_phase;
};

// Pink-ish noise (three-pole approximation), softer than white for rumbles and wind.
class PinkNoise
{
public:
    float Next(Rng& rng);

private:
    double m_b0 = 0, m_b1 = 0, m_b2 = 0;
};

// Attack, decay, sustain, release; the release starts when the gate closes.
struct Adsr
{
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    double At(double t, double gate) const;
};

// A piecewise-linear curve through (time, value) points, held flat past its ends: pitch and
// level contours of the effects are written with it.
class Curve
{
public:
    Curve(std::initializer_list<std::pair<double, double>> points) : m_points(points) {}
    double At(double t) const;

private:
    std::vector<std::pair<double, double>> m_points;
};

inline double Decay(double t, double timeConstant)
{
    return std::exp(-t / timeConstant);
}
} // namespace soundgen
