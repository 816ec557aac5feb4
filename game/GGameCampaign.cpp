// The campaign: three worlds of eight levels, the music of each world, and the mini-games
// between them; it ends in the game-over screen, the victory screen or a closed window.
#include "game/GGame.h"

#include "engine/KClock.h"
#include "engine/KFramePacer.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "game/GAssets.h"
#include "game/GTexts.h"

#include "game/GLevel.h"
#include "game/GPause.h"
#include "game/GProgress.h"
#include "game/minigames/CMinigameSetup.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Levels per world; the 0 after the last world ends the campaign.
constexpr int32_t kLevelsPerWorld[] = {0, 8, 8, 8, 0};
constexpr int32_t kCompleted = 3;
constexpr int32_t kNoLivesLeft = 1;
constexpr int32_t kWindowClosed = 0;
// About two seconds at 60 frames a second.
constexpr int32_t kCardFrames = 120;
constexpr int32_t kCardFadeFrames = 15;

// Any key, mouse button or gamepad button, held now.
uint32_t HeldInputs(bool gamepad)
{
    uint32_t held = 0;
    for (int32_t key = 0; key < kKeyCount; ++key)
        if (KInput::IsKeyDown(key))
            held |= 1;
    if (KInput::IsLeftButtonDown() || KInput::IsRightButtonDown())
        held |= 2;
    if (gamepad && KInput::IsJoystickButtonDown(0, ~0u))
        held |= 4;
    return held;
}
} // namespace

GVerdict GGame::PlayCampaign(int32_t world, int32_t level)
{
    m_heroStatus->m_lives = kMaxLives;
    m_heroStatus->m_health = kFullHealth;
    // A run started further on (a test entry point) meets what the campaign would have met there.
    int32_t result = world == 1 && level == 1 ? kCompleted : EnterLevel(world, level);
    while (result == kCompleted)
    {
        char stage[32];
        std::snprintf(stage, sizeof(stage), "map%d-%d", world, level);
        // "Continue" starts at this world from now on.
        if (level == 1)
            SaveReachedWorld(world);
        NotifyStage(stage, true);
        result = m_level->PlayLevel(world, level);
        NotifyStage(stage, false);
        if (result != kCompleted)
            break;
        level += 1;
        if (level > kLevelsPerWorld[world])
        {
            // The jungle hunt after world 1, the raid after world 2.
            if (world <= 2 &&
                !PlayInterlude(world == 1 ? CMinigameKind::JungleHunt : CMinigameKind::PteroRaid, result))
                return kVerdictQuit;
            if (result == kResultLeftToMenu)
                break;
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
        PlayMusic(MusicFile("music2.ogg"));
    if (world == 3 && level == 1)
        PlayMusic(MusicFile("music3.ogg"));

    // The elevator puzzle comes after level 7 of the last world, before its last level.
    if (world == 3 && level == 8)
    {
        int32_t result = kCompleted;
        return PlayInterlude(CMinigameKind::ElevatorPuzzle, result) ? result : kWindowClosed;
    }
    return kCompleted;
}

bool GGame::PlayInterlude(CMinigameKind kind, int32_t& result)
{
    const CMinigameInfo& info = GetMinigameInfo(kind);
    if (!ShowTitleCard(info.card, info.cardText))
        return false;
    CMinigameHooks hooks;
    hooks.begin = [&]
    {
        NotifyStage(info.name, true);
        return true;
    };
    result = RunMinigame(*this, m_display, kind, hooks);
    NotifyStage(info.name, false);
    return true;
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

bool GGame::ShowTitleCard(const char* background, int32_t text)
{
    // The card takes no time from the game: the clock stands still behind it.
    HoldClock(true);
    std::unique_ptr<KGraphic> picture = LoadDataPicture(background, false);
    picture->SetTextureFilter(true);
    std::unique_ptr<KGraphic> shade = CreatePicture();
    uint32_t held = HeldInputs(IsGamepadOn());
    for (int32_t frame = 0; frame < kCardFrames; ++frame)
    {
        MarkFrameStart();
        m_display->ProcessEvents();
        if (m_display->IsQuit())
            break;
        // Any key, button or click that goes down skips the card.
        const uint32_t now = HeldInputs(IsGamepadOn());
        if ((now & ~held) != 0)
            break;
        held = now;
        m_display->SetView(0, 0, 0, 1, true);
        m_display->SetBrightness(1);
        picture->BlitStretch(0, 0, picture->GetWidth(), picture->GetHeight(), 0, 0, 800, 600, 1, 0);
        shade->DrawRectangle(0, 0, 800, 600, 0, 0, 0, 0.6f);
        const int32_t left = kCardFrames - 1 - frame;
        const float alpha = float(std::min({frame, left, kCardFadeFrames})) / float(kCardFadeFrames);
        m_font->SetFontAlpha(alpha);
        int32_t y = 170;
        AddCardLines(GetGameText(GText(text)), y);
        m_font->SetFontAlpha(1);
        PaceFrame();
        m_display->FlipBackBuffer(true, true);
    }
    HoldClock(false);
    return !m_display->IsQuit();
}

void GGame::AddCardLines(const char* text, int32_t& y)
{
    // The first line is the name; the others, the keys or the goal, a little tighter.
    std::string all = text;
    size_t start = 0;
    for (int32_t line = 0; start <= all.size(); ++line)
    {
        const size_t end = all.find('\n', start);
        const std::string part =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        m_font->DrawStringCentered(part.c_str(), 0, 800, y, line == 0 ? -4 : -8);
        y += line == 0 ? 100 : 66;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}
