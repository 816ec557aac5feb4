// The whole game as the player starts it: settings, the start-up dialog, the renderer with its
// fall-back, the display, the gamepad, the game controller, and the settings written at the end;
// with the test harness's clock, input, screenshot, trace and stop options. Only main calls it.
#pragma once

#include "engine/KRenderers.h"
#include "game/GGame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EntryOptions
{
    bool showDialog = true;
    // Set from the command line: the dialog opens with them, and they are kept like its choices.
    std::optional<bool> fullscreen;
    std::optional<bool> gamepad;
    // Without one the settings choose (opengl=1 only when accelerated); with one, this run uses
    // that renderer whatever the driver, and the saved setting stays as it was.
    std::optional<KRenderer> renderer;
    bool virtualClock = false;
    uint32_t clockStep = 0; // ms per present on the virtual clock; 0: 60 Hz
    std::string inputScript;
    uint32_t stopAfter = 0; // presented frames, then the window is asked to close; 0: never
    std::vector<uint32_t> screenshotFrames;
    std::string screenshotFolder = ".";
    std::string tracePath; // "-" standard output, "" none
    // Each level and mini-game of the campaign switches input to its solution here, DIR/STAGE.txt
    // (an input script) or DIR/STAGE.dat (recorded moves), STAGE being "map1-1", "jungle",
    // "ptero" or "elevator"; without a file, the scripted input stops. Each starts as its own
    // harness starts it: on a virtual clock from 0, the C library's generator seeded with 1.
    std::string solutionsFolder;
    // Each level played writes its arrows here as recorded moves, "-map1-2" put before the
    // extension; "" records nothing.
    std::string recordPath;
    int32_t startWorld = 1;
    int32_t startLevel = 1;
    GFirstScreen firstScreen = GFirstScreen::Menu;
};

// The trace's columns while a level is played.
extern const char* const kGameTraceHeader;

// Runs the game in the working folder; returns the process's exit status.
int RunGame(const EntryOptions& options);
