// The pause: its requests, the paused frames and the silence. The clock is held meanwhile, so
// the frames after a pause play exactly as they would have without it.
#include "game/GPause.h"

#include "engine/KClock.h"
#include "engine/KEvent.h"
#include "engine/KFramePacer.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformAudio.h"
#include "engine/platform/PlatformInput.h"
#include "game/GGame.h"
#include "game/GLatch.h"
#include "game/GTexts.h"

#include <memory>

namespace
{
constexpr uint32_t kVirtualKeyPause = 0x13;
constexpr int32_t kKeyP = kKeyA + ('P' - 'A');
constexpr int32_t kKeyM = kKeyA + ('M' - 'A');

bool g_requested = false;
bool g_pauseKeyPressed = false;
bool g_paused = false;
bool g_inStage = false;
// Held at the start: a key already down when a stage begins does not pause it.
GLatch g_pauseKey{true};
GLatch g_startButton{true};

bool IsStartDown()
{
    return GGame::Get()->IsGamepadOn() && KInput::IsJoystickButtonDown(0, kPadStartMask);
}

bool Hook(void*, uint32_t message, uintptr_t wParam, intptr_t)
{
    // Pause asks for a pause (or ends one); a pause is only taken where a level or a
    // mini-game checks for it.
    if (message == kWmKeyDown && wParam == kVirtualKeyPause && g_inStage)
        g_pauseKeyPressed = true;
    if (message != kWmActivateApp)
        return true;
    // Away from the window the game is silent at once; in a stage it stays so, paused, until
    // the player resumes.
    if (wParam == 0)
    {
        platform::PauseAudioOutput(true);
        g_requested = g_inStage;
    }
    else if (!g_inStage || (!g_paused && !g_requested))
        platform::PauseAudioOutput(false);
    return true;
}

void DrawPausedFrame(KGraphic* scene, KGraphic* shade, bool canGiveUp)
{
    if (scene)
        scene->Blit(0, 0, 800, 600, 0, 0, false, false);
    if (shade)
        shade->DrawRectangle(0, 0, 800, 600, 0, 0, 0, 0.55f);
    KBitmapFont* font = GGame::Get()->GetFont();
    if (!font)
        return;
    font->SetFontAlpha(1);
    font->DrawStringCentered(GetGameText(kTextPaused), 0, 800, 170, -4);
    int32_t y = 290;
    for (GText line : {kTextPauseResume, kTextPauseGiveUp, kTextPauseMenu})
    {
        if (line == kTextPauseGiveUp && !canGiveUp)
            continue;
        font->DrawStringCentered(GetGameText(line), 0, 800, y, -6);
        y += 66;
    }
}
} // namespace

void GPause::InstallHook(KWindow* display)
{
    display->SetMessageHook(Hook);
}

void GPause::RemoveHook(KWindow* display)
{
    display->SetMessageHook(nullptr);
}

void GPause::Reset()
{
    g_inStage = true;
    g_requested = false;
    g_pauseKeyPressed = false;
    g_pauseKey.held = true;
    g_startButton.held = true;
}

void GPause::EndStage()
{
    // A focus loss the stage never got to pause for leaves the sound held: let it go.
    if (g_requested)
        platform::PauseAudioOutput(false);
    g_inStage = false;
    g_requested = false;
    g_pauseKeyPressed = false;
}

void GPause::Request()
{
    g_requested = true;
}

bool GPause::IsPaused()
{
    return g_paused;
}

GPauseChoice GPause::Check(KWindow* display, bool canGiveUp)
{
    // A gamepad pulled out mid-play pauses rather than leave the hero running; it resumes by
    // itself once the gamepad is back.
    const bool unplugged = GGame::Get()->WatchGamepad();
    const bool key = g_pauseKey.Begins(KInput::IsKeyDown(kKeyP));
    const bool start = g_startButton.Begins(IsStartDown());
    if (!key && !start && !g_requested && !g_pauseKeyPressed && !unplugged)
        return GPauseChoice::Play;
    g_requested = false;
    g_pauseKeyPressed = false;

    g_paused = true;
    HoldClock(true);
    platform::PauseAudioOutput(true);
    std::unique_ptr<KGraphic> scene = CreatePicture();
    if (scene && !scene->GrabBackBuffer(nullptr))
        scene.reset();
    std::unique_ptr<KGraphic> shade = CreatePicture();
    GLatch escape, menu;
    escape.held = KInput::IsKeyDown(kKeyEscape);
    menu.held = KInput::IsKeyDown(kKeyM);
    GPauseChoice choice = GPauseChoice::Play;
    for (;;)
    {
        MarkFrameStart();
        display->ProcessEvents();
        if (display->IsQuit())
        {
            choice = GPauseChoice::Closed;
            break;
        }
        GGame::Get()->WatchGamepad();
        if (unplugged && platform::IsJoystickConnected(0))
            break;
        // Both edges are taken every frame, so a key held over the resume never counts twice.
        const bool pPressed = g_pauseKey.Begins(KInput::IsKeyDown(kKeyP));
        const bool startPressed = g_startButton.Begins(IsStartDown());
        const bool resume = pPressed || startPressed || g_pauseKeyPressed;
        // A focus loss while paused asks for nothing more.
        g_requested = false;
        g_pauseKeyPressed = false;
        if (canGiveUp && escape.Begins(KInput::IsKeyDown(kKeyEscape)))
        {
            choice = GPauseChoice::GiveUp;
            break;
        }
        if (menu.Begins(KInput::IsKeyDown(kKeyM)))
        {
            choice = GPauseChoice::Menu;
            break;
        }
        if (resume)
            break;
        display->SetView(0, 0, 0, 1, true);
        display->SetBrightness(1);
        DrawPausedFrame(scene.get(), shade.get(), canGiveUp);
        PaceFrame();
        display->FlipBackBuffer(true, true);
    }
    // The frame the pause interrupted goes back into the back buffer to be presented.
    display->SetView(0, 0, 0, 1, true);
    if (scene)
        scene->Blit(0, 0, 800, 600, 0, 0, false, false);
    platform::PauseAudioOutput(false);
    HoldClock(false);
    g_paused = false;
    return choice;
}
