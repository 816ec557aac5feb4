// Playing plans and repairing them.
#include "Solver.h"

#include "engine/KClock.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace
{
// Index k names the key of bit 1 << k, matching HeldKey (Left 1, Up 2, Down 4, Right 8);
// PlanToScript depends on this order.
constexpr const char* kKeyNames[4] = {"Left", "Up", "Down", "Right"};

// Where each switch is reached from the ground (hero x), switch by switch.
constexpr float kSwitchFrom = 120;
// Switch i is in reach for hero x from 120 + 150 i to 185 + 150 i; WalkSwitches aims 8 inside each
// end, so for switch 2 the hero stops between 428 and 477.
constexpr float kSwitchTo = 185;
constexpr float kSwitchStep = 150;
// An order of switch flips that visits every pattern with the least walking.
constexpr int kFlips[15] = {0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1, 0};

// A named edit applied to a copy of the plan at a start frame; the hit frame lets an edit reach
// past the point where the hero was hit.
struct Change
{
    const char* name;
    std::function<void(Plan&, size_t start, size_t hit)> apply;
};

// Stops at the plan's end, so an edit never makes the plan longer.
void Hold(Plan& plan, size_t from, size_t count, uint8_t keys)
{
    for (size_t f = from; f < from + count && f < plan.size(); ++f)
        plan[f] = keys;
}

std::vector<Change> ChangesFor(CMinigameKind kind)
{
    std::vector<Change> changes;
    if (kind == CMinigameKind::JungleHunt)
    {
        // Only frame s changes: Up is held for that one frame and the old keys take over on the
        // next.
        changes.push_back({"jump", [](Plan& p, size_t s, size_t) { p[s] = kHoldRight | kHoldUp; }});
        changes.push_back({"jump on the spot", [](Plan& p, size_t s, size_t)
                           {
                               Hold(p, s, 40, 0);
                               p[s] = kHoldUp;
                           }});
        // Held from s to 40 frames past the hit, h - s + 40 frames; for s = 100 and h = 130 that
        // is 70 frames, up to frame 169.
        changes.push_back({"crouch", [](Plan& p, size_t s, size_t h) { Hold(p, s, h - s + 40, kHoldDown); }});
        changes.push_back({"crouch on", [](Plan& p, size_t s, size_t h)
                           { Hold(p, s, h - s + 40, kHoldRight | kHoldDown); }});
    }
    // Each length adds one back and one wait, ten changes in all, fourteen for the jungle run.
    for (size_t length : {10, 20, 35, 50, 80})
    {
        changes.push_back({"back", [length](Plan& p, size_t s, size_t) { Hold(p, s, length, kHoldLeft); }});
        changes.push_back({"wait", [length](Plan& p, size_t s, size_t) { Hold(p, s, length, 0); }});
    }
    return changes;
}

// Higher is better: untouched beats hit, then further.
double Score(const Outcome& outcome)
{
    // A win scores 1e9, above anything else; an unhit run gets 1e6 over a hit one, so progress
    // only orders runs that agree on being hit: hit at 300 scores 300, unhit at 200 scores
    // 1000200.
    if (outcome.result == 3)
        return 1e9;
    return (outcome.hit ? 0.0 : 1e6) + double(outcome.progress);
}
} // namespace

std::string PlanToScript(const Plan& plan)
{
    std::string script;
    // Starts with nothing held, so leading empty frames write nothing and an all-zero plan gives
    // an empty script; {8, 8, 10, 8} gives "0: press Right", "2: press Up", "3: release Up".
    uint8_t held = 0;
    for (size_t f = 0; f < plan.size(); ++f)
    {
        if (plan[f] == held)
            continue;
        std::string line = std::to_string(f) + ":";
        const char* separator = " ";
        for (int k = 0; k < 4; ++k)
        {
            const uint8_t bit = uint8_t(1 << k);
            if ((plan[f] & bit) == (held & bit))
                continue;
            line += separator;
            line += (plan[f] & bit) ? "press " : "release ";
            line += kKeyNames[k];
            separator = ", ";
        }
        script += line + "\n";
        held = plan[f];
    }
    return script;
}

Outcome Solver::Play(CMinigameKind kind, const Plan& plan, uint32_t horizon)
{
    Outcome outcome;
    MinigameRun run;
    run.kind = kind;
    run.script = PlanToScript(plan);
    // An all-zero plan makes an empty script, so a comment line is passed in its place.
    if (run.script.empty())
        run.script = "# no keys\n";
    // Called after each played frame and writes into outcome by reference; progress is set only by
    // the run and the raid.
    run.observer = [&](const MinigameFrame& frame)
    {
        outcome.frames = frame.number + 1;
        bool hit = false;
        if (frame.jungleHunt)
        {
            hit = frame.jungleHunt->hit;
            outcome.progress = frame.jungleHunt->distance;
        }
        else if (frame.pteroRaid)
        {
            hit = frame.pteroRaid->hit;
            outcome.progress = frame.pteroRaid->distance;
        }
        else if (frame.elevatorPuzzle)
            hit = frame.elevatorPuzzle->caught;
        // Only the first hit counts: its frame is kept and the display closes after this frame, so
        // nothing past it is played.
        if (hit && !outcome.hit)
        {
            outcome.hit = true;
            outcome.hitFrame = frame.number;
            m_display.CloseAfterThisFrame();
        }
    };
    SetClockSource(ClockSource::Virtual);
    // A horizon of 0 keeps the window open until the mini-game ends by itself.
    m_display.Open(horizon);
    // Result 3 is what Repair and WalkSwitches treat as a win.
    outcome.result = PlayMinigame(m_game, &m_display, run);
    return outcome;
}

