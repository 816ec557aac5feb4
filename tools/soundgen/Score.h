// The music's score: tracks of notes in beats, a small text notation to write melodies, chords
// and drum patterns with, and the renderer that turns a song into a stereo mix.
#pragma once

#include "Space.h"
#include "Voices.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen
{
struct ScoreNote
{
    double beat = 0.0;
    double beats = 1.0;
    double pitch = 60.0; // MIDI note number
    float velocity = 0.8f;
};

struct Track
{
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f; // -1 left .. 1 right
    float reverbSend = 0.15f;
    float delaySend = 0.0f;
    double timingJitter = 0.004; // seconds, so repeated patterns do not sound machine-stamped
    double velocityJitter = 0.06;
    std::vector<ScoreNote> notes;

    // A melody in text: tokens "C5", "F#4:0.5", "Bb3:2>", "r:1" (rest). The number after ':' is a
    // length in beats and carries over to the next tokens; '>' accents, '<' softens; "|" marks a
    // bar for the reader. Returns the beat after the last token.
    double Phrase(double beat, std::string_view text, int transpose = 0, float velocity = 0.8f);
    // A step pattern: 'X' accent, 'x' hit, 'o' ghost, '.' rest; one character per step.
    double Pattern(double beat, std::string_view steps, double stepBeats, double pitch = 60.0,
                   float velocity = 0.8f);
    // A chord ("Am", "F", "G7", "Dm7", "Csus4", "E", "Bdim", "Fmaj7", "Cadd9") voiced upwards from
    // the lowest note at or above `low`.
    void Chord(double beat, double beats, std::string_view chord, int low, float velocity = 0.6f);
    // Broken chord: `order` lists chord-tone indices (0 = lowest; beyond the chord climbs octaves).
    void Arpeggio(double beat, double beats, std::string_view chord, int low, const std::vector<int>& order,
                  double stepBeats, float velocity = 0.6f);
    // A bass line over a chord: tokens "R" root, "T" third, "F" fifth, "O" octave, "S" seventh,
    // "+2"/"-1" semitones from the root, "r" rest; each may carry ":beats" and '>' / '<'.
    double Bass(double beat, std::string_view chord, int low, std::string_view text, float velocity = 0.8f);
    void Note(double beat, double beats, double pitch, float velocity = 0.8f)
    {
        notes.push_back({beat, beats, pitch, velocity});
    }
};

// Chord tones as MIDI notes at or above `low`, ascending.
std::vector<int> ChordNotes(std::string_view chord, int low);
// The root of a chord as a MIDI note at or above `low`.
int ChordRoot(std::string_view chord, int low);

struct Song
{
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 32;
    bool loops = true;        // looping pieces wrap their tails into the beginning
    double tailSeconds = 3.0; // extra time after the last bar of a piece that does not loop
    double swing = 0.0;       // fraction of a sixteenth that odd sixteenths are late by
    ReverbParams reverb;
    float reverbReturn = 0.3f;
    DelayParams delay;
    float delayReturn = 0.0f;
    std::deque<Track> tracks; // a deque, so a Track& from Add stays valid as more are added

    double SecondsPerBeat() const { return 60.0 / bpm; }
    double Beats() const { return double(bars * beatsPerBar); }
    double Seconds() const { return Beats() * SecondsPerBeat(); }
    Track& Add(Instrument instrument, float gain, float pan, float reverbSend, float delaySend = 0.0f);
};

Stereo RenderSong(const Song& song, uint64_t seed);
} // namespace soundgen
