// Effect building blocks.
#include "SfxKit.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
void Strike(Mono& out, double at, const std::vector<Mode>& modes, float gain, Rng& rng, double click,
            double clickDecay)
{
    // A start at or past the end of the buffer adds nothing; the check also keeps out.size() -
    // start on the next lines from wrapping around.
    size_t start = Samples(at);
    if (start >= out.size())
        return;
    double longest = 0.0;
    for (const Mode& m : modes)
        longest = std::max(longest, m.decay);
    // The length is seven time constants of the longest mode plus seven of the click, trimmed to
    // the buffer; for modes up to 0.09 s and a 0.002 s click that is 0.644 s.
    size_t n = std::min(out.size() - start, Samples(longest * 7.0 + clickDecay * 7.0));
    std::vector<double> phases;
    // Each Strike draws one Unit per mode from the shared rng before any click noise, so adding a
    // mode shifts every later random draw in the effect.
    for (size_t k = 0; k < modes.size(); ++k)
        phases.push_back(rng.Unit() * 0.25);
    Biquad clickTone(Biquad::Type::HighPass, 1500.0, 0.7);
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / kSampleRate;
        double v = 0.0;
        for (size_t k = 0; k < modes.size(); ++k)
            v += modes[k].amp * std::sin(kTwoPi * (modes[k].freq * t + phases[k])) * Decay(t, modes[k].decay);
        // A struck mode starts at full swing within a fraction of a millisecond, not at once.
        v *= std::min(1.0, t / 0.0003);
        // The click noise is drawn every sample even when click is 0, so the rng still advances by
        // n values.
        v += click * clickTone.Process(float(rng.Bipolar())) * Decay(t, clickDecay);
        out[start + i] += float(v * gain);
    }
}

void SweptNoise(Mono& out, double at, double seconds, const Curve& centre, double q, const Curve& level,
                Rng& rng)
{
    size_t start = Samples(at);
    // Clamping start first makes n zero, rather than a huge wrapped count, when `at` lies past the
    // end.
    size_t n = std::min(out.size() - std::min(out.size(), start), Samples(seconds));
    Svf filter;
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / kSampleRate;
        // Coefficients are refreshed only every 16 samples, so the centre curve is followed in
        // steps of 16 samples.
        if ((i & 15) == 0)
            filter.Set(centre.At(t), q);
        double band = filter.Process(float(rng.Bipolar())).band;
        // The output grows with the square root of q: q 0.6 gives a factor of about 1.16 and q 2.0
        // about 2.12.
        out[start + i] += float(band * level.At(t) * std::sqrt(q) * 1.5);
    }
}

void Thump(Mono& out, double at, double startHz, double endHz, double sweep, double decay, float gain)
{
    size_t start = Samples(at);
    if (start >= out.size())
        return;
    size_t n = std::min(out.size() - start, Samples(decay * 7.0));
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / kSampleRate;
        // The frequency starts at startHz and slides toward endHz with time constant `sweep`;
        // because the phase is summed sample by sample, the slide has no jumps.
        double f = endHz + (startHz - endHz) * Decay(t, sweep);
        phase += f / kSampleRate;
        double attack = std::min(1.0, t / 0.001);
        out[start + i] += float(gain * std::sin(kTwoPi * phase) * Decay(t, decay) * attack);
    }
}

void Glide(Mono& out, double at, double seconds, const Curve& pitch, const Curve& level, Wave wave)
{
    size_t start = Samples(at);
    size_t n = std::min(out.size() - std::min(out.size(), start), Samples(seconds));
    Oscillator osc(wave);
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / kSampleRate;
        out[start + i] += float(osc.Next(pitch.At(t)) * level.At(t));
    }
}

void Scatter(Mono& out, Rng& rng, int count, double from, double to, double lowHz, double highHz,
             double decay, float gain)
{
    for (int k = 0; k < count; ++k)
    {
        // Squaring the position crowds the grains toward the start, as debris settles.
        double u = rng.Unit();
        double at = from + (to - from) * u * u;
        // This is log-uniform: with 900 and 4500 Hz and a draw of 0.5 it gives 900·√5 ≈ 2012 Hz.
        double f = lowHz * std::pow(highHz / lowHz, rng.Unit());
        double d = decay * rng.Range(0.5, 1.5);
        // Later grains are quieter: at u = 1 the position factor is 0.3.
        float g = gain * float((1.0 - 0.7 * u) * rng.Range(0.4, 1.0));
        Strike(out, at, {{f, d, 1.0}, {f * rng.Range(1.4, 2.3), d * 0.6, 0.5}}, g, rng, 0.4, 0.0015);
    }
}

void Saturate(Mono& buffer, double drive)
{
    // Dividing by tanh(1 + drive) maps an input of 1.0 back to 1.0, so full-scale peaks stay full
    // scale while quieter samples are lifted.
    double norm = std::tanh(1.0 + drive);
    for (float& s : buffer)
        s = float(std::tanh(s * (1.0 + drive)) / norm);
}

Mono Silence(double seconds)
{
    return Mono(Samples(seconds), 0.0f);
}
} // namespace soundgen
