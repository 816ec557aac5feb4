// music1.ogg, the jungle: G mixolydian, 100 beats a minute with a light swing, led by hand drums
// and a log drum; a marimba riff, a whistled tune that is answered by the kalimba, a drum break
// with call and response, and a bridge before the riff comes home.
#include "Music.h"

#include "Band.h"

namespace soundgen
{
namespace
{
const std::vector<std::string> kGroove = {"G", "F", "C", "G", "G", "F", "C", "D"};
const std::vector<std::string> kBridge = {"Em", "C", "D", "G", "Em", "C", "Am", "D"};

constexpr const char* kRiff = "G4:0.5 r:0.5 B4:0.5 D5:0.5 r:0.5 B4:0.5 C5:0.5 B4:0.5";
constexpr const char* kTune = "D5:0.5 E5:0.5 G5:1 E5:0.5 D5:0.5 B4:1 | F5:1 E5:0.5 D5:0.5 C5:2 | "
                              "E5:0.5 G5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 | D5:3 r:1 | "
                              "D5:0.5 E5:0.5 G5:1 E5:0.5 D5:0.5 B4:1 | F5:1 A5:0.5 G5:0.5 F5:1 E5:1 | "
                              "E5:0.5 D5:0.5 C5:1 E5:0.5 G5:0.5 C6:1 | A5:2 F#5:1 r:1";
constexpr const char* kTuneLate = "G5:0.5 A5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 | F5:1 G5:0.5 F5:0.5 C5:2 | "
                                  "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 | B5:3 r:1 | "
                                  "D6:0.5 C6:0.5 B5:1 A5:0.5 G5:0.5 D5:1 | F5:1 A5:0.5 G5:0.5 F5:1 E5:1 | "
                                  "E5:0.5 D5:0.5 C5:1 E5:0.5 G5:0.5 C6:1 | A5:2 F#5:1 r:1";
constexpr const char* kBridgeTune =
    "B4:1.5 E5:0.5 G5:2 | G5:1 E5:1 C5:2 | A4:1.5 D5:0.5 F#5:2 | G5:1 D5:1 B4:2 | "
    "B4:1.5 E5:0.5 G5:1 B5:1 | A5:1 G5:1 E5:2 | C5:1 E5:1 A5:1 G5:1 | F#5:2 A5:2";
} // namespace

Song JungleMusic()
{
    Song song;
    song.bpm = 100.0;
    song.bars = 52;
    song.swing = 0.22;
    song.reverb = ReverbParams{0.6, 0.5, 0.015, 1.0};
    song.reverbReturn = 0.3f;
    song.delay = DelayParams{60.0 / 100.0 * 0.75, 0.28, 2800.0, true};
    song.delayReturn = 0.2f;

    Track& whistle = song.Add(band::Ocarina(), 0.3f, 0.15f, 0.25f, 0.3f);
    Track& kalimba = song.Add(band::Kalimba(), 0.3f, -0.3f, 0.2f, 0.2f);
    Track& marimba = song.Add(band::Marimba(), 0.28f, 0.3f, 0.15f);
    Track& pad = song.Add(band::WarmPad(0.3, 800.0), 0.07f, 0.0f, 0.3f);
    Track& bass = song.Add(band::WoodBass(), 0.55f, 0.0f, 0.05f);
    Track& kick = song.Add(band::SoftKick(), 0.55f, 0.0f, 0.05f);
    Track& conga = song.Add(band::Conga(), 0.42f, -0.35f, 0.12f);
    Track& bongo = song.Add(band::Bongo(), 0.3f, 0.4f, 0.12f);
    Track& logDrum = song.Add(band::LogDrum(), 0.38f, -0.1f, 0.15f);
    Track& shaker = song.Add(Shaker(0.035), 0.14f, 0.25f, 0.1f);
    Track& claves = song.Add(band::Claves(), 0.14f, 0.5f, 0.15f);

    // The groove that runs under everything; `busy` adds the bongos and the claves' clave.
    auto drums = [&](double start, int bars, bool busy, bool fill)
    {
        for (int bar = 0; bar < bars; ++bar)
        {
            double b = start + bar * 4.0;
            bool last = fill && bar == bars - 1;
            kick.Pattern(b, "x.....x...x.....", 0.25);
            shaker.Pattern(b, "xoxoxoxoxoxoxoxo", 0.25);
            // Congas: the open tone high, slaps and mutes around it.
            conga.Pattern(b, last ? "x.x.x.x.xxx.xxxx" : "..x.o.x...x.o.xx", 0.25, 67.0);
            conga.Pattern(b, "o.......o.......", 0.25, 62.0);
            if (busy)
            {
                bongo.Pattern(b, "x.ox.xo.x.ox.xo.", 0.25, 71.0, 0.6f);
                claves.Pattern(b, bar % 2 == 0 ? "x..x..x.....x.x." : "..x.x...x..x..x.", 0.25, 84.0);
            }
        }
    };
    auto groove = [&](double start, const std::vector<std::string>& bars, bool riff)
    {
        ForEachChord(start, 4, bars,
                     [&](double b, double beats, const std::string& chord)
                     {
                         bass.Bass(b, chord, 36, "R:0.75 R:0.25 r:0.5 F:0.5 O:0.5 r:0.5 F:0.5 T:0.5");
                         pad.Chord(b, beats, chord, 55, 0.45f);
                         logDrum.Bass(b, chord, 55, "R:1.5 F:0.5 r:0.5 O:0.5 F:1", 0.7f);
                         if (riff)
                             marimba.Arpeggio(b, beats, chord, 60, {0, 1, 2, 1, 3, 2, 1, 2}, 0.5, 0.65f);
                     });
    };

    double b = 0.0;
    // Drums alone, then the log drum and bass come in.
    drums(b, 4, false, true);
    logDrum.Pattern(b + 8.0, "x..x..x.x.x.x...x..x..x.xxx.x.x.", 0.25, 55.0, 0.6f);
    b += 16.0;
    // Groove with the marimba riff
    groove(b, kGroove, true);
    drums(b, 8, false, true);
    for (int bar = 0; bar < 8; bar += 2)
        kalimba.Phrase(b + bar * 4.0, kRiff, 12, 0.5f);
    b += 32.0;
    // The tune
    groove(b, kGroove, true);
    drums(b, 8, true, true);
    whistle.Phrase(b, kTune);
    b += 32.0;
    // The tune again, the kalimba answering a bar behind
    groove(b, kGroove, false);
    drums(b, 8, true, true);
    whistle.Phrase(b, kTuneLate);
    kalimba.Phrase(b + 4.0,
                   "r:2 F5:0.5 A5:0.5 C6:1 | r:6 | E6:0.5 D6:0.5 B5:1 | r:6 | F5:0.5 G5:0.5 A5:1 | "
                   "r:6 | C6:0.5 A5:0.5 F#5:1",
                   0, 0.6f);
    b += 32.0;
    // Break: drums call, the log drum answers
    for (int bar = 0; bar < 4; ++bar)
    {
        double bb = b + bar * 4.0;
        conga.Pattern(bb, "x.x.xx.x........", 0.25, 67.0);
        conga.Pattern(bb, "x.........x.....", 0.25, 62.0);
        bongo.Pattern(bb, "........x.x.xxx.", 0.25, 71.0);
        logDrum.Phrase(bb + 2.0, bar % 2 == 0 ? "G4:0.5 A4:0.5 B4:0.5 D5:0.5" : "D5:0.5 B4:0.5 A4:0.5 G4:0.5",
                       0, 0.7f);
        shaker.Pattern(bb, "xoxoxoxoxoxoxoxo", 0.25);
        kick.Pattern(bb, "x.......x.......", 0.25);
    }
    b += 16.0;
    // Bridge in the relative minor
    groove(b, kBridge, true);
    drums(b, 8, true, true);
    whistle.Phrase(b, kBridgeTune, 0, 0.75f);
    kalimba.Phrase(b, kBridgeTune, -12, 0.4f);
    b += 32.0;
    // Home: riff and tune together
    groove(b, kGroove, true);
    drums(b, 8, true, true);
    whistle.Phrase(b, kTune);
    kalimba.Phrase(b, kTune, 12, 0.3f);
    b += 32.0;
    // Outro to the drums of the start
    ForEachChord(b, 4, {"G", "F", "C", "D"},
                 [&](double bb, double, const std::string& chord)
                 {
                     bass.Bass(bb, chord, 36, "R:1.5 F:0.5 r:1 R:1");
                     marimba.Chord(bb, 1.0, chord, 60, 0.5f);
                 });
    drums(b, 4, false, true);
    return song;
}
} // namespace soundgen
