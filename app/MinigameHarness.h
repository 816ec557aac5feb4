// Playing one mini-game directly, without the campaign around it: for the command line's
// --minigame and for the tool that finds the mini-games' solution scripts. Each run starts the
// same way, so a script that wins once wins every time.
#pragma once

#include "engine/KWindow.h"
#include "game/minigames/CElevatorPuzzle.h"
#include "game/minigames/CJungleHunt.h"
#include "game/minigames/CMinigameSetup.h"
#include "game/minigames/CPteroRaid.h"

#include <cstdint>
#include <functional>
#include <string>

class GGame;

// One presented frame: its number from 0, its trace line, and the state of the mini-game that
// runs (the other two are null). The state may be read, never changed.
struct MinigameFrame
{
    uint32_t number = 0;
    const char* trace = "";
    const CJungleHuntState* jungleHunt = nullptr;
    const CPteroRaidState* pteroRaid = nullptr;
    const CElevatorPuzzleState* elevatorPuzzle = nullptr;
};

struct MinigameRun
{
    CMinigameKind kind = CMinigameKind::JungleHunt;
    // Input script text, started at the mini-game's first frame; empty: the real devices.
    std::string script;
    // On the virtual clock, the run restarts it at 0 with this step (0: 60 Hz) just before its
    // first frame, so that the mini-game's seeds never depend on what came before.
    uint32_t virtualClockStep = 0;
    // Called at the end of every frame, before it is presented.
    std::function<void(const MinigameFrame&)> observer;
};

// Loads what the campaign would have ready by then (sounds, shared and hero pictures, the
// status record with 3 lives and full health, the health indicator, the world's music), then
// sets the mini-game up as the campaign does; as its stage begins, restarts the virtual clock,
// seeds the C library's generator with 1 and starts the script. Returns the mini-game's result
// (3 or 1).
int32_t PlayMinigame(GGame& game, KWindow* display, const MinigameRun& run);
