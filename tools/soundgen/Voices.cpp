// The pitched instruments of the music and the formant voice of the effects.
#include "Voices.h"

#include "Filters.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
// A plucked-string instrument: a noise burst circulates in a fractional delay line with a two-tap
// low-pass. The returned lambda keeps its own copy of the parameters.
Instrument Pluck(PluckParams p)
{
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(note.seconds + p.release);
        Mono out(total, 0.0f);
        // The loop's two-tap filter delays by its weight b; take it off the line length to stay in tune.
        double b = 0.5 - 0.4 * std::clamp(p.brightness, 0.0, 1.0);
        // For notes so high that the period is under two samples, the delay is held at 2.
        double delay = std::max(2.0, kSampleRate / note.freq - b);
        // Four samples of slack keep the interpolated read pair clear of the slot being written.
        size_t lineSize = size_t(delay) + 4;
        std::vector<double> line(lineSize, 0.0);
        // The loop gain is applied once per trip round the line, and decaySeconds·freq trips fall
        // by 60 dB; with decaySeconds 2 and 220 Hz this is 10^(-3/440) ≈ 0.984.
        double loopGain = std::pow(10.0, -3.0 / (p.decaySeconds * note.freq));

        // Excitation: a noise burst one period long, darker for a softer touch.
        OnePole tone;
        // With brightness 1 the cutoff is 9800 Hz at full velocity and 5300 Hz at zero velocity.
        tone.SetLowPass(800.0 + 9000.0 * p.brightness * (0.5 + 0.5 * note.velocity));
        size_t period = size_t(delay);
        std::vector<double> burst(period);
        for (size_t i = 0; i < period; ++i)
            burst[i] = tone.LowPass(float(rng.Bipolar()));
        // Pluck position: a comb on the burst removes the harmonics a node would silence.
        size_t pos = std::max<size_t>(1, size_t(period * (0.12 + 0.2 * (1.0 - p.brightness))));
        // Walking backwards means each subtraction reads an earlier sample that has not yet been
        // changed.
        for (size_t i = period; i-- > pos;)
            burst[i] -= burst[i - pos];

        Biquad body;
        if (p.bodyHz > 0)
            body.Set(Biquad::Type::Peak, p.bodyHz, 1.2, 6.0);
        size_t write = 0;
        double prev = 0.0;
        size_t gate = Samples(note.seconds);
        // This stays at least 1 so the release division cannot divide by zero when there is no
        // release time.
        size_t releaseLen = std::max<size_t>(1, total - std::min(total, gate));
        for (size_t n = 0; n < total; ++n)
        {
            // The read point trails the write point by the fractional delay and is wrapped into
            // the line, then read by linear interpolation.
            double readPos = double(write) - delay;
            while (readPos < 0)
                readPos += double(lineSize);
            size_t i0 = size_t(readPos) % lineSize;
            size_t i1 = (i0 + 1) % lineSize;
            double frac = readPos - std::floor(readPos);
            double delayed = line[i0] * (1.0 - frac) + line[i1] * frac;
            double filtered = (1.0 - b) * delayed + b * prev;
            prev = delayed;
            // The burst is injected only during the first period; after that the line just
            // recirculates.
            double x = (n < period ? burst[n] : 0.0) + loopGain * filtered;
            line[write] = x;
            write = (write + 1) % lineSize;
            // During the release the envelope falls linearly from 1 to 0 at the last sample.
            double env = n < gate ? 1.0 : 1.0 - double(n - gate) / double(releaseLen);
            float y = float(x * env * note.velocity);
            out[n] = p.bodyHz > 0 ? body.Process(y) : y;
        }
        FadeEdges(out, 0.0005, 0.004);
        return out;
    };
}

