// Playing one mini-game directly: what it needs loaded, its repeatable start and its trace.
#include "app/MinigameHarness.h"

#include "engine/KClock.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"
#include "game/GStateDigest.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The trace shows the main figures of each mini-game exactly and ends with "world", a digest of
// its whole state (every rock, pterodactyl, lamp and the rest).
std::string F(float value)
{
    return ExactFloat(value);
}

std::string WorldColumn(uint64_t digest)
{
    // Seven characters of " world ", sixteen hex digits and the terminator make 24, so the 32-byte
    // buffer always holds the whole column.
    char text[32];
    std::snprintf(text, sizeof(text), " world %016" PRIx64, digest);
    return text;
}

std::string Trace(uint32_t frame, const CJungleHuntState& s, const GHero& status)
{
    // snprintf cuts the line at 511 characters rather than overrunning the buffer; the world
    // column is appended after the cut, so it is never lost.
    char line[512];
    std::snprintf(line, sizeof(line),
                  "frame %u distance %s speed %s x %s y %s vy %s crouch %d hit %d lives %d health %d fade %s",
                  frame, F(s.distance).c_str(), F(s.speed).c_str(), F(s.heroX).c_str(), F(s.heroY).c_str(),
                  F(s.speedY).c_str(), s.crouching, s.hit, status.m_lives, status.m_health,
                  F(s.fade).c_str());
    return line + WorldColumn(DigestMinigame(s));
}

std::string Trace(uint32_t frame, const CPteroRaidState& s, const GHero& status)
{
    // Only slots whose active flag is set are counted, so the figure is the number in play, not
    // the arrays' lengths.
    int32_t pterodactyls = 0;
    for (const CPterodactyl& p : s.pterodactyls)
        pterodactyls += p.active;
    int32_t rocks = 0;
    for (const CFallingRock& r : s.rocks)
        rocks += r.active;
    char line[512];
    std::snprintf(line, sizeof(line),
                  "frame %u distance %s speed %s x %s hit %d won %d lives %d health %d fade %s "
                  "pterodactyls %d rocks %d",
                  frame, F(s.distance).c_str(), F(s.speed).c_str(), F(s.heroX).c_str(), s.hit, s.won,
                  status.m_lives, status.m_health, F(s.fade).c_str(), pterodactyls, rocks);
    return line + WorldColumn(DigestMinigame(s));
}

std::string Trace(uint32_t frame, const CElevatorPuzzleState& s, const GHero& status)
{
    // Four digits and a terminator; the zero initialisation leaves index 4 as the terminator
    // because the loop fills only 0 to 3.
    char lamps[5] = {};
    char target[5] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        lamps[i] = s.lamps[i] ? '1' : '0';
        target[i] = s.target[i] ? '1' : '0';
    }
    char line[512];
    std::snprintf(line, sizeof(line),
                  "frame %u lamps %s target %s x %s y %s triceratops %s elevator %s won %d caught %d "
                  "lives %d fade %s",
                  frame, lamps, target, F(s.heroX).c_str(), F(s.heroY).c_str(), F(s.triceratopsX).c_str(),
                  F(s.elevatorY).c_str(), s.won, s.caught, status.m_lives, F(s.fade).c_str());
    return line + WorldColumn(DigestMinigame(s));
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
    // Lives and health are reset even when the status record already existed, so an earlier game
    // cannot change the start.
    status.m_lives = kMaxLives;
    status.m_health = kFullHealth;
    game.PlayMusic(GetMinigameInfo(run.kind).music);

    // scripted and frame are captured by reference in both hooks, so begin's answer and the frame
    // count reach the cleanup below and every observer call.
    bool scripted = false;
    uint32_t frame = 0;
    CMinigameHooks hooks;
    // A repeatable start: the same clock, generator and script frame whatever came before.
    hooks.begin = [&]
    {
        // The clock is restarted only when the virtual clock is already the source; on the real
        // clock this step does nothing.
        if (GetClockSource() == ClockSource::Virtual)
            SetClockSource(ClockSource::Virtual, run.virtualClockStep);
        // The C generator is reseeded with 1 at each start, so any rand() draws repeat from run to
        // run.
        std::srand(1);
        // With no script, begin reports success and input comes from the real devices.
        if (run.script.empty())
            return true;
        std::string error;
        // A script that fails to start is reported on stderr, and begin returns false to
        // RunMinigame.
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
                // The trace is built before frame is increased, so the first presented frame reads
                // "frame 0" and also gets number 0.
                const std::string trace = hunt   ? Trace(frame, *info.jungleHunt, status)
                                          : raid ? Trace(frame, *info.pteroRaid, status)
                                                 : Trace(frame, *info.elevatorPuzzle, status);
                info.number = frame++;
                // trace is local to this call, so info.trace is valid only while the observer
                // runs; an observer that keeps it must copy the text.
                info.trace = trace.c_str();
                if (run.observer)
                    run.observer(info);
            });
    };
    const int32_t result = RunMinigame(game, display, run.kind, hooks);
    // Stop is called only when Start succeeded; an unscripted run or a failed start leaves the
    // script alone.
    if (scripted)
        KInputScript::Stop();
    return result;
}
