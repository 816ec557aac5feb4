// Basic types of the sound generator: sample buffers, the fixed-seed random generator, pitch and
// level conversions. Everything in tools/soundgen builds on this file.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen
{
constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo
{
    Mono left;
    Mono right;

    Stereo() = default;
    explicit Stereo(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    void Resize(size_t frames)
    {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
};

inline size_t Samples(double seconds)
{
    return size_t(std::lround(seconds * kSampleRate));
}
inline double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double DbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double gain)
{
    return gain > 1e-12 ? 20.0 * std::log10(gain) : -240.0;
}

// PCG32: small, fast and identical on every platform, so a seed always gives the same sound.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(0), m_inc((seed << 1u) | 1u)
    {
        Next();
        m_state += 0x853c49e6748fea9bULL ^ seed;
        Next();
    }

    uint32_t Next()
    {
        uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + m_inc;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }

    // Uniform in [0, 1).
    double Unit() { return Next() * (1.0 / 4294967296.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return Unit() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiInclusive) { return lo + int(Next() % uint32_t(hiInclusive - lo + 1)); }

private:
    uint64_t m_state;
    uint64_t m_inc;
};

// Adds src into dst starting at offset; samples beyond dst's end are dropped.
void MixInto(Mono& dst, const Mono& src, size_t offset, float gain = 1.0f);
// Adds src into dst starting at offset, wrapping past the end to the beginning: how a looping
// piece lets the tail of its last notes ring on into its first bar.
void MixWrapped(Mono& dst, const Mono& src, size_t offset, float gain = 1.0f);
void Scale(Mono& buffer, float gain);
float Peak(const Mono& buffer);
// Short raised-cosine fades at both ends so a one-shot never starts or stops with a click.
void FadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds);
} // namespace soundgen