// Two-operator FM: a sine modulator with self-feedback drives the carrier's phase, and a second
// detuned carrier is optional.
Instrument Fm(FmParams p)
{
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(note.seconds + p.amp.release);
        Mono out(total, 0.0f);
        // The carriers start at random phases, so repeated notes differ; the modulator always
        // starts at 0.
        double phaseC = rng.Unit(), phaseC2 = rng.Unit(), phaseM = 0.0;
        double fb = 0.0;
        double detune = std::pow(2.0, p.detuneCents / 1200.0);
        // Brighter at higher velocity, as a struck bar is.
        double index = p.index * (0.6 + 0.4 * note.velocity);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            // The index decays from its full value toward the fraction indexSustain of it.
            double idx = index * (p.indexSustain + (1.0 - p.indexSustain) * Decay(t, p.indexDecay));
            // The modulator's previous output is fed back into its own phase, which adds harmonics
            // as p.feedback rises.
            double mod = std::sin(kTwoPi * phaseM + p.feedback * fb);
            fb = mod;
            double v = std::sin(kTwoPi * phaseC + idx * mod);
            // The two carriers are averaged so that detuning does not double the level.
            if (p.detuneCents != 0.0)
                v = 0.5 * (v + std::sin(kTwoPi * phaseC2 + idx * mod));
            double ring = p.ringDecay > 0 ? Decay(t, p.ringDecay) : 1.0;
            out[n] = float(v * p.amp.At(t, note.seconds) * ring * note.velocity);
            phaseC += note.freq / kSampleRate;
            phaseC2 += note.freq * detune / kSampleRate;
            phaseM += note.freq * p.ratio / kSampleRate;
            // Wrapping each phase into [0, 1) keeps it precise through long notes.
            phaseC -= std::floor(phaseC);
            phaseC2 -= std::floor(phaseC2);
            phaseM -= std::floor(phaseM);
        }
        FadeEdges(out, 0.0005, 0.003);
        return out;
    };
}

// Subtractive synthesis: unison saw and square stacks plus a sub-octave square, through a
// state-variable low-pass swept by an envelope.
Instrument Subtractive(SubParams p)
{
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(note.seconds + p.amp.release);
        Mono out(total, 0.0f);
        int voices = std::max(1, p.unison);
        std::vector<Oscillator> saws, squares;
        std::vector<double> detunes;
        for (int v = 0; v < voices; ++v)
        {
            saws.emplace_back(Wave::Saw, rng.Unit());
            squares.emplace_back(Wave::Square, rng.Unit());
            // The detune spread runs evenly from -1 to 1; with three voices the offsets are -1, 0
            // and +1 times detuneCents.
            double spread = voices == 1 ? 0.0 : (2.0 * v / (voices - 1) - 1.0);
            detunes.push_back(std::pow(2.0, spread * p.detuneCents / 1200.0));
        }
        Oscillator subOsc(Wave::Square);
        Oscillator vibrato(Wave::Sine);
        Svf filter;
        // This is relative to middle C: with keyTrack 1 the cutoff doubles with each octave the
        // note rises.
        double keyScale = std::pow(note.freq / 261.63, p.keyTrack);
        // Scaling by 1/√voices treats the detuned voices as adding in power, not amplitude.
        double norm = 1.0 / std::sqrt(double(voices));
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            double vib = 0.0;
            if (p.vibratoCents > 0)
            {
                // The vibrato depth ramps in over 0.3 s, starting vibratoDelay seconds into the
                // note.
                double depth = std::clamp((t - p.vibratoDelay) / 0.3, 0.0, 1.0) * p.vibratoCents;
                vib = depth * vibrato.Next(p.vibratoHz);
            }
            double f = note.freq * std::pow(2.0, vib / 1200.0);
            double x = 0.0;
            for (int v = 0; v < voices; ++v)
            {
                if (p.saw != 0.0)
                    x += p.saw * saws[size_t(v)].Next(f * detunes[size_t(v)]);
                if (p.square != 0.0)
                    x += p.square * squares[size_t(v)].Next(f * detunes[size_t(v)], p.pulseWidth);
            }
            x *= norm;
            if (p.sub != 0.0)
                x += p.sub * subOsc.Next(f * 0.5);
            if ((n & 15) == 0)
            {
                double cutoff = p.cutoff * keyScale *
                                std::pow(2.0, p.envAmount * p.filterEnv.At(t, note.seconds) * note.velocity);
                filter.Set(cutoff, p.resonance);
            }
            double y = filter.Process(float(x)).low;
            if (p.drive > 0)
                y = std::tanh(y * (1.0 + p.drive)) / std::tanh(1.0 + p.drive);
            out[n] = float(y * p.amp.At(t, note.seconds) * note.velocity);
        }
        FadeEdges(out, 0.0005, 0.003);
        return out;
    };
}

