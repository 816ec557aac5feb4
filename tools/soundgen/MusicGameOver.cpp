// gameover.ogg: A minor, 66 beats a minute, short and sad. A music box sighs a falling tune over
// strings and a slow bass, a timpani tolls, and it ends on the minor chord dying away.
#include "Music.h"

#include "Band.h"

namespace soundgen
{
Song GameOverMusic()
{
    Song song;
    song.bpm = 66.0;
    song.bars = 5;
    song.loops = false;
    song.tailSeconds = 4.0;
    song.reverb = ReverbParams{0.85, 0.4, 0.03, 1.0};
    song.reverbReturn = 0.45f;
    song.delay = DelayParams{60.0 / 66.0 * 0.5, 0.3, 2500.0, true};
    song.delayReturn = 0.15f;

    Track& box = song.Add(band::MusicBox(), 0.28f, 0.15f, 0.4f, 0.3f);
    Track& flute = song.Add(band::Flute(), 0.22f, -0.1f, 0.35f, 0.2f);
    Track& strings = song.Add(band::Strings(), 0.09f, 0.0f, 0.4f);
    Track& bass = song.Add(band::UprightBass(), 0.75f, 0.0f, 0.1f);
    Track& timpani = song.Add(band::Timpani(), 0.5f, -0.2f, 0.3f);
    Track& brush = song.Add(band::BrushSnare(), 0.12f, 0.3f, 0.3f);

    const std::vector<std::string> bars = {"Am", "F", "Dm", "E", "Am"};
    ForEachChord(0.0, 4, bars,
                 [&](double b, double beats, const std::string& chord)
                 {
                     bool last = b >= 16.0;
                     strings.Chord(b, last ? 6.0 : beats, chord, 57, 0.55f);
                     bass.Bass(b, chord, 33, last ? "R:4" : "R:2 F:2", 0.7f);
                     timpani.Bass(b, chord, 40, "R:4", last ? 0.9f : 0.6f);
                     if (!last)
                         brush.Pattern(b, "..x...x.", 0.5, 60.0, 0.45f);
                 });
    box.Phrase(0.0,
               "E6:1 C6:1 A5:1 B5:1 | C6:1.5 A5:0.5 F5:2 | F5:1 E5:1 D5:1 F5:1 | E5:1.5 D5:0.5 B4:2 | A4:4");
    flute.Phrase(4.0, "r:1 C5:1 A4:2 | r:1 F4:1 A4:2 | G#4:3 B4:1 | A4:4", 0, 0.6f);
    return song;
}
} // namespace soundgen
