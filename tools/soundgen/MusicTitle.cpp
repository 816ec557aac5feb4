// title.ogg: F major, 112 beats a minute, bright and inviting. Intro, a sung-out theme twice (the
// second time varied and answered by a guitar), a bridge in the relative minor, the theme in
// full, and an outro that turns back into the intro.
#include "Music.h"

#include "Band.h"

#include <sstream>

namespace soundgen
{
// Walks the bars in order: each bar string is split on whitespace into chord names that share
// beatsPerBar evenly, then beat moves on one whole bar. With 4 beats, "Bb C" calls play(beat, 2,
// "Bb") and play(beat + 2, 2, "C"). A bar with no names calls nothing but still takes its beats.
// Starting at 16 with eight bars returns 48, the start of the next section.
double ForEachChord(double beat, int beatsPerBar, const std::vector<std::string>& bars,
                    const std::function<void(double, double, const std::string&)>& play)
{
    for (const std::string& bar : bars)
    {
        std::istringstream in(bar);
        std::vector<std::string> chords;
        for (std::string c; in >> c;)
            chords.push_back(c);
        double each = double(beatsPerBar) / double(chords.size());
        for (size_t i = 0; i < chords.size(); ++i)
            play(beat + each * double(i), each, chords[i]);
        beat += beatsPerBar;
    }
    return beat;
}

namespace
{
const std::vector<std::string> kIntro = {"F", "Bb", "F", "C"};
// The seventh bar holds two chords, so harmony below gets two-beat chords there and switches to
// its short bass pattern.
const std::vector<std::string> kVerse = {"F", "C", "Dm", "Bb", "F", "C", "Bb C", "F"};
const std::vector<std::string> kBridge = {"Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "C7"};

// Head and tail are four 4-beat bars each and are joined into one eight-bar line; the trailing
// space keeps the head's last note apart from the tail's first.
constexpr const char* kThemeHead =
    "C5:1 F5:1 A5:1.5 G5:0.5 | G5:1 E5:1 C5:2 | D5:1 F5:1 A5:1 G5:0.5 F5:0.5 | "
    "F5:1.5 D5:0.5 Bb4:2 ";
constexpr const char* kThemeTail =
    "C5:1 F5:1 A5:1.5 Bb5:0.5 | C6:1 Bb5:0.5 A5:0.5 G5:2 | F5:1 D5:1 E5:1 G5:1 | "
    "F5:3 r:1";
// Ends on a two-beat rest, which the last bar of the guitar's answer fills.
constexpr const char* kThemeTailVaried = "A5:1 C6:1 A5:1 F5:1 | G5:1.5 A5:0.5 G5:1 E5:1 | D5:1 F5:1 E5:0.5 "
                                         "F5:0.5 G5:1 | F5:2 r:2";
constexpr const char* kBridgeTune =
    "A5:1.5 G5:0.5 F5:1 D5:1 | D5:1 F5:1 Bb5:2 | A5:1.5 G5:0.5 F5:1 C5:1 | "
    "E5:1 G5:1 C6:2 | D6:1.5 C6:0.5 A5:1 F5:1 | Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | "
    "G5:1 Bb5:1 D6:1 C6:1 | C6:1 Bb5:1 G5:1 E5:1";
// The guitar's answer in the gaps of the varied theme.
constexpr const char* kAnswer =
    "r:3 A4:0.5 C5:0.5 | r:2 G4:0.5 A4:0.5 C5:1 | r:3 F4:0.5 A4:0.5 | r:2 D4:0.5 F4:0.5 "
    "G4:1 | r:3 C5:0.5 A4:0.5 | r:2 E5:0.5 D5:0.5 C5:1 | r:4 | r:2 C5:0.5 A4:0.5 F4:1";
} // namespace

Song TitleMusic()
{
    Song song;
    song.bpm = 112.0;
    // 40 bars: intro 4, theme 8, varied theme 8, bridge 8, full theme 8 and outro 4, the 160 beats
    // that b advances through below.
    song.bars = 40;
    song.reverb = ReverbParams{0.72, 0.45, 0.02, 1.0};
    song.reverbReturn = 0.35f;
    // The delay's first value is three quarters of a beat: 60 / 112 ≈ 0.536 s a beat, so about
    // 0.402 s.
    song.delay = DelayParams{60.0 / 112.0 * 0.75, 0.3, 3000.0, true};
    song.delayReturn = 0.25f;
    song.swing = 0.0;

    Track& melody = song.Add(band::Flute(), 0.34f, 0.1f, 0.25f, 0.25f);
    Track& bells = song.Add(band::Bell(), 0.13f, -0.2f, 0.3f, 0.2f);
    Track& arp = song.Add(band::Marimba(), 0.22f, -0.35f, 0.15f);
    Track& guitar = song.Add(band::NylonGuitar(), 0.4f, 0.4f, 0.2f, 0.15f);
    Track& pad = song.Add(band::WarmPad(0.5, 900.0), 0.09f, 0.0f, 0.35f);
    Track& bass = song.Add(band::UprightBass(), 0.75f, 0.0f, 0.05f);
    Track& kick = song.Add(band::SoftKick(), 0.6f, 0.0f, 0.05f);
    Track& snare = song.Add(band::BrushSnare(), 0.3f, 0.1f, 0.2f);
    Track& hat = song.Add(band::ClosedHat(), 0.12f, 0.3f, 0.1f);
    Track& shaker = song.Add(Shaker(0.04), 0.12f, -0.3f, 0.1f);
    Track& conga = song.Add(band::Conga(), 0.3f, -0.25f, 0.1f);

    // Orders of notes handed to Arpeggio; arpWide reaches index 5, while arpUp goes no higher than
    // 4.
    const std::vector<int> arpUp = {0, 1, 2, 3, 4, 3, 2, 1};
    const std::vector<int> arpWide = {0, 2, 4, 2, 3, 2, 4, 5};
    auto harmony =
        [&](double start, const std::vector<std::string>& bars, const std::vector<int>& order, bool full)
    {
        ForEachChord(start, 4, bars,
                     [&](double b, double beats, const std::string& chord)
                     {
                         pad.Chord(b, beats, chord, 53, 0.55f);
                         arp.Arpeggio(b, beats, chord, 60, order, 0.5, full ? 0.7f : 0.55f);
                         // A whole-bar chord gets a bass pattern filling 4 beats (1.5 + 0.5 + 1 +
                         // 0.5 + 0.5, or 2 + 2); each half-bar chord of "Bb C" gets 1 + 1 = 2
                         // beats, so the two bass lines do not overlap.
                         if (beats >= 4)
                             bass.Bass(b, chord, 36, full ? "R:1.5 F:0.5 O:1 F:0.5 T:0.5" : "R:2 F:2");
                         else
                             bass.Bass(b, chord, 36, "R:1 F:1");
                     });
    };
    auto drums = [&](double start, int bars, bool full, bool fill)
    {
        for (int bar = 0; bar < bars; ++bar)
        {
            double b = start + bar * 4.0;
            // last is the section's final bar, where a snare fill replaces the plain pattern when
            // fill is set; without full, that fill bar is the only one with any snare.
            bool last = bar == bars - 1;
            kick.Pattern(b, full ? "x.....x.x......." : "x.......x.......", 0.25);
            shaker.Pattern(b, full ? "xoxoxoxoxoxoxoxo" : "x.o.x.o.x.o.x.o.", 0.25);
            if (full)
            {
                hat.Pattern(b, "..x...x...x...x.", 0.25);
                snare.Pattern(b, last && fill ? "....x.......xoxx" : "....x.......x...", 0.25);
            }
            else if (last && fill)
                snare.Pattern(b, "............xoxx", 0.25, 60.0, 0.6f);
        }
    };

    double b = 0.0;
    // Intro
    harmony(b, kIntro, arpUp, false);
    drums(b, 4, false, true);
    // The bells enter at beat 12, the fourth and last bar of the intro, leading into the theme.
    bells.Phrase(b + 12.0, "C6:0.5 A5:0.5 G5:0.5 E5:0.5", 0, 0.6f);
    b += 16.0;
    // Theme
    harmony(b, kVerse, arpUp, true);
    drums(b, 8, true, true);
    melody.Phrase(b, std::string(kThemeHead) + kThemeTail);
    b += 32.0;
    // Theme varied, answered by the guitar
    harmony(b, kVerse, arpWide, true);
    drums(b, 8, true, true);
    melody.Phrase(b, std::string(kThemeHead) + kThemeTailVaried);
    // The guitar plays in the rests of the varied theme.
    guitar.Phrase(b, kAnswer, 0, 0.7f);
    b += 32.0;
    // Bridge: the relative minor, congas join, the bells take the tune
    harmony(b, kBridge, arpWide, true);
    drums(b, 8, true, true);
    bells.Phrase(b, kBridgeTune, 0, 0.75f);
    // -12 puts the flute an octave below the bells, which carry the tune.
    melody.Phrase(b, kBridgeTune, -12, 0.55f);
    for (int bar = 0; bar < 8; ++bar)
        conga.Pattern(b + bar * 4.0, "..x.x..x..x.x.xx", 0.25, 62.0, 0.6f);
    b += 32.0;
    // Theme in full: flute and bells together
    harmony(b, kVerse, arpUp, true);
    drums(b, 8, true, true);
    melody.Phrase(b, std::string(kThemeHead) + kThemeTail);
    // The bells double the flute an octave up.
    bells.Phrase(b, std::string(kThemeHead) + kThemeTail, 12, 0.5f);
    for (int bar = 0; bar < 8; ++bar)
        conga.Pattern(b + bar * 4.0, "..x.x..x..x.x.x.", 0.25, 57.0, 0.5f);
    b += 32.0;
    // Outro, turning back to the intro
    harmony(b, kIntro, arpUp, false);
    drums(b, 4, false, true);
    // Four bars, one per intro chord, with the guitar alone carrying a line over the returning
    // intro harmony.
    guitar.Phrase(
        b, "F4:1 A4:1 C5:1 F5:1 | D5:1 Bb4:1 F4:2 | A4:1 C5:1 F5:1 A5:1 | G5:1 E5:1 C5:1 D5:0.5 E5:0.5", 0,
        0.6f);
    return song;
}
} // namespace soundgen