// A wind instrument: a sine with an optional octave, band-passed breath noise at twice the pitch,
// and a short chiff at four times the pitch.
Instrument Wind(WindParams p)
{
    return [p](const NoteEvent& note, Rng& rng)
    {
        size_t total = Samples(note.seconds + p.amp.release);
        Mono out(total, 0.0f);
        Oscillator tone(Wave::Sine), octave(Wave::Sine), vibrato(Wave::Sine, rng.Unit());
        Biquad breathFilter(Biquad::Type::BandPass, note.freq * 2.0, 1.5);
        Biquad chiffFilter(Biquad::Type::BandPass, note.freq * 4.0, 2.0);
        for (size_t n = 0; n < total; ++n)
        {
            double t = double(n) / kSampleRate;
            double depth = std::clamp((t - p.vibratoDelay) / 0.25, 0.0, 1.0) * p.vibratoCents;
            double f = note.freq * std::pow(2.0, depth * vibrato.Next(p.vibratoHz) / 1200.0);
            double env = p.amp.At(t, note.seconds);
            double noise = rng.Bipolar();
            double v = tone.Next(f) + p.octaveMix * octave.Next(2.0 * f);
            v += p.breath * 4.0 * breathFilter.Process(float(noise));
            // The chiff dies away with a 15 ms time constant, so only the attack carries it.
            v += 1.5 * chiffFilter.Process(float(noise)) * Decay(t, 0.015);
            out[n] = float(v * env * note.velocity);
        }
        FadeEdges(out, 0.0005, 0.003);
        return out;
    };
}

namespace
{
// One period of a Rosenberg glottal pulse, phase in [0, 1).
double GlottalPulse(double phase)
{
    // The pulse opens over the first 40% of the period with a half-cosine from 0 to 1, and closes
    // over the next 16% with a quarter-cosine; for example, phase 0.2 gives 0.5 and phase 0.48
    // gives about 0.707.
    constexpr double kOpen = 0.4, kClose = 0.16;
    if (phase < kOpen)
        return 0.5 * (1.0 - std::cos(kPi * phase / kOpen));
    if (phase < kOpen + kClose)
        return std::cos(0.5 * kPi * (phase - kOpen) / kClose);
    return 0.0;
}
} // namespace

Mono SingVoice(const VoiceParams& p, double seconds, Rng& rng)
{
    size_t total = Samples(seconds);
    Mono out(total, 0.0f);
    Biquad formants[3];
    const double gains[3] = {1.0, 0.9, 0.6}; // the upper formants carry the vowel
    double phase = 0.0, subPhase = 0.0, jitter = 0.0, prevPulse = 0.0;
    OnePole roughness, tilt;
    roughness.SetLowPass(60.0);
    tilt.SetLowPass(1500.0);
    for (size_t n = 0; n < total; ++n)
    {
        double t = double(n) / kSampleRate;
        // The vowel blend and the formant coefficients are updated every 32 samples.
        if ((n & 31) == 0)
        {
            double blend = std::clamp(p.vowelBlend.At(t), 0.0, 1.0);
            double f[3] = {p.first.f1 + (p.second.f1 - p.first.f1) * blend,
                           p.first.f2 + (p.second.f2 - p.first.f2) * blend,
                           p.first.f3 + (p.second.f3 - p.first.f3) * blend};
            for (int k = 0; k < 3; ++k)
            {
                double freq = f[k] * p.formantScale;
                // The bandwidth is 80 Hz plus 12% of the centre frequency; 700 Hz gives a
                // bandwidth of 164 Hz, a Q of about 4.27.
                formants[k].Set(Biquad::Type::BandPass, freq, freq / (80.0 + 0.12 * freq));
            }
        }
        // A leaky average of noise makes a slow random drift, which wobbles the pitch by p.jitter.
        jitter = 0.995 * jitter + 0.005 * rng.Bipolar();
        double f0 = p.pitch.At(t) * (1.0 + p.jitter * jitter * 8.0);
        phase += f0 / kSampleRate;
        // The half-rate phase drives the subharmonic used by the gruff modulation.
        subPhase += 0.5 * f0 / kSampleRate;
        phase -= std::floor(phase);
        subPhase -= std::floor(subPhase);
        double pulse = GlottalPulse(phase);
        // Radiation from the lips: the pulse's derivative is what reaches the ear.
        double source = (pulse - prevPulse) * 20.0;
        prevPulse = pulse;
        if (p.gruff > 0)
        {
            double rough = roughness.LowPass(float(rng.Bipolar())) * 6.0;
            source *= 1.0 + p.gruff * (0.6 * std::sin(kTwoPi * subPhase) + rough);
        }
        source += p.breath * rng.Bipolar();
        // A low-passed copy of the source adds body beneath the three formant peaks.
        double y = 0.15 * tilt.LowPass(float(source));
        for (int k = 0; k < 3; ++k)
            y += gains[k] * formants[k].Process(float(source));
        out[n] = float(y * p.level.At(t));
    }
    FadeEdges(out, 0.002, 0.01);
    return out;
}
} // namespace soundgen
