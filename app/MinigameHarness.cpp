// Playing one mini-game directly: what it needs loaded, its repeatable start and its trace.
#include "app/MinigameHarness.h"

#include "engine/KClock.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::string Trace(uint32_t frame, const CJungleHuntState& s, const GHero& status)
{
    char line[256];
    std::snprintf(
        line, sizeof(line),
        "frame %u distance %.2f speed %.2f x %.2f y %.2f vy %.2f crouch %d hit %d lives %d health %d "
        "fade %.2f",
        frame, double(s.distance), double(s.speed), double(s.heroX), double(s.heroY), double(s.speedY),
        s.crouching, s.hit, status.m_lives, status.m_health, double(s.fade));
    return line;
}

std::string Trace(uint32_t frame, const CPteroRaidState& s, const GHero& status)
{
    int32_t pterodactyls = 0;
    for (const CPterodactyl& p : s.pterodactyls)
        pterodactyls += p.active;
    int32_t rocks = 0;
    for (const CFallingRock& r : s.rocks)
        rocks += r.active;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "frame %u distance %.2f speed %.2f x %.2f hit %d won %d lives %d health %d fade %.2f "
                  "pterodactyls %d rocks %d",
                  frame, double(s.distance), double(s.speed), double(s.heroX), s.hit, s.won, status.m_lives,
                  status.m_health, double(s.fade), pterodactyls, rocks);
    return line;
}

std::string Trace(uint32_t frame, const CElevatorPuzzleState& s, const GHero& status)
{
    char lamps[5] = {};
    char target[5] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        lamps[i] = s.lamps[i] ? '1' : '0';
        target[i] = s.target[i] ? '1' : '0';
    }
    char line[256];
    std::snprintf(line, sizeof(line),
                  "frame %u lamps %s target %s x %.2f y %.2f triceratops %.2f elevator %.2f won %d caught %d "
                  "lives %d fade %.2f",
                  frame, lamps, target, double(s.heroX), double(s.heroY), double(s.triceratopsX),
                  double(s.elevatorY), s.won, s.caught, status.m_lives, double(s.fade));
    return line;
}
} // namespace

int32_t PlayMinigame(GGame& game, KWindow* display, const MinigameRun& run)
{
    game.LoadSounds();
    game.LoadPlayPictures();
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    if (!game.GetHeroStatus())
        game.CreateHeroStatus();
    if (!game.GetHealth())
        game.CreateHealth();
    GHero& status = *game.GetHeroStatus();
    status.m_lives = kMaxLives;
    status.m_health = kFullHealth;
    game.PlayMusic(GetMinigameInfo(run.kind).music);

    bool scripted = false;
    uint32_t frame = 0;
    CMinigameHooks hooks;
    // A repeatable start: the same clock, generator and script frame whatever came before.
    hooks.begin = [&]
    {
        if (GetClockSource() == ClockSource::Virtual)
            SetClockSource(ClockSource::Virtual, run.virtualClockStep);
        std::srand(1);
        if (run.script.empty())
            return true;
        std::string error;
        scripted = KInputScript::Start(run.script, error);
        if (!scripted)
            std::fprintf(stderr, "input script: %s\n", error.c_str());
        return scripted;
    };
    hooks.made = [&](CMinigame& minigame)
    {
        // The one that runs, for its state; the other two stay null.
        const auto* hunt = dynamic_cast<const CJungleHunt*>(&minigame);
        const auto* raid = dynamic_cast<const CPteroRaid*>(&minigame);
        const auto* puzzle = dynamic_cast<const CElevatorPuzzle*>(&minigame);
        minigame.SetFrameObserver(
            [&, hunt, raid, puzzle]
            {
                MinigameFrame info;
                info.jungleHunt = hunt ? &hunt->GetState() : nullptr;
                info.pteroRaid = raid ? &raid->GetState() : nullptr;
                info.elevatorPuzzle = puzzle ? &puzzle->GetState() : nullptr;
                const std::string trace = hunt   ? Trace(frame, *info.jungleHunt, status)
                                          : raid ? Trace(frame, *info.pteroRaid, status)
                                                 : Trace(frame, *info.elevatorPuzzle, status);
                info.number = frame++;
                info.trace = trace.c_str();
                if (run.observer)
                    run.observer(info);
            });
    };
    const int32_t result = RunMinigame(game, display, run.kind, hooks);
    if (scripted)
        KInputScript::Stop();
    return result;
}
