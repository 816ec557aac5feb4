// minigamesolve jungle|ptero|elevator OUT: finds an input script that wins the mini-game from
// the harness's repeatable start and writes it to OUT.
#include "Solver.h"

#include "app/GameSettings.h"
#include "engine/KClock.h"
#include "engine/KRenderers.h"
#include "game/GGame.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    CMinigameKind kind;
    if (argc != 3 || !ParseMinigameName(argv[1], kind))
    {
        std::fprintf(stderr, "usage: minigamesolve jungle|ptero|elevator OUT\n");
        return 2;
    }
    // The clock and the null picture factory are set before the game is built, so the pictures it
    // loads come from that factory.
    InitClock();
    SetPictureFactory(MakeNullPicture);
    GameSettings settings;
    NullDisplay display;
    GGame game(&display, &settings, 60);
    Solver solver(game, display);

    Plan plan;
    bool solved;
    if (kind == CMinigameKind::ElevatorPuzzle)
        solved = solver.WalkSwitches(plan);
    else
    {
        // The run and the raid start from Right held for 7000 frames; Repair only edits within
        // that length.
        plan.assign(7000, kHoldRight);
        solved = solver.Repair(kind, plan);
    }
    if (!solved)
    {
        std::fprintf(stderr, "no solution found\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    // The header lines start with '#', as script comments; the plan's presses and releases follow.
    out << "# Wins the " << GetMinigameName(kind) << " mini-game from the harness's start (virtual clock).\n"
        << "# Written by tools/minigamesolve; write it again when the mini-game changes.\n"
        << PlanToScript(plan);
    // Checked after all writes, so any failed write gives 1.
    return out ? 0 : 1;
}
