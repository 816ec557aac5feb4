// Loudness meter and limiter.
#include "Loudness.h"

#include "Filters.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
// Sum over both channels of the K-weighted squared signal, per frame.
std::vector<double> WeightedPower(const Stereo& sound)
{
    size_t n = sound.Frames();
    std::vector<double> power(n, 0.0);
    for (const Mono* ch : {&sound.left, &sound.right})
    {
        // New filters are made for each channel so one channel's state never carries into the
        // other. The shelf runs before the high-pass.
        Biquad shelf(Biquad::Type::HighShelf, 1681.97, 0.7071, 4.0);
        Biquad highPass(Biquad::Type::HighPass, 38.13, 0.5003);
        for (size_t i = 0; i < n; ++i)
        {
            double y = highPass.Process(shelf.Process((*ch)[i]));
            power[i] += y * y;
        }
    }
    return power;
}

double ToLufs(double meanPower)
{
    // Power at or below 1e-20, including the 0 returned for no blocks, reads as a floor of −200
    // instead of taking log10 of zero.
    return meanPower > 1e-20 ? -0.691 + 10.0 * std::log10(meanPower) : -200.0;
}
} // namespace

double MaxShortLoudness(const Stereo& sound, double windowSeconds)
{
    std::vector<double> power = WeightedPower(sound);
    // The running sum covers the last w frames, with w at least 1; 0.05 s gives 2205. While the
    // window is still filling it holds fewer frames but is still divided by w, so a sound shorter
    // than the window reads quieter. Silence yields −200.
    size_t w = std::max<size_t>(1, Samples(windowSeconds));
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        sum += power[i];
        if (i >= w)
            sum -= power[i - w];
        best = std::max(best, sum);
    }
    return ToLufs(best / double(w));
}

double IntegratedLoudness(const Stereo& sound)
{
    std::vector<double> power = WeightedPower(sound);
    // Blocks are 17640 frames long at a 4410-frame hop. A sound shorter than 0.4 s has no blocks,
    // and the result is −200.
    size_t block = Samples(0.4), hop = Samples(0.1);
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= power.size(); start += hop)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + block; ++i)
            sum += power[i];
        blocks.push_back(sum / double(block));
    }
    auto gatedMean = [&](double gate)
    {
        double sum = 0.0;
        size_t count = 0;
        for (double b : blocks)
            if (ToLufs(b) > gate)
                sum += b, ++count;
        return count ? sum / double(count) : 0.0;
    };
    // The first gate drops blocks at −70 or below. The second keeps blocks above a level 10 under
    // the loudness of those that survived.
    double absolute = gatedMean(-70.0);
    return ToLufs(gatedMean(ToLufs(absolute) - 10.0));
}

Levels Measure(const Stereo& sound)
{
    Levels levels;
    levels.seconds = double(sound.Frames()) / kSampleRate;
    double peak = 0.0, sum = 0.0;
    for (const Mono* ch : {&sound.left, &sound.right})
        for (float s : *ch)
        {
            peak = std::max(peak, double(std::fabs(s)));
            sum += double(s) * s;
        }
    levels.peakDb = GainToDb(peak);
    // RMS is taken over both channels together. The max with 1 keeps an empty sound from dividing
    // by zero.
    levels.rmsDb = GainToDb(std::sqrt(sum / std::max<size_t>(1, 2 * sound.Frames())));
    return levels;
}

double Limit(Stereo& sound, double ceiling, bool circular)
{
    size_t n = sound.Frames();
    if (n == 0)
        return 0.0;
    // look is 132 frames. release gives an 80 ms time constant for recovery toward unity.
    const size_t look = Samples(0.003);
    const double release = 1.0 - std::exp(-1.0 / (0.08 * kSampleRate));
    // wrap maps negative or overlong indices into [0, n), so a loop's look-ahead reaches back
    // across its seam.
    auto wrap = [&](long i) { return size_t((i % long(n) + long(n)) % long(n)); };

    // m[k]: the smallest gain any sample in [k, k + look] needs.
    std::vector<double> m(n, 1.0);
    for (size_t i = 0; i < n; ++i)
    {
        double a = std::max(std::fabs(sound.left[i]), std::fabs(sound.right[i]));
        if (a <= ceiling)
            continue;
        double g = ceiling / a;
        // Each over-ceiling sample's required gain is pushed back over the look + 1 slots before
        // it, so the gain is already down when the peak arrives. A one-shot stops at index 0.
        for (size_t d = 0; d <= look; ++d)
        {
            long k = long(i) - long(d);
            if (k < 0 && !circular)
                break;
            double& slot = m[wrap(k)];
            slot = std::min(slot, g);
        }
    }
    // Averaging m over the look-ahead never exceeds what any sample needs, and ramps smoothly.
    std::vector<double> smooth(n);
    // A one-shot is padded with unity gain before its start.
    double sum = circular ? 0.0 : double(look + 1);
    // A one-shot starts with look + 1 unity slots already summed; each later step swaps one unity
    // slot for a real m. A loop instead primes the window with the last look slots before reaching
    // index 0.
    long start = circular ? -long(look) : 0;
    for (long i = start; i < long(n); ++i)
    {
        sum += (circular || i >= 0) ? m[wrap(i)] : 1.0;
        long drop = i - long(look) - 1;
        if (drop >= start)
            sum -= m[wrap(drop)];
        else if (!circular)
            sum -= 1.0;
        if (i >= 0)
            smooth[size_t(i)] = sum / double(look + 1);
    }
    // In a one-shot the unity padding can lift the opening averages above what those samples need.
    // Taking the min with m[i], itself at most that sample's need, restores the bound.
    if (!circular)
        for (size_t i = 0; i < std::min(n, look); ++i)
            smooth[i] = std::min(smooth[i], m[i]);
    // Slow release; a loop goes round twice so the gain at its start follows from its end.
    double gain = 1.0, lowest = 1.0;
    int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i)
        {
            // The gain falls at once to smooth but climbs back toward 1 only by the release
            // fraction each sample. In a loop the first pass only settles gain, and the second
            // applies it.
            gain = std::min(smooth[i], gain + (1.0 - gain) * release);
            if (pass == passes - 1)
            {
                lowest = std::min(lowest, gain);
                sound.left[i] = float(sound.left[i] * gain);
                sound.right[i] = float(sound.right[i] * gain);
            }
        }
    // The deepest reduction is returned as a positive dB figure, about 6.02 for a lowest gain of
    // 0.5, and 0 when nothing was limited.
    return std::max(0.0, -GainToDb(lowest));
}

void ApplyGain(Stereo& sound, double gain)
{
    Scale(sound.left, float(gain));
    Scale(sound.right, float(gain));
}

Stereo FromMono(const Mono& mono)
{
    // Both channels get the same samples, which the loudness and peak measures then count twice.
    Stereo s;
    s.left = mono;
    s.right = mono;
    return s;
}
} // namespace soundgen
