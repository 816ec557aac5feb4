// The command line's --minigame=NAME: one mini-game played on the real display with the options
// of the single-level harness (renderer, clock, script or moves, frames, screenshots, trace).
// Only the entry point calls it.
#pragma once

#include "app/LevelHarness.h"
#include "app/MinigameHarness.h"

// Plays the mini-game and prints "result N" (3 passed, 1 failed or closed); returns the process's
// exit status (0 when the mini-game ran, whatever its end).
int RunMinigameHarness(const LevelHarnessOptions& options, CMinigameKind kind);
