// Checks every sound file the build generates, as the game will read it: format, length, level,
// clean loop seams for the music, and that the generator makes the same bytes every time.
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// Decoded audio as interleaved 16-bit samples. A file that fails to load leaves channels and rate
// at zero, so Frames and Seconds return 0 instead of dividing by zero, and the length checks then
// fail.
struct Pcm
{
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples; // interleaved
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate ? double(Frames()) / rate : 0.0; }
};

// Reads the whole file. A file that cannot be opened gives an empty vector, which the determinism
// test treats as a missing output.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian. The top byte is widened to uint32_t before the 24-bit shift, because a byte of
// 128 or more shifted into bit 31 of an int would overflow. Example: bytes 2C 00 00 00 give 44.
uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// The game decodes Ogg with vorbisfile into 16-bit little-endian samples; so does this.
bool DecodeOgg(const std::string& path, Pcm& pcm)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    pcm.channels = info->channels;
    pcm.rate = int(info->rate);
    std::vector<char> buffer(16384);
    int section = 0;
    long n;
    // Arguments 0, 2, 1 ask for little-endian, 2-byte, signed words. ov_read returns the byte
    // count, 0 at end of stream, or a negative error.
    while ((n = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &section)) > 0)
    {
        size_t first = pcm.samples.size();
        // Each 2 bytes become one sample, so 16384 bytes append 8192 samples.
        pcm.samples.resize(first + size_t(n) / 2);
        for (size_t i = 0; i < size_t(n) / 2; ++i)
            pcm.samples[first + i] = int16_t(Le16(reinterpret_cast<unsigned char*>(buffer.data()) + 2 * i));
    }
    ov_clear(&file);
    // Success only when the loop stopped at end of stream (0), not on a read error (negative).
    return n == 0;
}

// WAV files must be the plain layout: RIFF/WAVE, a 16-byte PCM "fmt " chunk, then "data".
bool ReadPlainWav(const std::string& path, Pcm& pcm, std::string& why)
{
    std::vector<unsigned char> b = ReadBytes(path);
    // The size check comes first so every fixed offset read below lies inside the buffer. Each
    // failure sets why and returns false through the comma operator.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return why = "not RIFF/WAVE", false;
    if (Le32(&b[4]) != b.size() - 8)
        return why = "RIFF size does not match the file", false;
    if (std::string(b.begin() + 12, b.begin() + 16) != "fmt " || Le32(&b[16]) != 16)
        return why = "first chunk is not a 16-byte fmt chunk", false;
    // Offset 20 is the format tag, where 1 means PCM. Offset 34 is bits per sample.
    if (Le16(&b[20]) != 1 || Le16(&b[34]) != 16)
        return why = "not 16-bit PCM", false;
    pcm.channels = Le16(&b[22]);
    pcm.rate = int(Le32(&b[24]));
    // For mono at 44100 Hz the byte rate must be 88200 and the block alignment 2.
    if (Le32(&b[28]) != uint32_t(pcm.rate) * pcm.channels * 2 || Le16(&b[32]) != pcm.channels * 2)
        return why = "byte rate or block alignment wrong", false;
    // The data chunk must be the last thing in the file: its size equals everything after the
    // 44-byte header.
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || Le32(&b[40]) != b.size() - 44)
        return why = "data chunk does not follow fmt or has the wrong size", false;
    pcm.samples.resize((b.size() - 44) / 2);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = int16_t(Le16(&b[44 + 2 * i]));
    return true;
}

bool Load(const std::string& path, Pcm& pcm, std::string& why)
{
    // The choice rests only on a lowercase ".wav" suffix. Every other path is decoded as Ogg.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0)
        return ReadPlainWav(path, pcm, why);
    if (!DecodeOgg(path, pcm))
        return why = "does not decode as Ogg Vorbis", false;
    return true;
}

double Db(double linear)
{
    // The clamp turns silence into -180 dB instead of minus infinity. Example: an amplitude of 0.5
    // gives about -6.02 dB.
    return 20.0 * std::log10(std::max(linear, 1e-9));
}

double PeakDb(const Pcm& pcm)
{
    int peak = 0;
    for (int16_t s : pcm.samples)
        peak = std::max(peak, std::abs(int(s)));
    // A sample of -32768 reads as 0 dBFS, and the level test requires at most -1 dBFS.
    return Db(peak / 32768.0);
}

// Mean square over every channel's samples in the window. The window is cut at the file's end, and
// an empty window reports -180 dB.
double RmsDb(const Pcm& pcm, size_t firstFrame, size_t frames)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t f = firstFrame; f < std::min(pcm.Frames(), firstFrame + frames); ++f)
        for (int c = 0; c < pcm.channels; ++c, ++count)
        {
            double v = pcm.samples[f * size_t(pcm.channels) + size_t(c)] / 32768.0;
            sum += v * v;
        }
    return count ? Db(std::sqrt(sum / double(count))) : -180.0;
}

