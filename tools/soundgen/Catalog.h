// Every file the generator makes: its name, what renders it and how it is mastered.
#pragma once

#include "Dsp.h"
#include "Score.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen
{
struct SoundSpec
{
    std::string name;                 // "click.ogg": effects go under sfx/, music at the top
    std::function<Mono(Rng&)> effect; // set for effects (mono)
    std::function<Song()> music;      // set for music (stereo)
    double trimDb = 0.0;              // offset from the common loudness target
    double seconds = 0.0;             // rough length, to start the longest jobs first
    bool loops = false;               // an effect played back to back (music says so in its Song)
    double bassDb = 0.0;              // music: shelf below 180 Hz on the finished mix
    double presenceDb = 0.0;          // music: bell around 1.2 kHz, where the melody sits
    double trebleDb = 0.0;            // music: shelf above 3 kHz

    bool IsMusic() const { return bool(music); }
    std::string RelativePath() const { return IsMusic() ? name : "sfx/" + name; }
    uint64_t Seed() const;
};

const std::vector<SoundSpec>& Catalog();
// The catalogue makes exactly the effects and the music of the game's list of data files; the
// differences, one a line, or nothing.
std::string CheckCatalogAgainstList();

struct FileReport
{
    std::string path;
    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;
    double loudness = 0.0;  // short-window maximum for effects, integrated for music
    double limitedDb = 0.0; // most gain the limiter took off
    size_t bytes = 0;
};

// Renders, masters and encodes one file into outDir; false (with a message) when it cannot be written.
bool GenerateFile(const SoundSpec& spec, const std::string& outDir, FileReport& report, std::string& error);
} // namespace soundgen
