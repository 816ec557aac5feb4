// Oscillator and envelope arithmetic.
#include "Oscillators.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
// Polynomial band-limited step: removes most of the aliasing of the naive saw and square.
double PolyBlep(double t, double dt)
{
    // Within one sample step after the wrap the correction runs from -1 at the edge up to 0,
    // smoothing the jump from its near side.
    if (t < dt)
    {
        // t is rescaled to 0..1 across that step, so 2t - t² - 1 is -1 at the discontinuity and 0
        // one step later.
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        // t becomes -1..0 over the last step before the wrap, and (t + 1)² rises from 0 to 1 at
        // the edge.
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

float Oscillator::Next(double freq, double pulseWidth)
{
    // Capping dt at 0.45 keeps the two correction windows, t < dt and t > 1 - dt, from
    // overlapping; fabs gives negative frequencies the same width.
    double dt = std::clamp(std::fabs(freq) / kSampleRate, 0.0, 0.45);
    double t = m_phase;
    double v = 0.0;
    switch (m_wave)
    {
    case Wave::Sine:
        v = std::sin(kTwoPi * t);
        break;
    case Wave::Triangle:
        v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    case Wave::Saw:
        // The naive ramp drops from +1 to -1 at the wrap, so the step is subtracted.
        v = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case Wave::Square:
    {
        v = t < pulseWidth ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        // Phase measured from the falling edge and wrapped into 0..1: with pulseWidth 0.5 and t
        // 0.25 it is 0.75, so this second correction lands on the drop at pulseWidth.
        double t2 = t - pulseWidth + (t < pulseWidth ? 1.0 : 0.0);
        v -= PolyBlep(t2, dt);
        break;
    }
    }
    m_phase += freq / kSampleRate;
    // floor wraps into [0, 1) for either sign of freq: a phase of -0.1 becomes 0.9.
    m_phase -= std::floor(m_phase);
    return float(v);
}

float PinkNoise::Next(Rng& rng)
{
    double white = rng.Bipolar();
    m_b0 = 0.99765 * m_b0 + white * 0.0990460;
    m_b1 = 0.96300 * m_b1 + white * 0.2965164;
    m_b2 = 0.57000 * m_b2 + white * 1.0526913;
    return float((m_b0 + m_b1 + m_b2 + white * 0.1848) * 0.25);
}

double Adsr::At(double t, double gate) const
{
    auto held = [this](double u)
    {
        if (u < 0.0)
            return 0.0;
        if (u < attack)
            return u / attack;
        u -= attack;
        if (u < decay)
            return 1.0 + (sustain - 1.0) * (u / decay);
        return sustain;
    };
    if (t < gate)
        return held(t);
    // Release starts from the level at the moment the gate closed, so a gate shorter than the
    // attack releases from a partial level.
    double level = held(gate);
    double u = t - gate;
    // Quadratic fall to zero: with release 0.1, halfway (u = 0.05) gives level × 0.25.
    return u >= release ? 0.0 : level * (1.0 - u / release) * (1.0 - u / release);
}

double Curve::At(double t) const
{
    if (m_points.empty())
        return 0.0;
    if (t <= m_points.front().first)
        return m_points.front().second;
    for (size_t i = 1; i < m_points.size(); ++i)
    {
        if (t <= m_points[i].first)
        {
            auto [t0, v0] = m_points[i - 1];
            auto [t1, v1] = m_points[i];
            // Points are walked as ascending in time; two points at the same time make a step that
            // returns the later value instead of dividing by zero.
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return m_points.back().second;
}
} // namespace soundgen