// How loud an effect seems: the RMS of its loudest fifth of a second.
double LoudestWindowDb(const Pcm& pcm)
{
    // At 44100 Hz the window is 8820 frames (0.2 s) and the step 441 (10 ms). The f == 0 clause
    // measures a file shorter than one window once. The log term then scales its RMS as if padded
    // with silence to 0.2 s: a 2205-frame effect loses about 6.02 dB.
    size_t window = size_t(pcm.rate / 5), step = size_t(pcm.rate / 100);
    double best = -180.0;
    for (size_t f = 0; f == 0 || f + window <= pcm.Frames(); f += step)
        best = std::max(best, RmsDb(pcm, f, window) +
                                  10.0 * std::log10(double(std::min(window, pcm.Frames())) / window));
    return best;
}

// One row per generated file: channel count and length bounds in seconds.
struct Expected
{
    const char* path; // under build/data
    int channels;
    double minSeconds, maxSeconds;
    bool loops; // repeats back to back: its end must run into its start without a click
};

// Paths under "sfx/" are effects and the rest are music (see IsMusic). Only rows with loops set go
// through the seam test.
const Expected kFiles[] = {
    {"sfx/rockfall.ogg", 1, 0.3, 1.5, false},
    {"sfx/roll.ogg", 1, 0.2, 1.0, false},
    {"sfx/climb1.ogg", 1, 0.1, 0.5, false},
    {"sfx/wood03.ogg", 1, 0.03, 0.15, false},
    {"sfx/jump.wav", 1, 0.1, 0.5, false},
    {"sfx/dinodie1.ogg", 1, 0.2, 1.0, false},
    {"sfx/dinodie2.ogg", 1, 0.4, 1.6, false},
    {"sfx/appearfruit.ogg", 1, 0.4, 2.0, false},
    {"sfx/fruit1.ogg", 1, 0.2, 1.0, false},
    {"sfx/ouch.wav", 1, 0.15, 0.7, false},
    {"sfx/drop1.ogg", 1, 0.1, 1.0, false},
    {"sfx/drop2.ogg", 1, 0.1, 1.0, false},
    {"sfx/drop3.ogg", 1, 0.1, 1.0, false},
    {"sfx/click.ogg", 1, 0.02, 0.12, false},
    {"sfx/rockdrop.ogg", 1, 1.0, 3.0, false},
    {"sfx/waterjet.ogg", 1, 0.8, 2.5, false},
    {"sfx/flue.ogg", 1, 1.0, 3.0, false},
    {"sfx/menuappears.ogg", 1, 0.2, 0.8, false},
    {"sfx/death.ogg", 1, 1.0, 3.5, false},
    {"sfx/rockbreak.ogg", 1, 0.5, 1.6, false},
    // The winch is started again by the game each time it ends, not looped on the sample: like
    // every effect it starts and ends at silence.
    {"sfx/oeuf.wav", 1, 0.08, 0.4, false},
    {"sfx/rusty.ogg", 1, 0.8, 3.0, false},
    {"sfx/dino.ogg", 1, 1.0, 3.0, false},
    {"title.ogg", 2, 60.0, 120.0, true},
    {"music1.ogg", 2, 90.0, 180.0, true},
    {"music2.ogg", 2, 90.0, 180.0, true},
    {"music3.ogg", 2, 90.0, 180.0, true},
    {"gameover.ogg", 2, 10.0, 30.0, false},
};

bool IsMusic(const Expected& e)
{
    // rfind from position 0 matches only a prefix.
    return std::string(e.path).rfind("sfx/", 0) != 0;
}

TEST(GeneratedSounds, EveryFileHasItsFormatLengthAndLevel)
{
    for (const Expected& e : kFiles)
    {
        SCOPED_TRACE(e.path);
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(Load(BuildFolder() + "/data/" + e.path, pcm, why)) << why;
        EXPECT_EQ(pcm.channels, e.channels);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(pcm.Seconds(), e.minSeconds);
        EXPECT_LE(pcm.Seconds(), e.maxSeconds);
        EXPECT_LE(PeakDb(pcm), -1.0) << "clips or has no headroom";
        // The RMS is taken over the whole file, with a lower floor for effects than for music.
        EXPECT_GT(RmsDb(pcm, 0, pcm.Frames()), IsMusic(e) ? -30.0 : -40.0) << "too quiet or silent";
    }
}

