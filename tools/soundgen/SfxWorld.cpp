// Magic, water and the menu: the fruit's chime, the geyser and the menu's sweep.
#include "Effects.h"

#include "SfxKit.h"
#include "Space.h"
#include "Voices.h"

#include <cmath>

namespace soundgen
{
Mono FruitAppears(Rng& rng)
{
    // A magical chime: a bell arpeggio climbing a major chord, with twinkles above it.
    Mono out = Silence(1.0);
    Instrument bell = Fm(FmParams{3.5, 2.2, 0.15, 0.1, 0.0, Adsr{0.001, 0.6, 0.0, 0.3}, 4.0});
    const int notes[5] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k)
    {
        Mono note = bell(NoteEvent{MidiToHz(notes[k]), 0.5, k == 4 ? 0.9f : 0.7f}, rng);
        MixInto(out, note, Samples(k * 0.055), 0.3f);
    }
    for (int k = 0; k < 10; ++k)
    {
        double at = rng.Range(0.05, 0.6);
        double f = rng.Range(4000.0, 7500.0);
        Strike(out, at, {{f, 0.03, 1.0}}, 0.08f, rng, 0.0);
    }
    out = WithReverb(out, ReverbParams{0.75, 0.3, 0.02, 1.0}, 0.45f, 0.4);
    FadeEdges(out, 0.0, 0.25);
    return out;
}

Mono GeyserBurst(Rng& rng)
{
    // Pressure lets go with a boom, water roars up in a spray, bubbles gurgle, then it falls back.
    Mono out = Silence(1.9);
    Thump(out, 0.0, 90.0, 45.0, 0.04, 0.15, 0.8f);
    SweptNoise(out, 0.0, 0.3, Curve{{0.0, 300}, {0.3, 800}}, 0.8, Curve{{0.0, 0.0}, {0.02, 0.8}, {0.3, 0.3}},
               rng);
    // The jet: bright hiss that opens up and slowly closes.
    SweptNoise(out, 0.02, 1.8, Curve{{0.0, 1500}, {0.2, 4000}, {1.8, 2500}}, 0.6,
               Curve{{0.0, 0.0}, {0.08, 0.7}, {0.9, 0.55}, {1.8, 0.0}}, rng);
    SweptNoise(out, 0.02, 1.6, Curve{{0.0, 700}, {1.6, 500}}, 0.9, Curve{{0.0, 0.0}, {0.1, 0.4}, {1.6, 0.0}},
               rng);
    // Bubbles: little rising chirps.
    for (int k = 0; k < 40; ++k)
    {
        double at = rng.Range(0.05, 1.4);
        double f = rng.Range(350.0, 1300.0);
        double len = rng.Range(0.015, 0.04);
        Glide(out, at, len, Curve{{0.0, f}, {len, f * 1.6}},
              Curve{{0.0, 0.0}, {0.003, rng.Range(0.08, 0.2)}, {len, 0.0}});
    }
    // Water falling back in splashes.
    Scatter(out, rng, 30, 0.9, 1.8, 1500.0, 6000.0, 0.008, 0.2f);
    FadeEdges(out, 0.0, 0.2);
    return out;
}

Mono MenuSweep(Rng& rng)
{
    // A swoosh that rises and settles, with a soft tone gliding up under it.
    Mono out = Silence(0.5);
    SweptNoise(out, 0.0, 0.45, Curve{{0.0, 300}, {0.3, 2800}, {0.45, 3500}}, 2.0,
               Curve{{0.0, 0.0}, {0.25, 0.6}, {0.45, 0.0}}, rng);
    Glide(out, 0.05, 0.4, Curve{{0.0, MidiToHz(60)}, {0.28, MidiToHz(72)}, {0.4, MidiToHz(72)}},
          Curve{{0.0, 0.0}, {0.25, 0.15}, {0.4, 0.0}}, Wave::Triangle);
    out = WithReverb(out, ReverbParams{0.5, 0.5, 0.01, 1.0}, 0.2f, 0.15);
    FadeEdges(out, 0.002, 0.08);
    return out;
}
} // namespace soundgen
