// Filters used by the voices and the effects: the cookbook biquads, a state-variable filter whose
// cutoff may move every sample, and one-pole smoothers.
#pragma once

namespace soundgen
{
class Biquad
{
public:
    enum class Type
    {
        LowPass,
        HighPass,
        BandPass, // 0 dB peak gain
        Peak,
        LowShelf,
        HighShelf
    };

    Biquad() = default;
    Biquad(Type type, double freq, double q, double gainDb = 0.0) { Set(type, freq, q, gainDb); }
    void Set(Type type, double freq, double q, double gainDb = 0.0);
    void Reset() { m_z1 = m_z2 = 0.0; }

    float Process(float x)
    {
        double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return float(y);
    }

private:
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_z1 = 0.0, m_z2 = 0.0;
};

// Zero-delay-feedback state-variable filter: stable under fast cutoff sweeps, which the
// subtractive voices and the whooshes rely on.
class Svf
{
public:
    struct Out
    {
        float low, band, high;
    };

    void Set(double freq, double q);
    Out Process(float x);
    void Reset() { m_ic1 = m_ic2 = 0.0; }

private:
    double m_g = 0.0, m_k = 1.0, m_a1 = 0.0, m_a2 = 0.0, m_a3 = 0.0;
    double m_ic1 = 0.0, m_ic2 = 0.0;
};

class OnePole
{
public:
    void SetLowPass(double freq);
    float LowPass(float x)
    {
        m_z += m_a * (x - m_z);
        return float(m_z);
    }
    float HighPass(float x) { return x - LowPass(x); }
    void Reset(float value = 0.0f) { m_z = value; }

private:
    double m_a = 1.0;
    double m_z = 0.0;
};
} // namespace soundgen