TEST(GeneratedSounds, LoopsJoinWithoutAClick)
{
    for (const Expected& e : kFiles)
    {
        if (!e.loops)
            continue;
        SCOPED_TRACE(e.path);
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(Load(BuildFolder() + "/data/" + e.path, pcm, why)) << why;
        size_t n = pcm.Frames(), ch = size_t(pcm.channels);
        // The step from the last sample to the first must be no bigger than the steps around it.
        for (size_t c = 0; c < ch; ++c)
        {
            // f % n wraps frame n back to frame 0, so the neighbourhood below can straddle the
            // seam.
            auto at = [&](size_t f) { return int(pcm.samples[(f % n) * ch + c]); };
            int seam = std::abs(at(0) - at(n - 1));
            int around = 0;
            // This covers 220 frames on each side of the seam, about 5 ms at 44100 Hz. It skips f
            // = n - 1, whose step is the seam itself.
            for (size_t f = n - 220; f < n + 220; ++f)
                if (f != n - 1)
                    around = std::max(around, std::abs(at(f + 1) - at(f)));
            // Example: if the largest nearby step is 400, the seam may step at most 616.
            EXPECT_LE(seam, around * 3 / 2 + 16) << "channel " << c;
        }
        // And the level carries on across the seam the way it does from one millisecond to the
        // next inside the piece: a seam that drops out or bursts in stands out against the rest.
        size_t ms = size_t(pcm.rate / 1000);
        std::vector<double> jumps;
        for (size_t f = ms; f + ms <= n; f += ms)
            jumps.push_back(std::fabs(RmsDb(pcm, f, ms) - RmsDb(pcm, f - ms, ms)));
        std::sort(jumps.begin(), jumps.end());
        // The 99.9th percentile of level steps between adjacent millisecond windows. With 100000
        // steps it is element 99900.
        double usual = jumps[jumps.size() * 999 / 1000];
        double end = RmsDb(pcm, n - ms, ms), start = RmsDb(pcm, 0, ms);
        EXPECT_LE(std::fabs(end - start), usual + 1.0)
            << "end " << end << " dB, start " << start << " dB; 99.9% of steps inside are within " << usual;
        EXPECT_GT(end, -50.0) << "a loop should not fade to silence at its seam";
    }
}

TEST(GeneratedSounds, EffectsAreAboutEquallyLoudAndMusicSitsUnderThem)
{
    std::vector<double> effects;
    std::vector<std::pair<std::string, double>> named;
    // This stays at -180 if no looping music loads, which fails the lower-bound check below.
    double music = -180.0;
    for (const Expected& e : kFiles)
    {
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(Load(BuildFolder() + "/data/" + e.path, pcm, why)) << e.path << ": " << why;
        if (IsMusic(e))
        {
            if (e.loops)
                music = std::max(music, RmsDb(pcm, 0, pcm.Frames()));
            continue;
        }
        double loud = LoudestWindowDb(pcm);
        effects.push_back(loud);
        named.emplace_back(e.path, loud);
    }
    std::vector<double> sorted = effects;
    std::sort(sorted.begin(), sorted.end());
    // With 23 effects this is element 11, the true middle.
    double median = sorted[sorted.size() / 2];
    for (const auto& [path, loud] : named)
        EXPECT_NEAR(loud, median, 6.0) << path;
    EXPECT_LT(music, median) << "the loudest piece of music is as loud as the effects";
    EXPECT_GT(music, median - 10.0) << "the music is far too quiet beside the effects";
}

std::string Generator()
{
    return BuildFolder() + "/tools/soundgen/soundgen";
}

TEST(SoundGenerator, MakesTheSameBytesEveryTime)
{
    TempFolder a, b;
    const std::vector<std::string> names = {"click.ogg", "jump.wav", "rusty.ogg", "gameover.ogg"};
    // The same four files are generated with two jobs and with one, so equal output shows the
    // bytes do not depend on how the work is split.
    ASSERT_EQ(RunProcess(Generator(), {"--quiet", "--jobs", "2", a.Path(), "click.ogg", "jump.wav",
                                       "rusty.ogg", "gameover.ogg"})
                  .status,
              0);
    ASSERT_EQ(RunProcess(Generator(), {"--quiet", "--jobs", "1", b.Path(), "click.ogg", "jump.wav",
                                       "rusty.ogg", "gameover.ogg"})
                  .status,
              0);
    for (const std::string& n : names)
    {
        // Of these four, only gameover.ogg is written at the top of the output folder; the effects
        // go under sfx/.
        std::string rel = n == "gameover.ogg" ? n : "sfx/" + n;
        std::vector<unsigned char> first = ReadBytes(a.Path() + "/" + rel);
        ASSERT_FALSE(first.empty()) << rel;
        EXPECT_EQ(first, ReadBytes(b.Path() + "/" + rel)) << rel << " differs between two runs";
        EXPECT_EQ(first, ReadBytes(BuildFolder() + "/data/" + rel)) << rel << " differs from the build's";
    }
}

TEST(SoundGenerator, RefusesAnUnknownName)
{
    TempFolder dir;
    // An unknown name must end the generator with exit status 2.
    EXPECT_EQ(RunProcess(Generator(), {"--quiet", dir.Path(), "nosuch.ogg"}).status, 2);
}
} // namespace