bool Solver::Repair(CMinigameKind kind, Plan& plan)
{
    const std::vector<Change> changes = ChangesFor(kind);
    // Each round plays the whole plan, then tries every change at starts 1, 3, ..., 119 frames
    // before the first hit: 60 starts times 14 changes, 840 plays per round in the jungle.
    for (int round = 0; round < 200; ++round)
    {
        const Outcome now = Play(kind, plan, 0);
        if (now.result == 3 && !now.hit)
        {
            std::fprintf(stderr, "won in %u frames\n", now.frames);
            return true;
        }
        if (!now.hit)
            return false; // neither hit nor won: the plan is too short
        const size_t hit = now.hitFrame;
        // Candidates are cut off 500 frames after the old hit, so their scores compare how they
        // fare around it; the next round plays the chosen plan to the end.
        const uint32_t horizon = uint32_t(hit) + 500;
        Plan best = plan;
        double bestScore = Score(now);
        const char* bestName = "";
        size_t bestStart = 0;
        for (size_t back = 1; back <= 120 && back <= hit; back += 2)
        {
            const size_t start = hit - back;
            for (const Change& change : changes)
            {
                Plan candidate = plan;
                change.apply(candidate, start, hit);
                const double score = Score(Play(kind, candidate, horizon));
                // Strictly greater, so on a tie the candidate tried first, the one starting
                // closest to the hit, is kept.
                if (score > bestScore)
                {
                    bestScore = score;
                    best = std::move(candidate);
                    bestName = change.name;
                    bestStart = start;
                }
            }
        }
        // No candidate scored above the current plan.
        if (best == plan)
        {
            std::fprintf(stderr, "stuck at frame %zu (distance %.1f)\n", hit, double(now.progress));
            return false;
        }
        std::fprintf(stderr, "hit at frame %zu (distance %.1f): %s from frame %zu\n", hit,
                     double(now.progress), bestName, bestStart);
        plan = std::move(best);
    }
    return false;
}

bool Solver::WalkSwitches(Plan& plan)
{
    // Decided at the end of each frame for the next one, then played back as a script.
    plan.assign(1, 0);
    size_t flip = 0;
    bool matched = false;
    MinigameRun run;
    run.kind = CMinigameKind::ElevatorPuzzle;
    run.script = "# decided frame by frame\n";
    run.observer = [&](const MinigameFrame& frame)
    {
        const CElevatorPuzzleState& s = *frame.elevatorPuzzle;
        // A switch was touched this frame. The walk goes on after the match, so the same
        // script wins whatever the pattern.
        if (CElevatorPuzzle::GetSwitchCooldown() == CElevatorPuzzle::kSwitchCooldown && flip < 15)
            ++flip;
        // Latches true on the first frame the lamp state is negative.
        matched = matched || s.state < 0;
        uint8_t keys = 0;
        if (flip < 15)
        {
            const float from = kSwitchFrom + kSwitchStep * float(kFlips[flip]) + 8;
            const float to = kSwitchTo + kSwitchStep * float(kFlips[flip]) - 8;
            // Up is pressed only on the ground, inside the reach window, and once the cooldown is
            // down to 4 or less.
            const bool onGround = s.speedY == 0 && s.heroY >= 386;
            if (s.heroX < from)
                keys = kHoldRight;
            else if (s.heroX > to)
                keys = kHoldLeft;
            else if (onGround && CElevatorPuzzle::GetSwitchCooldown() <= 4)
                keys = kHoldUp;
        }
        plan.push_back(keys);
        // The decision is the next frame's: hold it from the script's next step on.
        std::string script;
        if (keys & kHoldLeft)
            script += "0: press Left\n";
        if (keys & kHoldUp)
            script += "0: press Up\n";
        if (keys & kHoldRight)
            script += "0: press Right\n";
        std::string error;
        // Restarts the input script each frame with the chosen keys as frame-0 presses.
        KInputScript::Start(script.empty() ? "# none\n" : script, error);
        // Closes once the puzzle is won and its fade has run down.
        if (s.won && s.fade <= 0)
            m_display.CloseAfterThisFrame();
    };
    SetClockSource(ClockSource::Virtual);
    // The walk gets at most 4000 frames.
    m_display.Open(4000);
    PlayMinigame(m_game, &m_display, run);
    if (!matched)
        return false;
    // The recorded keys, played back as a script, must win by themselves.
    const Outcome outcome = Play(CMinigameKind::ElevatorPuzzle, plan, 4000);
    std::fprintf(stderr, "switch walk: %s in %u frames\n", outcome.result == 3 ? "won" : "lost",
                 outcome.frames);
    return outcome.result == 3 && !outcome.hit;
}
