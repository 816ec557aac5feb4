// The game's music, one function per piece; each returns the score, which the generator renders.
#pragma once

#include "Score.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen
{
Song TitleMusic();    // title.ogg: bright and inviting
Song JungleMusic();   // music1.ogg: percussion-led and playful
Song CavesMusic();    // music2.ogg: mysterious and echoing
Song VolcanoMusic();  // music3.ogg: driving and tense
Song GameOverMusic(); // gameover.ogg: short and sad

// Calls `play` for every chord of a run of bars; a bar may hold several chords ("Bb C"), which
// share it evenly. Returns the beat after the last bar.
double ForEachChord(double beat, int beatsPerBar, const std::vector<std::string>& bars,
                    const std::function<void(double beat, double beats, const std::string& chord)>& play);
} // namespace soundgen
