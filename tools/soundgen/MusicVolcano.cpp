// music3.ogg, the volcano: E minor, 138 beats a minute, driving and tense. A distorted bass
// ostinato and taikos under brass stabs; a saw lead sings the theme; a middle section leans on
// the flat second for dread; the theme comes back with everything on top.
#include "Music.h"

#include "Band.h"

namespace soundgen
{
namespace
{
// Each list is eight bars with one chord per bar; ostinato relies on that, since its bass pattern
// ignores the chord's length.
const std::vector<std::string> kRiffBars = {"Em", "Em", "C", "D", "Em", "Em", "C", "B"};
const std::vector<std::string> kTheme = {"Em", "C", "D", "B", "Em", "C", "Am", "B7"};
// F sits a semitone above the E of the Em chords it alternates with.
const std::vector<std::string> kDread = {"F", "Em", "F", "Em", "G", "F", "D", "B7"};

// Head and tail are four 4-beat bars each, joined into eight bars; the trailing space keeps the
// head's last note apart from the tail's first.
constexpr const char* kThemeHead = "E5:0.5 F#5:0.5 G5:1 B5:1 A5:0.5 G5:0.5 | E5:1.5 G5:0.5 C6:1 B5:1 | "
                                   "A5:1 F#5:0.5 D5:0.5 A5:1 B5:1 | B5:2 D#5:1 F#5:1 ";
constexpr const char* kThemeTail = "G5:0.5 A5:0.5 B5:1 E6:1 D6:0.5 B5:0.5 | C6:1.5 B5:0.5 G5:1 E5:1 | "
                                   "A5:1 C6:1 B5:0.5 A5:0.5 G5:1 | F#5:2 D#5:1 B4:1";
// Takes the place of kThemeTail in the last theme section, set higher and ending on D#6 rather
// than B4.
constexpr const char* kThemeTailHigh = "B5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1 | E6:1.5 D6:0.5 C6:1 G5:1 | "
                                       "A5:0.5 B5:0.5 C6:1 E6:1 D6:1 | D#6:2 B5:1 F#5:1";
constexpr const char* kDreadTune =
    "A5:1.5 G5:0.5 F5:1 E5:1 | G5:2 B4:2 | A5:1.5 C6:0.5 A5:1 F5:1 | G5:3 r:1 | "
    "B5:1.5 D6:0.5 B5:1 G5:1 | A5:1.5 F5:0.5 C6:2 | F#5:1 A5:1 D6:1 C6:1 | "
    "B5:2 D#5:1 F#5:1";
} // namespace

Song VolcanoMusic()
{
    Song song;
    song.bpm = 138.0;
    // 60 bars: intro 4, riff 8, theme 8, riff 8, break 4, dread 8, theme 8, high theme 8 and outro
    // 4.
    song.bars = 60;
    song.reverb = ReverbParams{0.55, 0.55, 0.01, 1.0};
    song.reverbReturn = 0.25f;
    // Half a beat: 60 / 138 ≈ 0.435 s a beat, so about 0.217 s.
    song.delay = DelayParams{60.0 / 138.0 * 0.5, 0.25, 2500.0, true};
    song.delayReturn = 0.15f;

    Track& lead = song.Add(band::SawLead(), 0.26f, 0.1f, 0.2f, 0.3f);
    Track& brass = song.Add(band::BrassStab(), 0.11f, -0.2f, 0.2f);
    Track& strings = song.Add(band::Strings(), 0.07f, 0.25f, 0.3f);
    Track& bass = song.Add(band::DriveBass(), 0.17f, 0.0f, 0.03f);
    Track& kick = song.Add(band::PunchKick(), 0.36f, 0.0f, 0.03f);
    Track& snare = song.Add(band::TightSnare(), 0.4f, 0.05f, 0.15f);
    Track& hat = song.Add(band::ClosedHat(), 0.13f, 0.35f, 0.05f);
    Track& crash = song.Add(band::Crash(), 0.12f, -0.3f, 0.2f);
    Track& taiko = song.Add(band::Taiko(), 0.34f, -0.15f, 0.2f);
    Track& tom = song.Add(band::Tom(), 0.4f, 0.3f, 0.15f);

    auto ostinato = [&](double start, const std::vector<std::string>& bars, bool stabs)
    {
        ForEachChord(start, 4, bars,
                     [&](double b, double beats, const std::string& chord)
                     {
                         // The bass pattern is eight half-beat steps, 4 beats, laid down for each
                         // chord whatever its length; (void)beats below marks that length as
                         // unused.
                         bass.Bass(b, chord, 33, "R:0.5> R:0.5 O:0.5 R:0.5 R:0.5> F:0.5 R:0.5 O:0.5");
                         if (stabs)
                             for (double at : {0.0, 0.75, 1.5, 2.5, 3.0})
                                 brass.Chord(b + at, 0.25, chord, 59, at == 0.0 ? 0.8f : 0.6f);
                         (void)beats;
                     });
    };
    auto drums = [&](double start, int bars, bool full, bool fill)
    {
        // A crash marks the first beat of every section that calls drums.
        crash.Note(start, 1.0, 60.0, 0.8f);
        for (int bar = 0; bar < bars; ++bar)
        {
            double b = start + bar * 4.0;
            // last is true only on the section's final bar and only when fill is set; every call
            // below sets it.
            bool last = fill && bar == bars - 1;
            kick.Pattern(b, full ? "x.....x.x.x....." : "x.......x.......", 0.25);
            // Taiko alternates two patterns on even and odd bars, so its figure repeats every two
            // bars.
            taiko.Pattern(b, bar % 2 == 0 ? "x.........x....." : "x.....x...x..x..", 0.25, 40.0, 0.8f);
            if (full)
            {
                hat.Pattern(b, "xoxoXoxoxoxoXoxo", 0.25);
                snare.Pattern(b, last ? "....x.......xxxx" : "....x.......x...", 0.25);
            }
            if (last)
                tom.Pattern(b + 2.0, "x.x.x.xx", 0.25, 50.0);
        }
    };

    double b = 0.0;
    // Intro: taikos and the bass alone
    ostinato(b, {"Em", "Em", "C", "B"}, false);
    drums(b, 4, false, true);
    b += 16.0;
    // Riff with stabs
    ostinato(b, kRiffBars, true);
    drums(b, 8, true, true);
    b += 32.0;
    // Theme
    ostinato(b, kTheme, false);
    drums(b, 8, true, true);
    lead.Phrase(b, std::string(kThemeHead) + kThemeTail);
    ForEachChord(b, 4, kTheme,
                 [&](double bb, double beats, const std::string& chord)
                 { strings.Chord(bb, beats, chord, 52, 0.5f); });
    b += 32.0;
    // Riff again, the lead answering the stabs
    ostinato(b, kRiffBars, true);
    drums(b, 8, true, true);
    lead.Phrase(b,
                "r:2 B5:0.5 G5:0.5 E5:1 | r:4 | r:2 E6:0.5 D6:0.5 C6:1 | r:2 F#5:0.5 A5:0.5 D6:1 | "
                "r:2 B5:0.5 G5:0.5 E5:1 | r:4 | r:2 G5:0.5 A5:0.5 C6:1 | D#6:2 B5:2",
                0, 0.7f);
    b += 32.0;
    // Break: only drums, the bass holding
    for (int bar = 0; bar < 4; ++bar)
    {
        // The break calls neither ostinato nor drums, so there is no crash, kick or hat; the bass
        // holds Em each bar and the toms roll through the fourth bar.
        taiko.Pattern(b + bar * 4.0, "x..x..x.x..x.x..", 0.25, 40.0, 0.85f);
        tom.Pattern(b + bar * 4.0, bar == 3 ? "x.x.x.x.xxxxxxxx" : "......x.......x.", 0.25, 50.0, 0.6f);
        bass.Bass(b + bar * 4.0, "Em", 33, "R:3 R:0.5 F:0.5");
    }
    b += 16.0;
    // Dread: the flat second
    ostinato(b, kDread, false);
    drums(b, 8, true, true);
    lead.Phrase(b, kDreadTune, 0, 0.75f);
    ForEachChord(b, 4, kDread,
                 [&](double bb, double beats, const std::string& chord)
                 {
                     strings.Chord(bb, beats, chord, 52, 0.6f);
                     // A half-beat brass chord on each bar's downbeat stands in for ostinato's
                     // stabs, which are off in this section.
                     brass.Chord(bb, 0.5, chord, 59, 0.7f);
                 });
    b += 32.0;
    // Theme, stabs underneath
    ostinato(b, kTheme, true);
    drums(b, 8, true, true);
    lead.Phrase(b, std::string(kThemeHead) + kThemeTail);
    b += 32.0;
    // Theme high, strings on top
    ostinato(b, kTheme, true);
    drums(b, 8, true, true);
    lead.Phrase(b, std::string(kThemeHead) + kThemeTailHigh);
    // The strings start at 64, 12 above the 52 of the first theme section, so they lie higher,
    // over the lead.
    ForEachChord(b, 4, kTheme,
                 [&](double bb, double beats, const std::string& chord)
                 { strings.Chord(bb, beats, chord, 64, 0.5f); });
    b += 32.0;
    // Outro into the intro
    ostinato(b, {"Em", "Em", "C", "B"}, false);
    drums(b, 4, false, true);
    return song;
}
} // namespace soundgen
