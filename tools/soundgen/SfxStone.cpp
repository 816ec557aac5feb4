// Stone and machinery: the wheel landing and rolling, rocks breaking and falling, the switch and
// the elevator's winch.
#include "Effects.h"

#include "SfxKit.h"
#include "Space.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
Mono WheelLands(Rng& rng)
{
    // A heavy stone thud: the ground's boom, the stone's own dull ring and a little gravel.
    Mono out = Silence(0.9);
    Thump(out, 0.0, 110.0, 42.0, 0.03, 0.16, 1.0f);
    Strike(out, 0.0, {{150, 0.09, 0.5}, {262, 0.06, 0.35}, {415, 0.04, 0.25}, {640, 0.025, 0.15}}, 0.8f, rng,
           0.0);
    SweptNoise(out, 0.0, 0.12, Curve{{0.0, 900}, {0.12, 250}}, 0.7, Curve{{0.0, 0.9}, {0.12, 0.0}}, rng);
    Scatter(out, rng, 22, 0.02, 0.45, 900.0, 4500.0, 0.006, 0.18f);
    Saturate(out, 0.8);
    out = WithReverb(out, ReverbParams{0.35, 0.6, 0.005, 1.0}, 0.18f, 0.1);
    FadeEdges(out, 0.0, 0.15);
    return out;
}

