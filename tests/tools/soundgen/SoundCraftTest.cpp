// What a player hears of the generated sounds, measured on the files the game reads: effects
// that start and end without a click, at even short-term loudness with the cues of losing and
// winning on top, and music whose melody band leads its bass.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
// Mono or stereo samples as floats, interleaved.
struct Sound
{
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    // The mean of the channels of one frame.
    double Mid(size_t f) const
    {
        double s = 0;
        for (int c = 0; c < channels; ++c)
            s += samples[f * size_t(channels) + size_t(c)];
        return s / channels;
    }
};

Sound Load(const std::string& path)
{
    Sound s;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
        if (b.size() < 44)
            return s;
        s.channels = b[22] | (b[23] << 8);
        s.rate = int(b[24] | (b[25] << 8) | (b[26] << 16) | (uint32_t(b[27]) << 24));
        for (size_t i = 44; i + 1 < b.size(); i += 2)
            s.samples.push_back(int16_t(b[i] | (b[i + 1] << 8)) / 32768.0f);
        return s;
    }
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return s;
    s.channels = ov_info(&file, -1)->channels;
    s.rate = int(ov_info(&file, -1)->rate);
    std::vector<char> buffer(16384);
    int section = 0;
    long n;
    while ((n = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &section)) > 0)
        for (long i = 0; i + 1 < n; i += 2)
            s.samples.push_back(int16_t(uint8_t(buffer[size_t(i)]) | (uint8_t(buffer[size_t(i) + 1]) << 8)) /
                                32768.0f);
    ov_clear(&file);
    return s;
}

const Sound& Effect(const std::string& name)
{
    static std::map<std::string, Sound> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, Load(BuildFolder() + "/data/" + name)).first;
    return it->second;
}

double Db(double power)
{
    return 10.0 * std::log10(std::max(power, 1e-18));
}

// The loudest window of the given length, as mean power in dB (full-scale sine at -3 dB).
double LoudestWindowDb(const Sound& s, double seconds)
{
    const size_t w = size_t(seconds * s.rate), n = s.Frames();
    double sum = 0, best = 0;
    for (size_t f = 0; f < n; ++f)
    {
        const double v = s.Mid(f);
        sum += v * v;
        if (f >= w)
            sum -= s.Mid(f - w) * s.Mid(f - w);
        best = std::max(best, sum);
    }
    return Db(best / double(w));
}

const char* const kEffects[] = {
    "sfx/rockfall.ogg", "sfx/roll.ogg",     "sfx/climb1.ogg",      "sfx/wood03.ogg", "sfx/jump.wav",
    "sfx/dinodie1.ogg", "sfx/dinodie2.ogg", "sfx/appearfruit.ogg", "sfx/fruit1.ogg", "sfx/ouch.wav",
    "sfx/drop1.ogg",    "sfx/drop2.ogg",    "sfx/drop3.ogg",       "sfx/click.ogg",  "sfx/rockdrop.ogg",
    "sfx/waterjet.ogg", "sfx/flue.ogg",     "sfx/menuappears.ogg", "sfx/death.ogg",  "sfx/rockbreak.ogg",
    "sfx/oeuf.wav",     "sfx/rusty.ogg",    "sfx/dino.ogg",
};

// Losing the wheel or a life, and the fruit's rewards: these must not drown in the rest.
const char* const kCues[] = {"sfx/rockbreak.ogg", "sfx/death.ogg", "sfx/fruit1.ogg", "sfx/appearfruit.ogg"};

