// Text notation and the song renderer.
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace soundgen
{
namespace
{
// "C", "F#", "Bb" at the front of text: pitch class and the characters used, or -1.
int PitchClass(std::string_view text, size_t& used)
{
    // Natural pitch classes indexed by letter minus 'A', so 'A' gives 9 and 'C' gives 0.
    static constexpr int kNatural[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        return -1;
    int pc = kNatural[text[0] - 'A'];
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b'))
    {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 before the modulo keeps flats of C in range: "Cb" is 0 - 1 = -1, which becomes 11.
    return (pc + 12) % 12;
}

struct ChordShape
{
    int root;
    std::vector<int> intervals;
};

ChordShape ParseChord(std::string_view chord)
{
    size_t used = 0;
    int root = PitchClass(chord, used);
    if (root < 0)
        throw std::invalid_argument("bad chord: " + std::string(chord));
    // Only the exact suffixes below are accepted; anything else after the root, even a trailing
    // space, throws.
    std::string_view q = chord.substr(used);
    std::vector<int> iv;
    if (q.empty())
        iv = {0, 4, 7};
    else if (q == "m")
        iv = {0, 3, 7};
    else if (q == "7")
        iv = {0, 4, 7, 10};
    else if (q == "m7")
        iv = {0, 3, 7, 10};
    else if (q == "maj7")
        iv = {0, 4, 7, 11};
    else if (q == "sus4")
        iv = {0, 5, 7};
    else if (q == "sus2")
        iv = {0, 2, 7};
    else if (q == "dim")
        iv = {0, 3, 6};
    else if (q == "add9")
        iv = {0, 4, 7, 14};
    else if (q == "madd9")
        iv = {0, 3, 7, 14};
    else if (q == "5")
        iv = {0, 7};
    else
        throw std::invalid_argument("bad chord: " + std::string(chord));
    return {root, iv};
}
} // namespace

std::vector<int> ChordNotes(std::string_view chord, int low)
{
    ChordShape shape = ParseChord(chord);
    std::vector<int> notes;
    for (int i : shape.intervals)
    {
        // Intervals fold to a pitch class, so the 14 of add9 becomes class 2 above the root and is
        // placed like any other tone, which can put it below the root.
        int pc = (shape.root + i) % 12;
        // Smallest note at or above low with this pitch class; the double modulo handles negative
        // differences: low 57 and pc 0 give (-57 % 12 + 12) % 12 = 3, so 60.
        int n = low + ((pc - low) % 12 + 12) % 12;
        notes.push_back(n);
    }
    // Folding can put the root above other tones: "Am" from 60 gives 69, 60, 64, sorted to 60, 64,
    // 69.
    std::sort(notes.begin(), notes.end());
    return notes;
}

int ChordRoot(std::string_view chord, int low)
{
    ChordShape shape = ParseChord(chord);
    return low + ((shape.root - low) % 12 + 12) % 12;
}

double Track::Phrase(double beat, std::string_view text, int transpose, float velocity)
{
    // Length persists across tokens, so "C4:0.5 D4 E4" makes three half-beat notes; each call
    // starts at one beat.
    double length = 1.0;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string_view token = text.substr(start, i - start);
        if (token.empty())
            break;
        if (token == "|")
            continue; // bar line, for the reader
        float vel = velocity;
        if (token.back() == '>' || token.back() == '<')
        {
            // The mark is read from the very end, so it must follow any ":length"; accents are
            // 1.25× capped at 1, softened notes 0.7×.
            vel = token.back() == '>' ? std::min(1.0f, velocity * 1.25f) : velocity * 0.7f;
            token.remove_suffix(1);
        }
        size_t colon = token.find(':');
        if (colon != std::string_view::npos)
        {
            // std::stod throws on a non-numeric length, as std::stoi does below on a bad octave.
            length = std::stod(std::string(token.substr(colon + 1)));
            token = token.substr(0, colon);
        }
        if (token != "r")
        {
            size_t used = 0;
            int pc = PitchClass(token, used);
            // A pitch without octave digits, such as "C", is rejected.
            if (pc < 0 || used >= token.size())
                throw std::invalid_argument("bad note: " + std::string(token));
            int octave = std::stoi(std::string(token.substr(used)));
            // MIDI numbering with C4 as 60: "C4" is 12 × 5 + 0 = 60, "A4" is 12 × 5 + 9 = 69;
            // transpose adds semitones.
            Note(beat, length, double(12 * (octave + 1) + pc + transpose), vel);
        }
        // Rests advance the beat as notes do.
        beat += length;
    }
    return beat;
}

double Track::Bass(double beat, std::string_view chord, int low, std::string_view text, float velocity)
{
    ChordShape shape = ParseChord(chord);
    // The root is the lowest note of its class at or above low, and every token's offset counts
    // from it.
    int root = ChordRoot(chord, low);
    auto interval = [&](size_t index, int fallback)
    { return index < shape.intervals.size() ? shape.intervals[index] % 12 : fallback; };
    double length = 1.0;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string_view token = text.substr(start, i - start);
        if (token.empty())
            break;
        if (token == "|")
            continue;
        float vel = velocity;
        if (token.back() == '>' || token.back() == '<')
        {
            vel = token.back() == '>' ? std::min(1.0f, velocity * 1.25f) : velocity * 0.7f;
            token.remove_suffix(1);
        }
        size_t colon = token.find(':');
        if (colon != std::string_view::npos)
        {
            length = std::stod(std::string(token.substr(colon + 1)));
            token = token.substr(0, colon);
        }
        int offset = 0;
        bool rest = false;
        // A triad has no fourth tone, so "S" falls back to 10 semitones; for add9 the fourth tone
        // reduces to 2.
        if (token == "R")
            offset = 0;
        else if (token == "T")
            offset = interval(1, 4);
        else if (token == "F")
            offset = shape.intervals.size() > 2 ? interval(2, 7) : 7;
        else if (token == "O")
            offset = 12;
        else if (token == "S")
            offset = shape.intervals.size() > 3 ? interval(3, 10) : 10;
        else if (token == "r")
            rest = true;
        else if (!token.empty() && (token[0] == '+' || token[0] == '-'))
            offset = std::stoi(std::string(token));
        else
            throw std::invalid_argument("bad bass token: " + std::string(token));
        if (!rest)
            Note(beat, length, double(root + offset), vel);
        beat += length;
    }
    return beat;
}

double Track::Pattern(double beat, std::string_view steps, double stepBeats, double pitch, float velocity)
{
    for (char c : steps)
    {
        // Accents are 1.25× capped at 1; ghost notes are 0.45×.
        if (c == 'X')
            Note(beat, stepBeats, pitch, std::min(1.0f, velocity * 1.25f));
        else if (c == 'x')
            Note(beat, stepBeats, pitch, velocity);
        else if (c == 'o')
            Note(beat, stepBeats, pitch, velocity * 0.45f);
        // Every other character, '.' and unknown ones alike, takes a step; only spaces and bars
        // are layout.
        if (c != ' ' && c != '|')
            beat += stepBeats;
    }
    return beat;
}

void Track::Chord(double beat, double beats, std::string_view chord, int low, float velocity)
{
    for (int n : ChordNotes(chord, low))
        Note(beat, beats, n, velocity);
}

void Track::Arpeggio(double beat, double beats, std::string_view chord, int low,
                     const std::vector<int>& order, double stepBeats, float velocity)
{
    std::vector<int> tones = ChordNotes(chord, low);
    int count = int(tones.size());
    size_t k = 0;
    // The small margin stops accumulated rounding in b from adding one extra step when beats is a
    // whole multiple of stepBeats.
    for (double b = 0.0; b < beats - 1e-9; b += stepBeats, ++k)
    {
        int idx = order[k % order.size()];
        // Indices past the chord wrap and climb an octave per pass: for a triad, index 4 is
        // tones[1] + 12.
        int n = tones[size_t(idx % count)] + 12 * (idx / count);
        Note(beat + b, stepBeats, n, velocity);
    }
}

Track& Song::Add(Instrument instrument, float gain, float pan, float reverbSend, float delaySend)
{
    Track t;
    t.instrument = std::move(instrument);
    t.gain = gain;
    t.pan = pan;
    t.reverbSend = reverbSend;
    t.delaySend = delaySend;
    tracks.push_back(std::move(t));
    return tracks.back();
}

Stereo RenderSong(const Song& song, uint64_t seed)
{
    double spb = song.SecondsPerBeat();
    size_t period = Samples(song.Seconds());
    // A looping song is exactly one period long because anything running past the end is wrapped
    // to the start; otherwise tailSeconds of room is added.
    size_t frames = song.loops ? period : period + Samples(song.tailSeconds);
    Stereo dry(frames), reverbBus(frames), delayBus(frames);
    for (size_t ti = 0; ti < song.tracks.size(); ++ti)
    {
        const Track& track = song.tracks[ti];
        // The stream depends only on the seed and the track index, so one seed gives the same
        // jitter on every render.
        Rng rng(seed * 1000003u + ti * 7919u + 1u);
        // Constant-power pan.
        double angle = (std::clamp(double(track.pan), -1.0, 1.0) + 1.0) * kPi / 4.0;
        float gl = float(std::cos(angle) * std::sqrt(2.0)) * track.gain;
        float gr = float(std::sin(angle) * std::sqrt(2.0)) * track.gain;
        for (const ScoreNote& note : track.notes)
        {
            double beat = note.beat;
            double sixteenths = beat * 4.0;
            // Only notes exactly on an odd sixteenth swing: beat 0.25 is sixteenth 1, so with
            // swing 0.5 it moves 0.125 beats later; off-grid notes stay put.
            if (song.swing > 0 && std::fabs(sixteenths - std::round(sixteenths)) < 1e-6 &&
                (long(std::lround(sixteenths)) & 1))
                beat += song.swing * 0.25;
            // Jitter can push a note before zero: looping songs wrap it to the end, others clamp
            // it to the start.
            double start = beat * spb + track.timingJitter * rng.Bipolar();
            float vel =
                float(std::clamp(note.velocity * (1.0 + track.velocityJitter * rng.Bipolar()), 0.05, 1.0));
            NoteEvent ev{MidiToHz(note.pitch), note.beats * spb, vel};
            // The instrument draws from the same rng as the jitter, so inserting a note changes
            // every later random value in the track.
            Mono sound = track.instrument(ev, rng);
            long offset = std::lround(start * kSampleRate);
            auto place = [&](Mono& bus, float gain)
            {
                if (gain == 0.0f)
                    return;
                if (song.loops)
                    MixWrapped(bus, sound, size_t((offset % long(period) + long(period)) % long(period)),
                               gain);
                else
                    MixInto(bus, sound, size_t(std::max(0L, offset)), gain);
            };
            place(dry.left, gl);
            place(dry.right, gr);
            place(reverbBus.left, gl * track.reverbSend);
            place(reverbBus.right, gr * track.reverbSend);
            place(delayBus.left, gl * track.delaySend);
            place(delayBus.right, gr * track.delaySend);
        }
    }
    auto reverb = [&](const Stereo& in) { return Reverb(in, song.reverb); };
    auto delay = [&](const Stereo& in) { return Delay(in, song.delay); };
    // The reverb bus is always processed, even when reverbReturn is 0; the delay runs only with a
    // positive return, and echo is read under that same condition.
    Stereo verb = song.loops ? AroundTheLoop(reverbBus, reverb) : reverb(reverbBus);
    Stereo echo;
    if (song.delayReturn > 0)
        echo = song.loops ? AroundTheLoop(delayBus, delay) : delay(delayBus);
    for (size_t i = 0; i < frames; ++i)
    {
        dry.left[i] += song.reverbReturn * verb.left[i];
        dry.right[i] += song.reverbReturn * verb.right[i];
        if (song.delayReturn > 0)
        {
            dry.left[i] += song.delayReturn * echo.left[i];
            dry.right[i] += song.delayReturn * echo.right[i];
        }
    }
    return dry;
}
} // namespace soundgen
