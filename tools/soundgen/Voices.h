// Pitched instruments: each renders one note into a fresh buffer (gate plus release tail) that the
// sequencer then places in a track.
#pragma once

#include "Dsp.h"
#include "Oscillators.h"

#include <functional>

namespace soundgen
{
struct NoteEvent
{
    double freq = 440.0;
    double seconds = 0.5; // how long the key is held
    float velocity = 1.0f;
};

using Instrument = std::function<Mono(const NoteEvent&, Rng&)>;

// Karplus-Strong string: a noise burst circulating in a tuned, damped delay line.
struct PluckParams
{
    double decaySeconds = 1.5; // time to fall by 60 dB
    double brightness = 0.5;   // 0 dull .. 1 bright (pluck position and loop filter)
    double release = 0.08;
    double bodyHz = 0.0; // optional body resonance
};
Instrument Pluck(PluckParams params);

// Two-operator FM: a modulator at a ratio of the carrier, its index falling with its own envelope.
struct FmParams
{
    double ratio = 1.0;        // modulator / carrier
    double index = 2.0;        // peak modulation index
    double indexDecay = 0.3;   // seconds
    double indexSustain = 0.2; // fraction of the peak kept
    double feedback = 0.0;
    Adsr amp{0.002, 0.4, 0.3, 0.2};
    double detuneCents = 0.0; // a second, detuned carrier for width
    double ringDecay = 0.0;   // > 0: an exponential fall on top of the envelope, for struck sounds
};
Instrument Fm(FmParams params);

// Subtractive: detuned saw and square through a resonant low-pass with its own envelope.
struct SubParams
{
    double saw = 1.0;
    double square = 0.0;
    double pulseWidth = 0.5;
    double sub = 0.0; // square one octave down
    int unison = 1;
    double detuneCents = 8.0;
    double cutoff = 1200.0; // base cutoff, Hz
    double envAmount = 2.0; // octaves added by the filter envelope
    double keyTrack = 0.5;  // how much cutoff follows pitch
    double resonance = 1.0; // Q
    Adsr filterEnv{0.005, 0.2, 0.0, 0.2};
    Adsr amp{0.005, 0.2, 0.7, 0.15};
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.2;
    double drive = 0.0; // soft saturation after the filter
};
Instrument Subtractive(SubParams params);

// Breathy wind voice (flute, ocarina): sine and a little triangle with chiff and breath noise.
struct WindParams
{
    double breath = 0.08;
    double vibratoHz = 5.0;
    double vibratoCents = 18.0;
    double vibratoDelay = 0.25;
    Adsr amp{0.04, 0.1, 0.85, 0.12};
    double octaveMix = 0.1; // a touch of the second harmonic
};
Instrument Wind(WindParams params);

// Vowel formants for the voice of the hero and the creatures.
struct Vowel
{
    double f1, f2, f3;
};
inline constexpr Vowel kVowelA{750, 1150, 2500};
inline constexpr Vowel kVowelO{480, 820, 2550};
inline constexpr Vowel kVowelU{330, 700, 2400};
inline constexpr Vowel kVowelE{420, 1900, 2550};
inline constexpr Vowel kVowelI{300, 2250, 2950};

// A sung or shouted voice: a glottal pulse with jitter through three formant filters. Pitch,
// vowel blend and level follow curves over time; gruffness adds subharmonic roughness.
struct VoiceParams
{
    Curve pitch{{0.0, 160.0}};
    Curve level{{0.0, 1.0}};
    Curve vowelBlend{{0.0, 0.0}}; // 0 = first vowel, 1 = second
    Vowel first = kVowelA;
    Vowel second = kVowelA;
    double formantScale = 1.0; // > 1 for small creatures, < 1 for big ones
    double breath = 0.05;
    double gruff = 0.0;
    double jitter = 0.01;
};
Mono SingVoice(const VoiceParams& params, double seconds, Rng& rng);
} // namespace soundgen
