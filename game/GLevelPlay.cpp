// The level's frame: PlayLevel and its loop, the menu's replayed frame, the order of the 34
// frame steps, the title, the fade between attempts and the endings. The campaign calls
// PlayLevel, the menu ReplayStep, and the single-level harness the pieces of PlayLevel.
#include "game/GLevel.h"

#include "engine/KClock.h"
#include "engine/KDiagnostics.h"
#include "engine/KFramePacer.h"
#include "engine/KInput.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"
#include "game/GPause.h"
#include "game/GTexts.h"

#include <cstdio>

namespace
{
// The fade changes by this much per frame, so a full fade in or out takes 25 frames (1 / 0.04).
constexpr float kFadeStep = 0.04f;
// Top bit of a recorded action: set for a press, clear for a release. The low bits hold the input
// index 0 to 3, in the order up, down, left, right.
constexpr uint32_t kPressedBit = 0x80000000u;
} // namespace

int32_t GLevel::PlayLevel(int32_t world, int32_t level)
{
    BeginPlay(world, level);
    while (PlayFrame())
    {
    }
    return EndPlay();
}

void GLevel::BeginPlay(int32_t world, int32_t level)
{
    LoadLevel(world, level);
    // A hero who starts under the health display finds it already out of his way.
    UpdateHealthDisplay();
    if (m_displays.healthAlpha < 1)
        m_displays.healthAlpha = 0;
    if (m_displays.livesAlpha < 1)
        m_displays.livesAlpha = 0;
    // Recording restarts for each level: frames count from 0 and all four inputs count as
    // released, so the first press is always written.
    m_leftToMenu = false;
    m_recording.playFrame = 0;
    m_recording.lastRecordFrame = 0;
    m_recording.recorded = {};
    GPause::Reset();
    std::snprintf(m_displays.title, sizeof(m_displays.title), GetGameText(kTextLevelTitle), world, level);
}

// Input is read before the frame steps use it. Returns false when the player left for the menu,
// when a completed or game-over ending has finished fading out, or when the window was closed.
bool GLevel::PlayFrame()
{
    MarkFrameStart();
    TakeFrameTime();
    ReadInput();
    m_window->SetView(0, 0, 0, 1, true);
    RunFrameSteps(false);
    DrawTitle();
    m_window->SetBrightness(1);
    if (GPause::Check(m_window, true) == GPauseChoice::Menu)
        m_leftToMenu = true;
    PaceFrame();
    m_window->FlipBackBuffer(true, true);
    if (m_leftToMenu)
        return false;
    // During the fade out fadeDirection is -1, so the level keeps running until UpdateFade brings
    // it back to 0.
    if ((m_ending == kEndingCompleted || m_ending == kEndingGameOver) && m_displays.fadeDirection == 0)
        return false;
    return !m_window->IsQuit();
}

int32_t GLevel::EndPlay()
{
    // Read before UnloadLevel runs. Leaving for the menu takes precedence over any ending, and a
    // closed window gives 0.
    const int32_t ending = m_ending;
    GPause::EndStage();
    UnloadLevel();
    if (m_leftToMenu)
        return kResultLeftToMenu;
    if (ending == kEndingCompleted)
        return 3;
    if (ending == kEndingGameOver)
        return 1;
    return 0;
}

void GLevel::TakeFrameTime()
{
    const uint32_t now = GetMilliseconds();
    // Unsigned subtraction keeps the step right across the counter's wrap: 0xFFFFFFF0 followed by
    // 0x10 gives 32 ms.
    m_frameTime = int32_t(now - m_lastFrameClock);
    m_lastFrameClock = now;
}

