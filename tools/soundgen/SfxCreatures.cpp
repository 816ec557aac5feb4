// Creatures and hazards: dinosaurs squashed and charging, the fly swarm, the spitting plant and
// the acid drips.
#include "Effects.h"

#include "SfxKit.h"
#include "Space.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
// The wet part of a squash: low-passed noise with a few bubbly resonances popping.
void Squelch(Mono& out, double at, double seconds, double pitch, float gain, Rng& rng)
{
    SweptNoise(out, at, seconds, Curve{{0.0, 900 * pitch}, {seconds, 350 * pitch}}, 1.5,
               Curve{{0.0, 0.0}, {0.01, gain}, {seconds, 0.0}}, rng);
    for (int k = 0; k < 6; ++k)
    {
        double t = at + rng.Range(0.0, seconds * 0.8);
        double f = pitch * rng.Range(250.0, 600.0);
        Glide(out, t, 0.03, Curve{{0.0, f}, {0.03, f * 1.8}},
              Curve{{0.0, 0.0}, {0.005, gain * 0.4}, {0.03, 0.0}});
    }
}
} // namespace

Mono SmallDinoSquashed(Rng& rng)
{
    Mono out = Silence(0.6);
    Thump(out, 0.0, 160.0, 80.0, 0.015, 0.05, 0.7f);
    Squelch(out, 0.0, 0.14, 1.3, 0.6f, rng);
    // A high squeak falling away: small, comic, done for.
    VoiceParams squeak;
    squeak.pitch = Curve{{0.0, 720}, {0.06, 820}, {0.4, 330}};
    squeak.level = Curve{{0.0, 0.0}, {0.02, 1.0}, {0.25, 0.7}, {0.4, 0.0}};
    squeak.first = kVowelI;
    squeak.second = kVowelU;
    squeak.vowelBlend = Curve{{0.0, 0.0}, {0.35, 1.0}};
    squeak.formantScale = 1.6;
    squeak.gruff = 0.1;
    Mono voice = SingVoice(squeak, 0.42, rng);
    MixInto(out, voice, Samples(0.05), 0.55f);
    FadeEdges(out, 0.0, 0.06);
    return out;
}

Mono BigDinoSquashed(Rng& rng)
{
    Mono out = Silence(1.15);
    Thump(out, 0.0, 100.0, 45.0, 0.02, 0.12, 1.0f);
    Squelch(out, 0.0, 0.22, 0.8, 0.7f, rng);
    // A deep groan that runs out of breath.
    VoiceParams groan;
    groan.pitch = Curve{{0.0, 150}, {0.1, 165}, {0.85, 72}};
    groan.level = Curve{{0.0, 0.0}, {0.04, 1.0}, {0.55, 0.75}, {0.9, 0.0}};
    groan.first = kVowelA;
    groan.second = kVowelO;
    groan.vowelBlend = Curve{{0.0, 0.0}, {0.8, 1.0}};
    groan.formantScale = 0.72;
    groan.gruff = 0.5;
    groan.breath = 0.1;
    Mono voice = SingVoice(groan, 0.92, rng);
    MixInto(out, voice, Samples(0.07), 0.7f);
    Saturate(out, 0.4);
    FadeEdges(out, 0.0, 0.1);
    return out;
}

Mono DinoCharge(Rng& rng)
{
    // A roar over the ground shaking under heavy feet.
    Mono out = Silence(2.3);
    VoiceParams roar;
    roar.pitch = Curve{{0.0, 95}, {0.25, 135}, {0.8, 120}, {1.3, 80}};
    roar.level = Curve{{0.0, 0.0}, {0.12, 1.0}, {0.9, 0.9}, {1.35, 0.0}};
    roar.first = kVowelA;
    roar.second = kVowelO;
    roar.vowelBlend = Curve{{0.0, 0.3}, {0.4, 0.0}, {1.3, 0.8}};
    roar.formantScale = 0.62;
    roar.gruff = 0.9;
    roar.breath = 0.35;
    roar.jitter = 0.03;
    Mono voice = SingVoice(roar, 1.4, rng);
    // Growl: the throat rattling, noise chopped at a low rate.
    Mono growl = Silence(1.4);
    SweptNoise(growl, 0.0, 1.4, Curve{{0.0, 500}, {0.4, 700}, {1.4, 400}}, 1.2,
               Curve{{0.0, 0.0}, {0.15, 0.6}, {1.0, 0.5}, {1.4, 0.0}}, rng);
    for (size_t i = 0; i < growl.size(); ++i)
    {
        double t = double(i) / kSampleRate;
        growl[i] *= float(0.5 + 0.5 * std::sin(kTwoPi * 31.0 * t));
    }
    MixInto(out, voice, Samples(0.1), 0.8f);
    MixInto(out, growl, Samples(0.1), 0.6f);
    // Stomps, each a boom and the thud of the foot.
    for (int k = 0; k < 6; ++k)
    {
        double at = 0.02 + k * 0.37;
        Thump(out, at, 90.0, 38.0, 0.02, 0.12, 0.9f);
        SweptNoise(out, at, 0.06, Curve{{0.0, 400}}, 0.7, Curve{{0.0, 0.5}, {0.06, 0.0}}, rng);
    }
    Saturate(out, 0.6);
    Biquad dark(Biquad::Type::LowPass, 3500.0, 0.7), darker(Biquad::Type::LowPass, 3500.0, 0.7);
    for (float& s : out)
        s = darker.Process(dark.Process(s));
    out = WithReverb(out, ReverbParams{0.55, 0.5, 0.01, 1.0}, 0.15f, 0.1);
    FadeEdges(out, 0.01, 0.25);
    return out;
}

