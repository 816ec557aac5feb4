// Playing one mini-game directly: what it needs loaded, its repeatable start and its trace.
#include "app/MinigameHarness.h"

#include "engine/KClock.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"
#include "game/GLevel.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
struct Name
{
    const char* name;
    MinigameKind kind;
    const char* music; // the world's music, playing when the campaign gets there
};
constexpr Name kNames[] = {
    {"jungle", MinigameKind::JungleHunt, "music1.ogg"},
    {"ptero", MinigameKind::PteroRaid, "music2.ogg"},
    {"elevator", MinigameKind::ElevatorPuzzle, "music3.ogg"},
};

const Name& Find(MinigameKind kind)
{
    for (const Name& name : kNames)
        if (name.kind == kind)
            return name;
    return kNames[0];
}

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

bool ParseMinigameName(const std::string& name, MinigameKind& kind)
{
    for (const Name& entry : kNames)
        if (name == entry.name)
        {
            kind = entry.kind;
            return true;
        }
    return false;
}

const char* GetMinigameName(MinigameKind kind)
{
    return Find(kind).name;
}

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
    game.PlayMusic(Find(run.kind).music);

    // The objects the campaign hands over.
    std::unique_ptr<GLevel> level;
    std::unique_ptr<KGraphic> tiles;
    if (run.kind == MinigameKind::JungleHunt)
    {
        level = std::make_unique<GLevel>(display);
        level->LoadLevelPictures(2); // the dinosaurs
        tiles = game.LoadDataPicture("tiles1.tga", false);
    }
    else if (run.kind == MinigameKind::PteroRaid)
        tiles = game.LoadDataPicture("tiles2.tga", false);

    // A repeatable start: the same clock, generator and script frame whatever came before.
    if (GetClockSource() == ClockSource::Virtual)
        SetClockSource(ClockSource::Virtual, run.virtualClockStep);
    std::srand(1);
    if (!run.script.empty())
    {
        std::string error;
        if (!KInputScript::Start(run.script, error))
        {
            std::fprintf(stderr, "input script: %s\n", error.c_str());
            return CJungleHunt::kFailed;
        }
    }

    uint32_t frame = 0;
    auto report = [&](MinigameFrame& info, const std::string& trace)
    {
        info.number = frame++;
        info.trace = trace.c_str();
        if (run.observer)
            run.observer(info);
    };

    int32_t result = CJungleHunt::kFailed;
    switch (run.kind)
    {
    case MinigameKind::JungleHunt:
    {
        CJungleHunt hunt;
        hunt.SetDisplay(display);
        hunt.SetFrameObserver(
            [&]
            {
                MinigameFrame info;
                info.jungleHunt = &hunt.GetState();
                report(info, Trace(frame, hunt.GetState(), status));
            });
        result = hunt.Run(&status, game.GetHealth(), tiles.get(), game.GetWheelPicture(), level.get());
        hunt.ClearDisplay();
        break;
    }
    case MinigameKind::PteroRaid:
    {
        CPteroRaid raid(display, &status, game.GetHealth(), tiles.get());
        raid.SetFrameObserver(
            [&]
            {
                MinigameFrame info;
                info.pteroRaid = &raid.GetState();
                report(info, Trace(frame, raid.GetState(), status));
            });
        result = raid.Run();
        break;
    }
    case MinigameKind::ElevatorPuzzle:
    {
        CElevatorPuzzle puzzle(display);
        puzzle.SetFrameObserver(
            [&]
            {
                MinigameFrame info;
                info.elevatorPuzzle = &puzzle.GetState();
                report(info, Trace(frame, puzzle.GetState(), status));
            });
        result = puzzle.Run(&status, game.GetHealth());
        break;
    }
    }
    if (!run.script.empty())
        KInputScript::Stop();
    return result;
}
