// Noise and membrane drums. They share the pitched instruments' signature so the sequencer treats a
// drum hit like any note; tuned drums take the note's pitch, the others ignore it.
#pragma once

#include "Voices.h"

namespace soundgen
{
struct KickParams
{
    double startHz = 150.0;
    double endHz = 48.0;
    double sweep = 0.04; // pitch fall time constant
    double decay = 0.35;
    double click = 0.3;
    double drive = 0.5;
};
Instrument Kick(KickParams params);

struct SnareParams
{
    double toneHz = 190.0;
    double toneDecay = 0.06;
    double noiseDecay = 0.14;
    double noiseHz = 4500.0; // brightness of the wires
    double noiseMix = 0.7;
};
Instrument Snare(SnareParams params);

// Six detuned square waves through a high-pass: the metallic ring of hats and cymbals.
Instrument Metal(double decay, double highPassHz, double baseHz = 330.0);
Instrument Shaker(double length);
Instrument Clap();
// A membrane: pitched sine with a quick upward strike bend and a slap of noise (congas, toms, taikos).
Instrument Membrane(double decay, double bend, double slap);
// A hollow wooden tone (log drum, wood block, claves): inharmonic FM with a fast decay.
Instrument Wood(double decay, double ratio);
} // namespace soundgen
