// Hashes, value noise and cell noise for the picture generator's textures.
#include "Noise.h"

#include <cmath>

namespace pg
{

// The state moves forward by a fixed step on each call and the result is a mix of the new state,
// so the sequence depends only on the constructor's seed and on how many numbers have been taken.
uint64_t Rng::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A pure function of its three arguments, so the same cell and seed always give the same value.
// Negative coordinates are reinterpreted as unsigned and hash like any other cell.
uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double HashUnit(int x, int y, uint32_t seed)
{
    // Keeps the top 24 bits and scales by 1/2^24, so the largest hash gives 16777215/16777216,
    // just below 1.
    return double(Hash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

namespace
{
// A period of 0 or less means no repetition. The % can leave a negative remainder, hence the
// correction: Wrap(-1, 4) gives -1, then 3.
int Wrap(int v, int period)
{
    if (period <= 0)
        return v;
    v %= period;
    return v < 0 ? v + period : v;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, and is flat at both ends, so no crease shows where one cell
// meets the next.
double Smooth(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}
} // namespace

double ValueNoise(double x, double y, uint32_t seed, int periodX, int periodY)
{
    // floor rather than int(), so negative coordinates find the cell below: x = -0.3 gives cell -1
    // and fraction 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    // Wrapping the corner indices makes cells ix and ix + period hash alike, which is what makes
    // the noise repeat.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const double a = HashUnit(x0, y0, seed), b = HashUnit(x1, y0, seed);
    const double c = HashUnit(x0, y1, seed), d = HashUnit(x1, y1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Fbm(double x, double y, int octaves, uint32_t seed, int periodX, int periodY)
{
    // Each octave doubles the frequency and the period and halves the weight. Dividing by the
    // summed weights keeps the result in [0, 1): for 3 octaves that sum is 1 + 0.5 + 0.25 = 1.75.
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amplitude * ValueNoise(x, y, seed + uint32_t(i) * 101u, periodX, periodY);
        norm += amplitude;
        amplitude *= 0.5;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
    }
    return sum / norm;
}

CellDistances Cells(double x, double y, uint32_t seed, int periodX, int periodY)
{
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    CellDistances r{1e9, 1e9, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = Wrap(cx, periodX), wy = Wrap(cy, periodY);
            // The hash uses the wrapped cell, so periodic copies get the same point. The position
            // uses the unwrapped cell, so distances stay continuous across the seam.
            const double px = cx + 0.15 + 0.7 * HashUnit(wx, wy, seed);
            const double py = cy + 0.15 + 0.7 * HashUnit(wx, wy, seed + 7u);
            const double d = std::hypot(px - x, py - y);
            // A new nearest point moves the old nearest into second place. The id hashes the
            // wrapped cell, so a repeated cell keeps its id.
            if (d < r.first)
            {
                r.second = r.first;
                r.first = d;
                r.id = Hash(wx, wy, seed + 13u);
            }
            else if (d < r.second)
                r.second = d;
        }
    return r;
}

} // namespace pg
