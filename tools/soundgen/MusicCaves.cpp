// music2.ogg, the caves: D minor, 76 beats a minute, mysterious and echoing. Water-drop bells and
// a low drone open it; an ocarina sings a slow tune into long echoes; a middle section turns dark
// through the flat second, and the tune returns an octave higher over a soft pulse.
#include "Music.h"

#include "Band.h"

namespace soundgen
{
namespace
{
const std::vector<std::string> kVerse = {"Dm", "Bb", "Gm", "A", "Dm", "C", "Bb", "A"};
const std::vector<std::string> kDark = {"Gm", "Dm", "Eb", "A", "Gm", "Dm", "Eb", "A7"};

constexpr const char* kTune =
    "A4:1.5 D5:0.5 F5:1 E5:1 | D5:1 C5:0.5 Bb4:0.5 D5:2 | Bb4:1.5 G4:0.5 D5:1 C5:1 | "
    "C#5:3 r:1 | A4:1.5 D5:0.5 F5:1 A5:1 | G5:1 E5:0.5 C5:0.5 E5:2 | "
    "F5:1 D5:1 Bb4:1 D5:1 | C#5:2 E5:1 A4:1";
constexpr const char* kDarkTune = "D5:2 Bb4:1 G4:1 | A4:2 F4:1 D5:1 | Eb5:1.5 D5:0.5 Bb4:1 G4:1 | "
                                  "A4:3 r:1 | G5:2 F5:1 D5:1 | F5:1 E5:0.5 D5:0.5 A4:2 | "
                                  "Bb4:1 G4:1 Eb5:1 D5:1 | C#5:2 E5:1 G5:1";
} // namespace

Song CavesMusic()
{
    Song song;
    song.bpm = 76.0;
    song.bars = 32;
    song.reverb = ReverbParams{0.92, 0.35, 0.04, 1.0};
    song.reverbReturn = 0.5f;
    song.delay = DelayParams{60.0 / 76.0 * 0.75, 0.45, 2200.0, true};
    song.delayReturn = 0.35f;

    Track& ocarina = song.Add(band::Ocarina(), 0.3f, 0.1f, 0.4f, 0.45f);
    Track& drops = song.Add(band::Bell(), 0.11f, -0.4f, 0.5f, 0.4f);
    Track& box = song.Add(band::MusicBox(), 0.1f, 0.45f, 0.45f, 0.35f);
    Track& pad = song.Add(band::WarmPad(1.2, 700.0), 0.11f, 0.0f, 0.5f);
    Track& drone = song.Add(band::Strings(), 0.05f, -0.15f, 0.4f);
    Track& bass = song.Add(band::UprightBass(), 0.8f, 0.0f, 0.15f);
    Track& tom = song.Add(band::Tom(), 0.32f, -0.2f, 0.35f);
    Track& kick = song.Add(band::SoftKick(), 0.45f, 0.0f, 0.15f);
    Track& rim = song.Add(band::Claves(), 0.09f, 0.35f, 0.4f, 0.3f);
    Track& shaker = song.Add(Shaker(0.05), 0.07f, -0.35f, 0.3f);

    auto harmony = [&](double start, const std::vector<std::string>& bars, bool moving)
    {
        ForEachChord(start, 4, bars,
                     [&](double b, double beats, const std::string& chord)
                     {
                         pad.Chord(b, beats, chord, 50, 0.5f);
                         bass.Bass(b, chord, 31, moving ? "R:2 F:1 O:1" : "R:4", 0.75f);
                         // Drops of water: a broken chord, slow and high.
                         drops.Arpeggio(b, beats, chord, 74, {0, 2, 1, 3}, 1.0, 0.45f);
                     });
    };
    auto pulse = [&](double start, int bars, bool full)
    {
        for (int bar = 0; bar < bars; ++bar)
        {
            double b = start + bar * 4.0;
            kick.Pattern(b, "x.......x.......", 0.25, 60.0, 0.6f);
            tom.Pattern(b, full ? "......x.......x." : "..............x.", 0.25, 45.0, 0.55f);
            rim.Pattern(b, "....x.......x..o", 0.25, 79.0);
            if (full)
                shaker.Pattern(b, "..x...x...x...xo", 0.25);
        }
    };

    double b = 0.0;
    // Opening: drone and water drops, a tom far away
    drone.Note(b, 16.0, 38.0, 0.5f);
    drone.Note(b, 16.0, 45.0, 0.4f);
    ForEachChord(b, 4, {"Dm", "Dm", "Bb", "A"},
                 [&](double bb, double beats, const std::string& chord)
                 {
                     drops.Arpeggio(bb, beats, chord, 74, {0, 2, 1, 3}, 1.0, 0.45f);
                     bass.Bass(bb, chord, 31, "R:4", 0.6f);
                 });
    tom.Pattern(b, "x...............|........x.......|x...............|........x...x...", 0.25, 43.0, 0.5f);
    b += 16.0;
    // The tune
    harmony(b, kVerse, false);
    pulse(b, 8, false);
    ocarina.Phrase(b, kTune);
    b += 32.0;
    // Dark middle: the flat second and the music box answering
    harmony(b, kDark, true);
    pulse(b, 8, true);
    ocarina.Phrase(b, kDarkTune, 0, 0.7f);
    box.Phrase(b + 2.0,
               "Bb5:0.5 D6:0.5 G6:1 | r:2 F6:0.5 D6:0.5 A5:1 | r:2 G6:0.5 Eb6:0.5 Bb5:1 | r:2 "
               "E6:0.5 C#6:0.5 A5:1 | r:2 D6:0.5 Bb5:0.5 G5:1 | r:2 A5:0.5 F5:0.5 D5:1 | r:2 Bb5:0.5 "
               "G5:0.5 Eb5:1 | r:2 C#6:1 A5:1",
               0, 0.55f);
    b += 32.0;
    // The tune an octave up, the pulse fuller
    harmony(b, kVerse, true);
    pulse(b, 8, true);
    ocarina.Phrase(b, kTune, 12, 0.6f);
    box.Phrase(b, kTune, 0, 0.4f);
    b += 32.0;
    // Fading back into the opening's stillness
    drone.Note(b, 16.0, 38.0, 0.45f);
    ForEachChord(b, 4, {"Dm", "Bb", "Gm", "A"},
                 [&](double bb, double beats, const std::string& chord)
                 {
                     pad.Chord(bb, beats, chord, 50, 0.4f);
                     drops.Arpeggio(bb, beats, chord, 74, {3, 1, 2, 0}, 1.0, 0.4f);
                     bass.Bass(bb, chord, 31, "R:4", 0.6f);
                 });
    ocarina.Phrase(b, "A5:3 F5:1 | D5:4 | D5:2 Bb4:2 | A4:4", 0, 0.5f);
    tom.Pattern(b, "x...............|........x.......|x...............|........x...x...", 0.25, 43.0, 0.5f);
    return song;
}
} // namespace soundgen