void GLevel::ReadInput()
{
    const bool gamepad = GGame::Get()->IsGamepadOn();
    GArrows& arrows = m_hero.arrows;
    arrows.up = KInput::IsKeyDown(kKeyUp) || (gamepad && KInput::IsJoystickUp(0));
    arrows.down = KInput::IsKeyDown(kKeyDown) || (gamepad && KInput::IsJoystickDown(0));
    arrows.left = KInput::IsKeyDown(kKeyLeft) || (gamepad && KInput::IsJoystickLeft(0));
    arrows.right = KInput::IsKeyDown(kKeyRight) || (gamepad && KInput::IsJoystickRight(0));
    // The record is written before playFrame advances, so RecordInput's playFrame + 1 is the
    // number of the current frame.
    if (m_recording.moves)
        RecordInput();
    m_recording.playFrame += 1;
}

void GLevel::RecordInput()
{
    // A record acts in the frame its delay reaches, counted from 1 for the level's first frame.
    const GArrows& arrows = m_hero.arrows;
    const std::array<bool, 4> inputs = {arrows.up, arrows.down, arrows.left, arrows.right};
    // Only changes are written, each with its delay in frames since the previous record. Pressing
    // up in frame 1 and releasing it in frame 4 writes {1, up | pressed} and then {3, up}. Two
    // changes in one frame give the second a delay of 0.
    for (uint32_t input = 0; input < 4; ++input)
    {
        if (inputs[input] == m_recording.recorded[input])
            continue;
        m_recording.recorded[input] = inputs[input];
        const uint32_t frame = m_recording.playFrame + 1;
        m_recording.moves->push_back(
            {frame - m_recording.lastRecordFrame, input | (inputs[input] ? kPressedBit : 0)});
        m_recording.lastRecordFrame = frame;
    }
}

// m_replay.frame counts the frames since the last applied record, and each applied record resets
// it to 0, so delays mean here what they meant when recorded. A delay-0 record applies in the same
// call as the one before it. Fade is held at 1 because RunFrameSteps skips UpdateFade in replay.
void GLevel::ReplayStep()
{
    TakeFrameTime();
    m_replay.frame += 1;
    m_displays.fade = 1;
    // Records due by now take effect together; the inputs keep their values in between.
    while (m_replay.cursor < m_replay.moves.size() &&
           m_replay.moves[m_replay.cursor].delay <= uint32_t(m_replay.frame))
    {
        const uint32_t action = m_replay.moves[m_replay.cursor].action;
        const uint32_t input = action & ~kPressedBit;
        const bool pressed = (action & kPressedBit) != 0;
        K_ASSERT(input <= 3, __LINE__);
        GArrows& arrows = m_hero.arrows;
        bool* inputs[] = {&arrows.up, &arrows.down, &arrows.left, &arrows.right};
        *inputs[input] = pressed;
        m_replay.cursor += 1;
        m_replay.frame = 0;
    }
    RunFrameSteps(true);
}

// The numbered order matters: contacts with the hero are tested first, against positions left by
// the previous frame. Each DrawLayers call sits between updates, so sprites drawn before it end up
// under its layers and those drawn after it on top.
void GLevel::RunFrameSteps(bool replay)
{
    HeroGroundTest();      // 1
    HeroWheelContact();    // 2
    DinosaursTouchHero();  // 3
    EatFruit();            // 4
    FliesTouchHero();      // 5
    AcidTouchesHero();     // 6
    SpidersTouchHero();    // 7
    PlantShotsTouchHero(); // 8
    UpdateCamera();        // 9
    DrawBackground();
    UpdateGeysers();                        // 10
    UpdateEmitters();                       // 11
    UpdateAcidDrips();                      // 12
    DrawLayers(kBackLayer, kBackLayer);     // 13
    UpdateElevator();                       // 14
    UpdateSpiders();                        // 15
    DrawLayers(kGroundLayer, kLadderLayer); // 16
    UpdateFlySwarms();                      // 17
    UpdatePlants();                         // 18
    // Behind the menu there is no jump hint, fade, ending, health, progress or banner.
    if (!replay)
        DrawJumpHint();                     // 19
    UpdateWheel();                          // 20
    UpdateHero();                           // 21
    WheelGroundTest();                      // 22
    WheelOnGeysers();                       // 23
    DinosaursAgainstWheel();                // 24
    DinosaursAgainstElevator();             // 25
    UpdateDinosaurs();                      // 26
    DrawLayers(kFrontLayer, kOverlayLayer); // 27
    UpdateFruit();                          // 28
    if (!replay)
    {
        UpdateFade();          // 29
        UpdateHealthDisplay(); // 30
    }
    DrawBorder();  // 31
    UpdateLamps(); // 32
    if (!replay)
    {
        DrawProgressDisplay(); // 33
        DrawWinBanner();       // 34
    }
}

