// Deterministic random numbers and noise for the picture generator. Every picture is drawn from
// fixed seeds through these, never from the C library's rand or the clock, so a commit always
// gives the same bytes.
#pragma once

#include <cstdint>

namespace pg
{

// splitmix64: small, fast, and the same sequence on every platform.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next();
    // In [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }

private:
    uint64_t m_state;
};

uint32_t Hash(int x, int y, uint32_t seed);
// Hash mapped to [0, 1).
double HashUnit(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1). A period above 0 makes it repeat every period units on that axis.
double ValueNoise(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

// Sum of octaves of value noise, normalised to [0, 1). Periods apply to the first octave and
// double with each octave, so periodic noise stays periodic.
double Fbm(double x, double y, int octaves, uint32_t seed, int periodX = 0, int periodY = 0);

// Distance to the nearest of a jittered grid of points (cell noise), in cell units; periodic
// like ValueNoise. Second is the distance to the second-nearest, for stone and crack patterns.
struct CellDistances
{
    double first;
    double second;
    uint32_t id;
};
CellDistances Cells(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

} // namespace pg
