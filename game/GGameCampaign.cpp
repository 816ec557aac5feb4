// The campaign: three worlds of eight levels, the music of each world, and the mini-games
// between them; it ends in the game-over screen, the victory screen or a closed window.
#include "game/GGame.h"

#include "game/GLevel.h"
#include "game/minigames/CElevatorPuzzle.h"
#include "game/minigames/CJungleHunt.h"
#include "game/minigames/CPteroRaid.h"

#include <cstdio>

namespace
{
// Levels per world; the 0 after the last world ends the campaign.
constexpr int32_t kLevelsPerWorld[] = {0, 8, 8, 8, 0};
constexpr int32_t kCompleted = 3;
constexpr int32_t kNoLivesLeft = 1;
constexpr int32_t kWindowClosed = 0;
} // namespace

GVerdict GGame::PlayCampaign()
{
    m_heroStatus->m_lives = kMaxLives;
    m_heroStatus->m_health = kFullHealth;
    int32_t world = m_startWorld;
    int32_t level = m_startLevel;
    // A run started further on (a test entry point) meets what the campaign would have met there.
    int32_t result = world == 1 && level == 1 ? kCompleted : EnterLevel(world, level);
    while (result == kCompleted)
    {
        char stage[32];
        std::snprintf(stage, sizeof(stage), "map%d-%d", world, level);
        NotifyStage(stage, true);
        result = m_level->PlayLevel(world, level);
        NotifyStage(stage, false);
        if (result != kCompleted)
            break;
        level += 1;
        if (level > kLevelsPerWorld[world])
        {
            if (world == 1)
            {
                std::unique_ptr<KGraphic> tiles = LoadDataPicture("tiles1.tga", false);
                NotifyStage("jungle", true);
                CJungleHunt hunt;
                hunt.SetDisplay(m_display);
                result = hunt.Run(m_heroStatus.get(), m_health.get(), tiles.get(), m_wheelPicture.get(),
                                  m_level.get());
                NotifyStage("jungle", false);
                hunt.ClearDisplay();
            }
            else if (world == 2)
            {
                std::unique_ptr<KGraphic> tiles = LoadDataPicture("tiles2.tga", false);
                NotifyStage("ptero", true);
                CPteroRaid raid(m_display, m_heroStatus.get(), m_health.get(), tiles.get());
                result = raid.Run();
                NotifyStage("ptero", false);
            }
            if (kLevelsPerWorld[world + 1] == 0)
            {
                ShowVictory();
                return kVerdictMenu;
            }
            world += 1;
            level = 1;
        }
        // Kept: a failed mini-game still starts the next world's music, which the game-over
        // screen replaces at once.
        const int32_t entered = EnterLevel(world, level);
        if (result == kCompleted)
            result = entered;
    }
    if (result == kNoLivesLeft)
    {
        ShowGameOver();
        return kVerdictMenu;
    }
    return result == kWindowClosed ? kVerdictQuit : kVerdictMenu;
}

int32_t GGame::EnterLevel(int32_t world, int32_t level)
{
    if (world == 2 && level == 1)
        PlayMusic("music2.ogg");
    if (world == 3 && level == 1)
        PlayMusic("music3.ogg");
    // The elevator puzzle comes after level 7 of the last world, before its last level.
    if (world == 3 && level == 8)
    {
        // The stage begins before the puzzle is made: it seeds its patterns from the clock.
        NotifyStage("elevator", true);
        CElevatorPuzzle puzzle(m_display);
        const int32_t result = puzzle.Run(m_heroStatus.get(), m_health.get());
        NotifyStage("elevator", false);
        return result;
    }
    return kCompleted;
}

void GGame::NotifyStage(const char* stage, bool begins)
{
    if (m_stageHook)
        m_stageHook(stage, begins, m_stageContext);
}

void GGame::NotifyScreen(const char* screen)
{
    if (m_screenHook)
        m_screenHook(screen, m_screenContext);
}
