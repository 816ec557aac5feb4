// Drum voices.
#include "Drums.h"

#include "Filters.h"

#include <cmath>

namespace soundgen
{
Instrument Kick(KickParams p)
{
    // The parameters are captured by value, so the instrument stays valid after the caller's
    // KickParams is gone.
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(p.decay * 5.0);
        Mono out(total, 0.0f);
        double phase = 0.0;
        Biquad clickFilter(Biquad::Type::BandPass, 3000.0, 0.8);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // Pitch glides from startHz toward endHz: it equals startHz where Decay returns 1 and
            // endHz where it returns 0.
            double f = p.endHz + (p.startHz - p.endHz) * Decay(t, p.sweep);
            // Phase is accumulated in cycles, so the sweeping frequency never jumps the waveform.
            phase += f / kSampleRate;
            double body = std::sin(kTwoPi * phase) * Decay(t, p.decay);
            // Dividing by tanh(1 + drive) keeps a full-scale body at ±1 whatever the drive. For
            // example, drive 0.3 divides by tanh(1.3) ≈ 0.86.
            body = std::tanh(body * (1.0 + p.drive)) / std::tanh(1.0 + p.drive);
            // The click is noise band-passed at 3 kHz with a 4 ms decay, giving the beater's tick
            // on top of the tone.
            double click = p.click * clickFilter.Process(float(rng.Bipolar())) * Decay(t, 0.004);
            out[n] = float((body + click) * note.velocity);
        }
        FadeEdges(out, 0.0, 0.01);
        return out;
    };
}

Instrument Snare(SnareParams p)
{
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(p.noiseDecay * 5.0);
        Mono out(total, 0.0f);
        Biquad wires(Biquad::Type::LowPass, p.noiseHz, 0.7);
        Biquad cut(Biquad::Type::HighPass, 600.0, 0.7);
        double phase = 0.0, phase2 = 0.0;
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // The tone starts half an octave sharp at 1.5 × toneHz, so 200 Hz begins at 300 Hz,
            // then settles within a few tens of milliseconds.
            double f = p.toneHz * (1.0 + 0.5 * Decay(t, 0.01));
            phase += f / kSampleRate;
            // The second partial sits at 1.47 times the first with half its amplitude.
            phase2 += f * 1.47 / kSampleRate;
            double tone =
                (std::sin(kTwoPi * phase) + 0.5 * std::sin(kTwoPi * phase2)) * Decay(t, p.toneDecay);
            // The low-pass at noiseHz followed by a high-pass at 600 Hz leaves a band of wire
            // noise.
            double noise = cut.Process(wires.Process(float(rng.Bipolar()))) * Decay(t, p.noiseDecay);
            // noiseMix crossfades tone and noise, and the noise is boosted by 1.6 within its
            // share.
            out[n] = float(((1.0 - p.noiseMix) * tone + p.noiseMix * 1.6 * noise) * note.velocity);
        }
        FadeEdges(out, 0.0, 0.01);
        return out;
    };
}

Instrument Metal(double decay, double highPassHz, double baseHz)
{
    return [=](const NoteEvent& note, Rng& rng)
    {
        // The six square waves sit at fixed ratios of baseHz that are not whole multiples, and
        // each hit starts them at random phases, so repeats differ.
        static constexpr double kRatios[6] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
        size_t total = Samples(decay * 5.0 + 0.01);
        Mono out(total, 0.0f);
        Oscillator oscs[6];
        for (auto& o : oscs)
            o = Oscillator(Wave::Square, rng.Unit());
        // Two identical high-passes in series give a steeper cut than one, and the peak lifts the
        // band at 1.6 times the cutoff.
        Biquad hp1(Biquad::Type::HighPass, highPassHz, 0.7), hp2(Biquad::Type::HighPass, highPassHz, 0.7);
        Biquad peak(Biquad::Type::Peak, highPassHz * 1.6, 1.0, 4.0);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            double x = 0.0;
            for (int k = 0; k < 6; ++k)
                x += oscs[k].Next(baseHz * kRatios[k]);
            // Averaging the six keeps their sum within ±1 before the noise is added.
            x = x / 6.0 + 0.4 * rng.Bipolar();
            double y = peak.Process(hp2.Process(hp1.Process(float(x))));
            // A 1 ms linear rise softens the first samples of the hit.
            double env = Decay(t, decay) * (t < 0.001 ? t / 0.001 : 1.0);
            out[n] = float(y * env * note.velocity);
        }
        FadeEdges(out, 0.0, 0.005);
        return out;
    };
}