// A second-order filter (the usual cookbook forms), enough to split a piece into bands.
struct Biquad
{
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(bool highPass, double hz, double rate)
    {
        const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
        const double a0 = 1 + alpha;
        Biquad f{};
        f.b1 = (highPass ? -(1 + c) : (1 - c)) / a0;
        f.b0 = f.b2 = (highPass ? (1 + c) : (1 - c)) / 2 / a0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

struct Bands
{
    double low, middle, high; // dB of the whole piece's power: under 200 Hz, 200 Hz to 2 kHz, above
};

Bands MeasureBands(const Sound& s)
{
    // Two passes of each filter make 24 dB per octave edges.
    Biquad lo1 = Biquad::Make(false, 200, s.rate), lo2 = lo1;
    Biquad hi1 = Biquad::Make(true, 2000, s.rate), hi2 = hi1;
    Biquad m1 = Biquad::Make(true, 200, s.rate), m2 = m1, m3 = Biquad::Make(false, 2000, s.rate), m4 = m3;
    double total = 0, low = 0, middle = 0, high = 0;
    for (size_t f = 0; f < s.Frames(); ++f)
    {
        const double x = s.Mid(f);
        const double l = lo2.Run(lo1.Run(x)), h = hi2.Run(hi1.Run(x)), m = m4.Run(m3.Run(m2.Run(m1.Run(x))));
        total += x * x, low += l * l, middle += m * m, high += h * h;
    }
    return {Db(low / total), Db(middle / total), Db(high / total)};
}
} // namespace

TEST(SoundCraft, EffectsStartAndEndAtSilence)
{
    for (const char* name : kEffects)
    {
        SCOPED_TRACE(name);
        const Sound& s = Effect(name);
        ASSERT_GT(s.Frames(), size_t(s.rate / 50));
        const size_t n = s.Frames();
        // The first and last samples are (nearly) zero, and the first and last millisecond ramp
        // no faster than a fade of a few milliseconds would (lossy coding adds a little).
        EXPECT_LE(std::fabs(s.Mid(0)), 0.02);
        EXPECT_LE(std::fabs(s.Mid(n - 1)), 0.02);
        for (size_t k = 0; k < size_t(s.rate / 1000); ++k)
        {
            const double bound = 0.02 + 0.008 * double(k);
            EXPECT_LE(std::fabs(s.Mid(k)), bound) << "sample " << k;
            EXPECT_LE(std::fabs(s.Mid(n - 1 - k)), bound) << "sample " << k << " from the end";
        }
    }
}

TEST(SoundCraft, EffectsAreEvenlyLoudWithTheCuesOnTop)
{
    // Over 50 ms windows, as loud as each seems when it cuts through the music.
    std::map<std::string, double> loud;
    for (const char* name : kEffects)
        loud[name] = LoudestWindowDb(Effect(name), 0.05);
    double lo = 1e9, hi = -1e9;
    std::string quietest, loudest;
    for (const auto& [name, db] : loud)
    {
        if (db < lo)
            lo = db, quietest = name;
        if (db > hi)
            hi = db, loudest = name;
    }
    EXPECT_LE(hi - lo, 6.0) << "quietest " << quietest << " at " << lo << " dB, loudest " << loudest << " at "
                            << hi << " dB";
    std::vector<double> sorted;
    for (const auto& [name, db] : loud)
        sorted.push_back(db);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const char* cue : kCues)
        EXPECT_GE(loud[cue], median) << cue << " sits under the median effect";
}

TEST(SoundCraft, TheDripsSoundDifferent)
{
    // Three drips, three different drops: their loudest 50 ms differ in brightness, not only by a
    // small step of pitch.
    std::vector<double> bright;
    for (const char* name : {"sfx/drop1.ogg", "sfx/drop2.ogg", "sfx/drop3.ogg"})
    {
        const Sound& s = Effect(name);
        ASSERT_GT(s.Frames(), 0u) << name;
        // Zero crossings per second over the sound's audible part track where its energy lies.
        double peak = 0;
        for (size_t f = 0; f < s.Frames(); ++f)
            peak = std::max(peak, std::fabs(s.Mid(f)));
        size_t crossings = 0, frames = 0;
        for (size_t f = 1; f < s.Frames(); ++f)
            if (std::fabs(s.Mid(f)) > peak * 0.05 || std::fabs(s.Mid(f - 1)) > peak * 0.05)
                ++frames, crossings += (s.Mid(f) < 0) != (s.Mid(f - 1) < 0);
        bright.push_back(double(crossings) * s.rate / double(std::max<size_t>(frames, 1)));
    }
    std::sort(bright.begin(), bright.end());
    EXPECT_GT(bright[1] / bright[0], 1.25);
    EXPECT_GT(bright[2] / bright[1], 1.25);
}

TEST(SoundCraft, TheMelodyLeadsEveryPiece)
{
    for (const char* name : {"title.ogg", "music1.ogg", "music2.ogg", "music3.ogg", "gameover.ogg"})
    {
        SCOPED_TRACE(name);
        const Sound& s = Effect(name);
        ASSERT_GT(s.Frames(), 0u);
        const Bands b = MeasureBands(s);
        EXPECT_GE(b.middle, b.low - 1.0) << "bass " << b.low << " dB, melody band " << b.middle << " dB";
        EXPECT_GE(b.high, -18.0) << "dull: above 2 kHz at " << b.high << " dB";
        EXPECT_LE(b.high, -6.0) << "shrill: above 2 kHz at " << b.high << " dB";
    }
}
