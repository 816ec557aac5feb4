// Finding input scripts that win the mini-games by playing them: the run and the raid by
// repairing a plan of held keys where the hero is first hit, the puzzle by walking the switches
// through every lamp pattern.
#pragma once

#include "NullDevices.h"
#include "app/MinigameHarness.h"

#include <cstdint>
#include <string>
#include <vector>

class GGame;

// Keys held in each frame.
enum HeldKey : uint8_t
{
    kHoldLeft = 1,
    kHoldUp = 2,
    kHoldDown = 4,
    kHoldRight = 8,
};
using Plan = std::vector<uint8_t>;

// The plan as an input script: a press or release wherever the held keys change.
std::string PlanToScript(const Plan& plan);

struct Outcome
{
    int32_t result = 0;
    uint32_t frames = 0;
    bool hit = false; // the hero was hit (the run stops there)
    uint32_t hitFrame = 0;
    float progress = 0; // distance covered when it stopped
};

class Solver
{
public:
    Solver(GGame& game, NullDisplay& display) : m_game(game), m_display(display) {}

    // Plays the plan until the hero is first hit, the mini-game ends, or horizon frames.
    Outcome Play(CMinigameKind kind, const Plan& plan, uint32_t horizon);
    // Changes the plan where the hero is first hit until he gets through untouched.
    bool Repair(CMinigameKind kind, Plan& plan);
    // Walks the switches so that the lamps go through all 16 patterns, one switch at a time.
    bool WalkSwitches(Plan& plan);

private:
    GGame& m_game;
    NullDisplay& m_display;
};
