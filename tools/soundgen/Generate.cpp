// Mastering and encoding of one catalog entry: loudness matching, peak limiting, encoding, and a
// check of the decoded result so that no file peaks above -1 dBFS after lossy coding.
#include "Catalog.h"

#include "Encode.h"
#include "Filters.h"
#include "Loudness.h"
#include "Space.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
// Effects are matched on their loudest 50 ms, which is how loud a short cue seems against the
// music; music on its gated average, a few dB under the effects.
constexpr double kEffectLoudness = -13.0;
constexpr double kMusicLoudness = -18.0;
constexpr double kEffectWindow = 0.05;
// Every effect starts and ends at silence: the game starts and stops them at any sample.
constexpr double kEffectFadeIn = 0.0025;
constexpr double kEffectFadeOut = 0.008;
constexpr double kCeilingDb = -1.5;     // before encoding
constexpr double kFileCeilingDb = -1.0; // what the decoded file must respect
constexpr double kMaxLimitDb = 6.0;     // beyond this the sound is turned down instead
constexpr float kVorbisQuality = 0.5f;

double PeakDb(const Stereo& s)
{
    return Measure(s).peakDb;
}

// Nothing below 20 Hz is heard, but it eats headroom and pushes speakers: take it out. A loop is
// filtered around its seam so the filter's state at the start follows from the end.
void RemoveRumble(Stereo& sound, bool loops)
{
    auto filter = [](const Stereo& in)
    {
        Stereo out = in;
        for (Mono* ch : {&out.left, &out.right})
        {
            Biquad highPass(Biquad::Type::HighPass, 20.0, 0.707);
            for (float& s : *ch)
                s = highPass.Process(s);
        }
        return out;
    };
    sound = loops ? AroundTheLoop(sound, filter) : filter(sound);
}

// The finished mix's tone: bass and treble shelves and a bell where the melody sits, so that
// the melody leads. A loop is filtered around its seam.
void Balance(Stereo& sound, const SoundSpec& spec, bool loops)
{
    if (spec.bassDb == 0.0 && spec.presenceDb == 0.0 && spec.trebleDb == 0.0)
        return;
    auto filter = [&spec](const Stereo& in)
    {
        Stereo out = in;
        for (Mono* ch : {&out.left, &out.right})
        {
            Biquad bass(Biquad::Type::LowShelf, 180.0, 0.707, spec.bassDb);
            Biquad presence(Biquad::Type::Peak, 1200.0, 0.6, spec.presenceDb);
            Biquad treble(Biquad::Type::HighShelf, 3000.0, 0.707, spec.trebleDb);
            for (float& s : *ch)
                s = float(treble.Process(presence.Process(bass.Process(s))));
        }
        return out;
    };
    sound = loops ? AroundTheLoop(sound, filter) : filter(sound);
}

Stereo Decode(const Bytes& bytes, bool music)
{
    std::vector<Mono> channels;
    int rate = 0;
    if (!DecodeVorbis(bytes, channels, rate) || channels.empty())
        return Stereo();
    Stereo s;
    s.left = channels[0];
    s.right = channels.size() > 1 && music ? channels[1] : channels[0];
    return s;
}

bool EndsWith(const std::string& s, const char* suffix)
{
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
} // namespace

uint64_t SoundSpec::Seed() const
{
    // FNV-1a of the name: each file has its own fixed seed, independent of the catalog's order.
    uint64_t h = 1469598103934665603ULL;
    for (char c : name)
        h = (h ^ uint8_t(c)) * 1099511628211ULL;
    return h;
}

bool GenerateFile(const SoundSpec& spec, const std::string& outDir, FileReport& report, std::string& error)
{
    bool music = spec.IsMusic();
    bool loops = spec.loops;
    Stereo sound;
    if (music)
    {
        Song song = spec.music();
        loops = song.loops;
        sound = RenderSong(song, spec.Seed());
    }
    else
    {
        Rng rng(spec.Seed());
        sound = FromMono(spec.effect(rng));
    }

    RemoveRumble(sound, loops);
    if (music)
        Balance(sound, spec, loops);
    else
    {
        FadeEdges(sound.left, kEffectFadeIn, kEffectFadeOut);
        FadeEdges(sound.right, kEffectFadeIn, kEffectFadeOut);
    }
    double loudness = music ? IntegratedLoudness(sound) : MaxShortLoudness(sound, kEffectWindow);
    double target = (music ? kMusicLoudness : kEffectLoudness) + spec.trimDb;
    double gainDb = target - loudness;
    double excess = PeakDb(sound) + gainDb - kCeilingDb;
    if (excess > kMaxLimitDb)
        gainDb -= excess - kMaxLimitDb;

    Bytes bytes;
    Stereo decoded;
    double limited = 0.0;
    double ceilingDb = kCeilingDb;
    // Lossy coding can push a peak up a little; turn down and encode again until it fits.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        Stereo mastered = sound;
        ApplyGain(mastered, DbToGain(gainDb));
        limited = Limit(mastered, DbToGain(ceilingDb), loops);
        if (EndsWith(spec.name, ".wav"))
        {
            bytes = EncodeWav16({&mastered.left});
            decoded = mastered;
            break;
        }
        std::vector<const Mono*> channels{&mastered.left};
        if (music)
            channels.push_back(&mastered.right);
        bytes = EncodeVorbis(channels, kVorbisQuality, uint32_t(spec.Seed() & 0x7fffffff));
        decoded = Decode(bytes, music);
        if (decoded.Frames() == 0)
        {
            error = spec.name + ": the encoded file does not decode";
            return false;
        }
        double over = PeakDb(decoded) - kFileCeilingDb;
        if (over <= -0.05)
            break;
        if (attempt == 3)
        {
            error = spec.name + ": peaks stay above the ceiling after encoding";
            return false;
        }
        gainDb -= over + 0.1;
        ceilingDb -= over + 0.1;
    }

    std::string path = outDir + "/" + spec.RelativePath();
    if (!WriteFileAtomically(path, bytes))
    {
        error = "cannot write " + path;
        return false;
    }
    Levels levels = Measure(decoded);
    report.path = spec.RelativePath();
    report.seconds = levels.seconds;
    report.peakDb = levels.peakDb;
    report.rmsDb = levels.rmsDb;
    report.loudness = music ? IntegratedLoudness(decoded) : MaxShortLoudness(decoded, kEffectWindow);
    report.limitedDb = limited;
    report.bytes = bytes.size();
    return true;
}
} // namespace soundgen
