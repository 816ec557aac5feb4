// The one way a mini-game is set up and played, for the campaign and for the harness that plays
// one directly (--minigame, the solver, the tests), so that the two cannot drift: what each
// mini-game is handed, which world's tiles and music go with it, and its stage name.
#pragma once

#include "game/GTexts.h"
#include "game/minigames/CMinigame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GGame;

struct CMinigameInfo
{
    CMinigameKind kind;
    const char* name;  // the stage's name: "jungle", "ptero" or "elevator"
    const char* tiles; // the world's tiles it is handed, or null
    const char* music; // the world's music, playing when the campaign gets there
    const char* card;  // the campaign's title card: its backdrop and its text
    GText cardText;
};

const CMinigameInfo& GetMinigameInfo(CMinigameKind kind);
const char* GetMinigameName(CMinigameKind kind);
// "jungle", "ptero" or "elevator".
bool ParseMinigameName(const std::string& name, CMinigameKind& kind);

std::unique_ptr<CMinigame> MakeMinigame(CMinigameKind kind, const CMinigameParts& parts);

struct CMinigameHooks
{
    // The stage begins, just before the mini-game is made (the clock and the random generator
    // may be set here: the puzzle seeds from the clock when it is made). False: it is not played.
    std::function<bool()> begin;
    // The mini-game is made and its first frame is next.
    std::function<void(CMinigame&)> made;
};

// Loads what the mini-game is handed (the world's tiles; for the jungle hunt, when no loading
// screen made the level, a level with its dinosaurs), then begin, make, made, and plays it with
// the controller's status, health indicator and wheel. Returns its result, kFailed when begin
// said no.
int32_t RunMinigame(GGame& game, KWindow* display, CMinigameKind kind, const CMinigameHooks& hooks);