void GLevel::DrawTitle()
{
    KBitmapFont* font = GGame::Get()->GetFont();
    K_ASSERT(font != nullptr, __LINE__);
    font->SetFontAlpha(m_displays.fade);
    // The title waits while the level fades in, then drops in, slows down and falls away.
    if (m_displays.titleSpeed == 0 || (m_displays.fade < 1 && m_displays.fadeDirection == 1))
        return;
    const int32_t y = int32_t(m_displays.titleY);
    font->DrawStringCentered(m_displays.title, kPlayfieldLeft, 784, y, -4);
    if (m_world == 3 && m_level == 8)
        font->DrawStringCentered(GetGameText(kTextFinalLevel), kPlayfieldLeft, 784, y + 72, -4);
    // While the title is at y 300 or above, its speed drops 0.155 per frame and is then held at 1;
    // from 3 it goes under 1 after 13 steps. Below 300 the speed grows 0.5 per frame, and a speed
    // of 0 set past the screen's bottom stops all drawing.
    m_displays.titleY += m_displays.titleSpeed;
    if (m_displays.titleY <= 300)
    {
        if (m_displays.titleSpeed > 1)
            m_displays.titleSpeed -= 0.155f;
        else
            m_displays.titleSpeed = 1;
    }
    else
        m_displays.titleSpeed += 0.5f;
    if (m_displays.titleY > kScreenHeight)
        m_displays.titleSpeed = 0;
}

void GLevel::UpdateFade()
{
    // At or below one step the fade counts as 0, so the screen is fully black before the fade out
    // ends. With lamps, a is at most 0.65, so the black cover never drops below 0.35.
    float a = m_displays.fade <= kFadeStep ? 0 : m_displays.fade;
    // A level lit by lamps stays dark around them.
    if (m_map.lampCount > 0)
        a *= 0.65f;
    m_pictures.fade->DrawRectangle(16, 0, 784, 600, 0, 0, 0, 1 - a);
    if (m_displays.fadeDirection == 1)
    {
        m_displays.fade += kFadeStep;
        if (m_displays.fade >= 1)
        {
            m_displays.fade = 1;
            m_displays.fadeDirection = 0;
        }
    }
    else if (m_displays.fadeDirection == -1)
    {
        m_displays.fade -= kFadeStep;
        if (m_displays.fade < 0)
        {
            m_displays.fade = 0;
            m_displays.fadeDirection = 0;
            // Runs once per fade out, when the fade drops below 0, after fadeDirection has
            // returned to 0.
            ApplyEnding();
        }
    }
    if (m_ending == kEndingGameOver)
        GGame::Get()->SetMusicFade(int32_t(m_displays.fade * 100));
}

void GLevel::ApplyEnding()
{
    // Completed and game over need nothing here, since PlayFrame ends the level on them. A restart
    // resets the level, costs one life and refills health.
    switch (m_ending)
    {
    case kEndingPlaying:
    case kEndingCompleted:
    case kEndingGameOver:
        break;
    case kEndingRestart:
        ResetLevel();
        m_hero.status->m_lives -= 1;
        m_hero.motion.heal = kFullHealth;
        m_displays.health->StartLossAnimation();
        break;
    default:
        ShowFormattedMessage("Unknown ending: %d", m_ending);
        ReportAssertion(__FILE__, __LINE__);
    }
}