Instrument Shaker(double length)
{
    return [=](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(length * 2.0);
        Mono out(total, 0.0f);
        Biquad band(Biquad::Type::BandPass, 6500.0, 1.2);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // Seeds rattle in: a rise then a fall.
            double env = std::sin(kPi * std::min(1.0, t / (length * 2.0)));
            env *= env * env;
            out[n] = float(band.Process(float(rng.Bipolar())) * env * 2.0 * note.velocity);
        }
        return out;
    };
}

Instrument Clap()
{
    return [](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(0.3);
        Mono out(total, 0.0f);
        Biquad band(Biquad::Type::BandPass, 1200.0, 1.0);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // Several hands a few milliseconds apart, then the room.
            double env = 0.0;
            // Three bursts start 0, 9 and 18 ms apart. Taking the maximum rather than the sum
            // keeps overlapping bursts from stacking.
            for (int k = 0; k < 3; ++k)
            {
                double u = t - 0.009 * k;
                if (u >= 0)
                    env = std::max(env, Decay(u, 0.004));
            }
            // The clamp holds the room term at its starting value until 27 ms, after which it
            // decays with 0.06.
            env = std::max(env, 0.6 * Decay(std::max(0.0, t - 0.027), 0.06));
            out[n] = float(band.Process(float(rng.Bipolar())) * env * 2.5 * note.velocity);
        }
        return out;
    };
}

Instrument Membrane(double decay, double bend, double slap)
{
    return [=](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(decay * 5.0 + 0.02);
        Mono out(total, 0.0f);
        double phase = 0.0, phase2 = 0.0;
        // The slap band sits at eight times the note, capped at 9 kHz: 440 Hz gives 3520 Hz, while
        // notes above 1125 Hz all hit the cap.
        Biquad slapFilter(Biquad::Type::BandPass, std::min(note.freq * 8.0, 9000.0), 1.0);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            double f = note.freq * (1.0 + bend * Decay(t, 0.02));
            phase += f / kSampleRate;
            phase2 += f * 1.59 / kSampleRate; // first overtone of a round membrane
            double body = std::sin(kTwoPi * phase) * Decay(t, decay) +
                          0.25 * std::sin(kTwoPi * phase2) * Decay(t, decay * 0.4);
            double hit = slap * slapFilter.Process(float(rng.Bipolar())) * Decay(t, 0.012);
            out[n] = float((body + hit) * note.velocity);
        }
        FadeEdges(out, 0.0003, 0.01);
        return out;
    };
}

Instrument Wood(double decay, double ratio)
{
    return [=](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(decay * 6.0 + 0.01);
        Mono out(total, 0.0f);
        double pc = 0.0, pm = 0.0;
        // The knock band sits at three times the note, again capped at 9 kHz, with a narrower Q of
        // 2.
        Biquad knock(Biquad::Type::BandPass, std::min(note.freq * 3.0, 9000.0), 2.0);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // The modulation index starts at 1.5 and fades at 0.3 of the decay time, so the tone
            // turns purer as it rings.
            double idx = 1.5 * Decay(t, decay * 0.3);
            // The sample is computed before the phases advance, so the first one uses phase zero.
            double v = std::sin(kTwoPi * pc + idx * std::sin(kTwoPi * pm)) * Decay(t, decay);
            v += 0.5 * knock.Process(float(rng.Bipolar())) * Decay(t, 0.003);
            pc += note.freq / kSampleRate;
            pm += note.freq * ratio / kSampleRate;
            out[n] = float(v * note.velocity);
        }
        FadeEdges(out, 0.0002, 0.005);
        return out;
    };
}
} // namespace soundgen
