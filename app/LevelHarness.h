// Plays one level directly, without the menus: what the test harness and level designers run.
// It makes what PlayLevel needs (display, game services, pictures, status and health), drives
// the level frame by frame with the chosen clock and input, and writes screenshots and a
// per-frame trace. Only the entry point calls it.
#pragma once

#include "engine/KRenderers.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct GameSettings;

struct LevelHarnessOptions
{
    int32_t world = 1;
    int32_t level = 1;
    KRenderer renderer = KRenderer::Software;
    bool virtualClock = false;
    uint32_t clockStep = 0;    // ms per present on the virtual clock; 0: 60 Hz
    std::string inputScript;   // a KInputScript file
    std::string recordedMoves; // 8-byte records in the format of "menumoves.dat"
    bool menuReplay = false;   // play as the menu's background: data\menumoves.dat through ReplayStep
    uint32_t stopAfter = 0;    // frames; 0: play to the level's end
    std::vector<uint32_t> screenshotFrames;
    std::string screenshotFolder = ".";
    std::string tracePath;  // "-" standard output, "" none
    std::string recordPath; // where the arrows played are written as recorded moves; "" none
};

// The trace's columns, in order: the hero, his status and the wheel, the level's ending, and
// "world", a digest of everything else that moves (see game/GStateDigest.h). Floats are exact.
extern const char* const kLevelTraceHeader;

class GLevel;
class GHero;
// One frame's columns as the header names them, without the frame number.
std::string LevelTraceColumns(const GLevel& level, const GHero& status);

// Turns recorded moves into an input script whose frame 0 is the level's first frame; false
// with a message when the records are not moves of the arrow keys.
bool RecordedMovesToScript(const std::vector<uint8_t>& records, std::string& script, std::string& error);

struct GMenuMove;
// Writes moves as 8-byte records in the format of "menumoves.dat", which --moves replays.
// False, with the reason printed, when the file cannot be written.
bool WriteRecordedMoves(const std::string& path, const std::vector<GMenuMove>& moves);

// What every harness run opens first: the clock the options ask for, the settings with their
// renderer, the 800 x 600 display and the data archive. Null, with the reason printed, when the
// display cannot be opened.
std::unique_ptr<KWindow> OpenHarnessDisplay(const LevelHarnessOptions& options, GameSettings& settings);

// The trace the options name: standard output for "-", none for "". False, with the reason
// printed, when the file cannot be written.
bool OpenHarnessTrace(const std::string& path, std::FILE*& trace);

// Plays the level; returns the process's exit status (0 when the level ran, whatever its end).
int RunLevelHarness(const LevelHarnessOptions& options);
