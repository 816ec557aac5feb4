// The hero's sounds: steps, ladder, jump, hurt, death and eating.
#include "Effects.h"

#include "SfxKit.h"
#include "Space.h"
#include "Voices.h"

#include <cmath>

namespace soundgen
{
Mono Footstep(Rng& rng)
{
    // Under 150 ms: steps come four times a second when walking and must not smear together.
    Mono out = Silence(0.13);
    Thump(out, 0.0, 140.0, 75.0, 0.012, 0.022, 0.9f);
    Strike(out, 0.002, {{210, 0.018, 0.6}, {470, 0.012, 0.35}, {820, 0.008, 0.2}}, 0.7f, rng, 0.25);
    // The scuff of a foot sliding a little as the weight comes on.
    SweptNoise(out, 0.012, 0.06, Curve{{0.0, 1200}, {0.06, 2000}}, 2.0,
               Curve{{0.0, 0.0}, {0.008, 0.2}, {0.06, 0.0}}, rng);
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Mono LadderGrab(Rng& rng)
{
    // One hand, then the other, on a wooden rung: hollow knocks with a soft palm slap.
    Mono out = Silence(0.3);
    const double times[2] = {0.0, 0.12};
    const double pitch[2] = {1.0, 0.91};
    for (int k = 0; k < 2; ++k)
    {
        double p = pitch[k];
        Strike(out, times[k],
               {{380 * p, 0.03, 0.8}, {905 * p, 0.018, 0.5}, {1630 * p, 0.01, 0.3}, {2450 * p, 0.006, 0.15}},
               k == 0 ? 0.9f : 0.75f, rng, 0.5, 0.003);
        SweptNoise(out, times[k], 0.04, Curve{{0.0, 1200}}, 0.8, Curve{{0.0, 0.5}, {0.04, 0.0}}, rng);
    }
    // The ladder takes the weight with a faint creak.
    SweptNoise(out, 0.15, 0.12, Curve{{0.0, 700}, {0.12, 560}}, 12.0,
               Curve{{0.0, 0.0}, {0.03, 0.06}, {0.12, 0.0}}, rng);
    FadeEdges(out, 0.0, 0.04);
    return out;
}

Mono JumpEffort(Rng& rng)
{
    Mono out = Silence(0.32);
    // "Hup": breath, a short vowel that rises with the effort, shut off by the lips.
    SweptNoise(out, 0.0, 0.05, Curve{{0.0, 1400}}, 0.7, Curve{{0.0, 0.0}, {0.015, 0.18}, {0.05, 0.05}}, rng);
    VoiceParams voice;
    voice.pitch = Curve{{0.0, 175}, {0.06, 215}, {0.11, 205}};
    voice.level = Curve{{0.0, 0.0}, {0.015, 1.0}, {0.08, 0.9}, {0.11, 0.0}};
    voice.first = kVowelU;
    voice.second = kVowelA;
    voice.vowelBlend = Curve{{0.0, 0.2}, {0.08, 0.5}};
    voice.breath = 0.12;
    Mono hup = SingVoice(voice, 0.12, rng);
    MixInto(out, hup, Samples(0.035), 1.0f);
    // The whoosh of the body leaving the ground.
    SweptNoise(out, 0.03, 0.28, Curve{{0.0, 400}, {0.2, 2000}, {0.28, 2400}}, 2.5,
               Curve{{0.0, 0.0}, {0.1, 0.12}, {0.28, 0.0}}, rng);
    FadeEdges(out, 0.002, 0.04);
    return out;
}

Mono Ouch(Rng& rng)
{
    // "Ow!": a yelp that jumps up and falls, vowel from "a" to "u".
    VoiceParams voice;
    voice.pitch = Curve{{0.0, 250}, {0.05, 340}, {0.14, 320}, {0.38, 185}};
    voice.level = Curve{{0.0, 0.0}, {0.02, 1.0}, {0.22, 0.8}, {0.38, 0.0}};
    voice.first = kVowelA;
    voice.second = kVowelU;
    voice.vowelBlend = Curve{{0.0, 0.0}, {0.12, 0.1}, {0.3, 1.0}};
    voice.gruff = 0.15;
    voice.breath = 0.08;
    voice.jitter = 0.02;
    Mono out = SingVoice(voice, 0.4, rng);
    // The knock that hurt him.
    Mono hit = Silence(0.4);
    Thump(hit, 0.0, 180.0, 90.0, 0.01, 0.03, 0.35f);
    MixInto(out, hit, 0, 1.0f);
    return out;
}

Mono HeroDeath(Rng& rng)
{
    // Comic and sad: a slide-whistle fall, then a drooping four-note lament on a muted horn.
    Mono out = Silence(2.6);
    Glide(out, 0.0, 0.45, Curve{{0.0, 1300}, {0.45, 380}},
          Curve{{0.0, 0.0}, {0.03, 0.3}, {0.38, 0.25}, {0.45, 0.0}});
    struct HornNote
    {
        double at, seconds, midi;
    };
    const HornNote notes[4] = {{0.5, 0.32, 55}, {0.86, 0.32, 54}, {1.22, 0.32, 53}, {1.58, 0.95, 52}};
    for (int k = 0; k < 4; ++k)
    {
        const HornNote& n = notes[k];
        bool last = k == 3;
        size_t start = Samples(n.at);
        size_t len = Samples(n.seconds + 0.05);
        Oscillator saw(Wave::Saw, rng.Unit()), square(Wave::Square, rng.Unit()), vib(Wave::Sine);
        Svf mute;
        for (size_t i = 0; i < len && start + i < out.size(); ++i)
        {
            double t = double(i) / kSampleRate;
            double f = MidiToHz(n.midi);
            f *= 1.0 - 0.03 * Decay(t, 0.03); // the lip scoops up into the note
            if (last)
            {
                double depth = std::min(1.0, t / 0.4) * 0.025;
                f *= 1.0 + depth * vib.Next(5.5);
                f *= 1.0 - 0.06 * std::max(0.0, (t - 0.6) / 0.35); // and sags at the end
            }
            // The plunger opens and closes on each note: "wah".
            double open = std::sin(kPi * std::min(1.0, t / n.seconds));
            if ((i & 15) == 0)
                mute.Set(350.0 + 1400.0 * open, 2.5);
            double x = 0.6 * saw.Next(f) + 0.4 * square.Next(f);
            double env =
                std::min(1.0, t / 0.02) * (t < n.seconds ? 1.0 : std::max(0.0, 1.0 - (t - n.seconds) / 0.05));
            out[start + i] += float(mute.Process(float(x)).low * env * 0.7);
        }
    }
    out = WithReverb(out, ReverbParams{0.5, 0.5, 0.01, 1.0}, 0.25f, 0.3);
    FadeEdges(out, 0.002, 0.2);
    return out;
}

Mono EatFruit(Rng& rng)
{
    Mono out = Silence(0.75);
    // Two crisp bites: a crack and a spray of juicy crackle each.
    for (int k = 0; k < 2; ++k)
    {
        double at = k * 0.15;
        SweptNoise(out, at, 0.07, Curve{{0.0, 3500}, {0.07, 2200}}, 1.0, Curve{{0.0, 0.9}, {0.07, 0.0}}, rng);
        Scatter(out, rng, 14, at, at + 0.08, 1800.0, 6000.0, 0.004, 0.35f);
        Thump(out, at, 220.0, 130.0, 0.01, 0.025, 0.4f);
    }
    // A contented "mm!" rising at the end, and a little gulp.
    VoiceParams hum;
    hum.pitch = Curve{{0.0, 170}, {0.18, 235}, {0.3, 250}};
    hum.level = Curve{{0.0, 0.0}, {0.04, 0.8}, {0.25, 0.8}, {0.32, 0.0}};
    hum.first = Vowel{250, 1200, 2300}; // closed lips
    hum.second = Vowel{280, 900, 2200};
    hum.vowelBlend = Curve{{0.0, 0.0}, {0.3, 1.0}};
    hum.breath = 0.02;
    Mono mm = SingVoice(hum, 0.33, rng);
    MixInto(out, mm, Samples(0.36), 0.6f);
    Glide(out, 0.32, 0.05, Curve{{0.0, 320}, {0.05, 700}}, Curve{{0.0, 0.0}, {0.01, 0.3}, {0.05, 0.0}});
    FadeEdges(out, 0.0, 0.05);
    return out;
}
} // namespace soundgen