Mono FlySwarm(Rng& rng)
{
    // Flies buzzing in: a handful of wings, each with its own pitch and wandering path, the swarm
    // growing louder as it arrives and circling.
    constexpr double kSeconds = 2.4;
    constexpr int kFlies = 7;
    Mono out = Silence(kSeconds);
    for (int f = 0; f < kFlies; ++f)
    {
        double base = rng.Range(170.0, 260.0);
        double pathRate = rng.Range(0.6, 1.6), pathPhase = rng.Unit();
        double arrive = rng.Range(0.0, 0.6);
        Oscillator wing(Wave::Saw, rng.Unit());
        Biquad body(Biquad::Type::BandPass, rng.Range(900.0, 1600.0), 1.2);
        double beat = rng.Range(0.08, 0.15); // wing-beat roughness
        Biquad bite(Biquad::Type::Peak, 3000.0, 1.5, 6.0);
        for (size_t i = 0; i < out.size(); ++i)
        {
            double t = double(i) / kSampleRate;
            double path = std::sin(kTwoPi * (pathRate * t + pathPhase));
            // Coming closer and going away bends the pitch and the level.
            double freq = base * (1.0 + 0.035 * path);
            double near = std::clamp((t - arrive) / 0.8, 0.0, 1.0);
            double level = near * (0.55 + 0.45 * path);
            double x = wing.Next(freq) * (1.0 - beat + beat * rng.Unit());
            out[i] += float(bite.Process(body.Process(float(x))) * level * 0.5);
        }
    }
    FadeEdges(out, 0.05, 0.35);
    return out;
}

Mono PlantSpit(Rng& rng)
{
    // "Ptoo": lips popping open, a puff, and the wet blob leaving.
    Mono out = Silence(0.22);
    SweptNoise(out, 0.0, 0.025, Curve{{0.0, 3000}}, 1.5, Curve{{0.0, 0.7}, {0.025, 0.0}}, rng);
    Strike(out, 0.012, {{620, 0.025, 1.0}, {1240, 0.012, 0.3}}, 0.8f, rng, 0.2);
    Glide(out, 0.012, 0.07, Curve{{0.0, 700}, {0.07, 260}}, Curve{{0.0, 0.7}, {0.07, 0.0}});
    Thump(out, 0.012, 200.0, 110.0, 0.01, 0.03, 0.4f);
    SweptNoise(out, 0.05, 0.14, Curve{{0.0, 1500}, {0.14, 2600}}, 3.0,
               Curve{{0.0, 0.0}, {0.02, 0.1}, {0.14, 0.0}}, rng);
    FadeEdges(out, 0.0, 0.03);
    return out;
}

Mono AcidDrip(Rng& rng, int which)
{
    // A drop lands: the plink of its bubble rising in pitch, then the acid eating in. Each of the
    // three is its own drop: a deep plop that bubbles, a plink that fizzes, and a quick double
    // tick that sizzles high.
    struct Drop
    {
        double pitch, rise, fizzHz, fizzLevel, crackleLow, crackleHigh, second;
    };
    static constexpr Drop kDrops[3] = {
        {430.0, 1.6, 1800.0, 0.16, 900.0, 2600.0, 0.0},
        {1050.0, 1.9, 4200.0, 0.13, 2500.0, 6500.0, 0.0},
        {1900.0, 1.4, 9500.0, 0.12, 7000.0, 13000.0, 0.075},
    };
    const Drop& d = kDrops[which];
    Mono out = Silence(0.55);
    auto plink = [&](double at, double click, float gain)
    {
        Strike(out, at, {{d.pitch * click, 0.003, 0.3}}, gain, rng, 0.4, 0.001);
        Glide(out, at + 0.002, 0.09, Curve{{0.0, d.pitch}, {0.03, d.pitch * d.rise}, {0.09, d.pitch * d.rise * 1.1}},
              Curve{{0.0, 0.0}, {0.003, 0.9}, {0.03, 0.5}, {0.09, 0.0}});
    };
    plink(0.0, 2.7, 0.5f);
    if (d.second > 0.0)
        plink(d.second, 2.2, 0.4f);
    // The fizz: sparse crackles over a hiss, each in the drop's own register.
    Scatter(out, rng, 26, 0.03, 0.5, d.crackleLow, d.crackleHigh, 0.0015, 0.2f);
    SweptNoise(out, 0.03, 0.45, Curve{{0.0, d.fizzHz}}, 0.9, Curve{{0.0, 0.0}, {0.03, d.fizzLevel}, {0.45, 0.0}},
               rng);
    out = WithReverb(out, ReverbParams{0.3, 0.6, 0.01, 1.0}, 0.12f, 0.15);
    FadeEdges(out, 0.0, 0.12);
    return out;
}

} // namespace soundgen