Mono WheelRolls(Rng& rng)
{
    // Stone on stone, short and even so that back-to-back plays run together: a grinding rumble
    // that rings the wheel's own low modes, knocked by its flat spots turning over, with grit.
    constexpr double kSeconds = 0.5;
    Mono out = Silence(kSeconds);
    Mono rumble = Silence(kSeconds);
    Biquad low(Biquad::Type::LowPass, 500.0, 0.7);
    for (float& s : rumble)
        s = low.Process(float(rng.Bipolar()));
    // The wheel's modes, rung by the rumble: what makes it stone and not hiss.
    const Mode modes[4] = {{96, 0, 0.6}, {171, 0, 0.8}, {287, 0, 0.6}, {455, 0, 0.35}};
    for (const Mode& m : modes)
    {
        Biquad ring(Biquad::Type::BandPass, m.freq, 14.0);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += float(m.amp * 2.5 * ring.Process(rumble[i]));
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.35f * rumble[i];
    // The grinding presses hardest as each flat spot on the rim comes round, eight times a second.
    constexpr double kTurn = 0.125;
    for (size_t i = 0; i < out.size(); ++i)
    {
        double t = double(i) / kSampleRate;
        double spot = std::fmod(t + 0.03, kTurn) / kTurn;
        out[i] *= float(0.55 + 0.45 * Decay(spot, 0.25));
    }
    for (double at = kTurn - 0.03; at < kSeconds - 0.05; at += kTurn + rng.Range(-0.006, 0.006))
    {
        Thump(out, at, 130.0, 70.0, 0.01, 0.035, 0.9f);
        Strike(out, at, {{230, 0.02, 0.5}, {520, 0.012, 0.3}}, 0.45f, rng, 0.2);
    }
    Scatter(out, rng, 30, 0.0, kSeconds, 1200.0, 5000.0, 0.003, 0.1f);
    FadeEdges(out, 0.012, 0.02);
    return out;
}

Mono RockBreaks(Rng& rng)
{
    // The crack, the stone falling apart, and the pieces bouncing and settling.
    Mono out = Silence(1.1);
    SweptNoise(out, 0.0, 0.03, Curve{{0.0, 5000}, {0.03, 2500}}, 0.6, Curve{{0.0, 1.2}, {0.03, 0.0}}, rng);
    Strike(out, 0.0, {{1250, 0.02, 0.6}, {2380, 0.012, 0.45}, {3900, 0.008, 0.3}}, 0.9f, rng, 0.8, 0.003);
    Thump(out, 0.005, 130.0, 55.0, 0.02, 0.09, 0.9f);
    Strike(out, 0.005, {{190, 0.06, 0.6}, {330, 0.04, 0.4}}, 0.6f, rng, 0.0);
    Scatter(out, rng, 60, 0.02, 0.85, 700.0, 5500.0, 0.012, 0.45f);
    Scatter(out, rng, 12, 0.05, 0.5, 180.0, 500.0, 0.03, 0.4f);
    SweptNoise(out, 0.02, 0.4, Curve{{0.0, 700}, {0.4, 300}}, 0.6, Curve{{0.0, 0.35}, {0.4, 0.0}}, rng);
    Saturate(out, 0.5);
    out = WithReverb(out, ReverbParams{0.45, 0.5, 0.008, 1.0}, 0.2f, 0.2);
    FadeEdges(out, 0.0, 0.15);
    return out;
}

Mono RockWhistles(Rng& rng)
{
    // A rock whistling down: a falling, slightly tumbling whistle that grows as it nears.
    constexpr double kSeconds = 2.2;
    Mono out = Silence(kSeconds);
    Oscillator whistle(Wave::Sine), tumble(Wave::Sine);
    Svf air;
    for (size_t i = 0; i < out.size(); ++i)
    {
        double t = double(i) / kSampleRate;
        double u = t / kSeconds;
        double f = 1700.0 * std::pow(520.0 / 1700.0, u);
        double wobble = 1.0 + 0.012 * tumble.Next(7.0);
        double level = 0.25 + 0.75 * u * u;
        if ((i & 15) == 0)
            air.Set(f * wobble, 9.0);
        double tone = whistle.Next(f * wobble);
        double rush = air.Process(float(rng.Bipolar())).band;
        out[i] = float((0.7 * tone + 1.2 * rush) * level);
    }
    FadeEdges(out, 0.08, 0.06);
    return out;
}

Mono SwitchClick(Rng& rng)
{
    // A stone switch: a hard press and the latch snapping home right after. Short and punchy.
    Mono out = Silence(0.09);
    Strike(out, 0.0, {{260, 0.015, 0.8}, {1850, 0.012, 0.6}, {2950, 0.008, 0.45}, {4300, 0.005, 0.3}}, 1.0f,
           rng, 1.0, 0.0015);
    Thump(out, 0.0, 220.0, 150.0, 0.01, 0.018, 0.6f);
    Strike(out, 0.028, {{2100, 0.008, 0.6}, {3500, 0.005, 0.4}}, 0.6f, rng, 0.5, 0.001);
    Thump(out, 0.028, 260.0, 180.0, 0.01, 0.012, 0.3f);
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Mono RustyWinch(Rng& rng)
{
    // A creaking winch that loops: stick-slip groans from the axle and the pawl clicking over the
    // ratchet. Everything is placed around a circle so the end runs into the start.
    constexpr double kSeconds = 1.6;
    size_t n = Samples(kSeconds);
    Mono excitation(n, 0.0f), clicks(n, 0.0f);
    // The axle sticks and slips in bursts, twice a turn, each burst a rising then falling groan.
    for (int burst = 0; burst < 2; ++burst)
    {
        double start = burst * kSeconds / 2.0 + 0.05;
        double length = 0.5;
        double t = 0.0;
        while (t < length)
        {
            double u = t / length;
            double rate = 38.0 + 50.0 * std::sin(kPi * u) * (burst == 0 ? 1.0 : 0.8);
            float level = float((0.6 + 0.4 * std::sin(kPi * u)) * rng.Range(0.7, 1.0));
            size_t at = Samples(start + t);
            for (size_t k = 0; k < 24; ++k)
                excitation[(at + k) % n] += level * float(Decay(double(k), 5.0) * rng.Bipolar());
            t += (1.0 / rate) * rng.Range(0.9, 1.1);
        }
    }
    // The pawl: eight clicks a turn.
    for (int k = 0; k < 8; ++k)
    {
        Mono click(Samples(0.03), 0.0f);
        Strike(click, 0.0, {{2600, 0.004, 0.7}, {4100, 0.003, 0.5}, {1300, 0.006, 0.4}}, 0.12f, rng, 0.2,
               0.001);
        MixWrapped(clicks, click, Samples(k * kSeconds / 8.0 + 0.02));
    }
    // The groans ring the beam and the drum; run twice round so the filters are settled at the seam.
    const Mode body[4] = {{310, 0, 1.0}, {745, 0, 0.7}, {1420, 0, 0.45}, {2580, 0, 0.25}};
    Mono out(n, 0.0f);
    for (const Mode& m : body)
    {
        Biquad ring(Biquad::Type::BandPass, m.freq, 22.0);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i)
            {
                float y = ring.Process(excitation[i]);
                if (pass == 1)
                    out[i] += float(m.amp * 10.0 * y);
            }
    }
    // Under it all the gears grind on without a break, so back-to-back plays never fall silent.
    Biquad gearTone(Biquad::Type::BandPass, 180.0, 2.0);
    Mono grit(n);
    for (float& s : grit)
        s = float(rng.Bipolar());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i)
        {
            float y = gearTone.Process(grit[i]);
            if (pass == 1)
            {
                // Teeth meshing: 30 a second, a whole number of them per turn so the seam matches.
                double t = double(i) / kSampleRate;
                double teeth = 0.6 + 0.4 * std::sin(kTwoPi * 48.0 * t / kSeconds);
                out[i] += float(0.35 * y * teeth);
            }
        }
    for (size_t i = 0; i < n; ++i)
        out[i] += clicks[i];
    Saturate(out, 0.4);
    return out;
}
} // namespace soundgen
