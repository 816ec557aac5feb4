// Filter coefficients.
#include "Filters.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
void Biquad::Set(Type type, double freq, double q, double gainDb)
{
    // The frequency is clamped to [5 Hz, 0.49 × rate], which keeps w0 under Nyquist; a request of
    // 30000 Hz becomes 21609 Hz.
    freq = std::clamp(freq, 5.0, kSampleRate * 0.49);
    double w0 = kTwoPi * freq / kSampleRate;
    double cw = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * q);
    // a is the square root of the linear gain, 10^(dB/40), and only Peak and the shelves use it.
    // The other types ignore gainDb.
    double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type)
    {
    case Type::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::Peak:
        b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
        a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
        break;
    case Type::LowShelf:
    {
        double s = 2 * std::sqrt(a) * alpha;
        b0 = a * ((a + 1) - (a - 1) * cw + s), b1 = 2 * a * ((a - 1) - (a + 1) * cw);
        b2 = a * ((a + 1) - (a - 1) * cw - s);
        a0 = (a + 1) + (a - 1) * cw + s, a1 = -2 * ((a - 1) + (a + 1) * cw), a2 = (a + 1) + (a - 1) * cw - s;
        break;
    }
    case Type::HighShelf:
    {
        double s = 2 * std::sqrt(a) * alpha;
        b0 = a * ((a + 1) + (a - 1) * cw + s), b1 = -2 * a * ((a - 1) + (a + 1) * cw);
        b2 = a * ((a + 1) + (a - 1) * cw - s);
        a0 = (a + 1) - (a - 1) * cw + s, a1 = 2 * ((a - 1) - (a + 1) * cw), a2 = (a + 1) - (a - 1) * cw - s;
        break;
    }
    }
    // Dividing by a0 normalizes the feedback, so Process, a transposed direct form II, can assume
    // a0 = 1.
    m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0, m_a1 = a1 / a0, m_a2 = a2 / a0;
}

void Svf::Set(double freq, double q)
{
    // The frequency is clamped to [10 Hz, 0.45 × rate], keeping tan finite. q is floored at 0.05
    // so damping k never exceeds 20, and g is the prewarped integrator gain.
    freq = std::clamp(freq, 10.0, kSampleRate * 0.45);
    m_g = std::tan(kPi * freq / kSampleRate);
    m_k = 1.0 / std::max(q, 0.05);
    m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
    m_a2 = m_g * m_a1;
    m_a3 = m_g * m_a2;
}

Svf::Out Svf::Process(float x)
{
    // The two trapezoidal integrator states are advanced with 2v − ic. Low is v2, band is v1, and
    // high is the input minus the damped band minus the low.
    double v3 = x - m_ic2;
    double v1 = m_a1 * m_ic1 + m_a2 * v3;
    double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    m_ic1 = 2 * v1 - m_ic1;
    m_ic2 = 2 * v2 - m_ic2;
    return {float(v2), float(v1), float(x - m_k * v1 - v2)};
}

void OnePole::SetLowPass(double freq)
{
    // This is the coefficient for a one-pole smoother. At 1000 Hz, 2π × 1000 / 44100 ≈ 0.1425 and
    // exp(−0.1425) ≈ 0.867, giving a ≈ 0.133 of the gap closed per sample.
    m_a = 1.0 - std::exp(-kTwoPi * std::clamp(freq, 0.01, kSampleRate * 0.49) / kSampleRate);
}
} // namespace soundgen
