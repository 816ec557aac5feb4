// The elevator puzzle: its loop, the lamps and their switches, the hidden pattern, the hero
// with his death and cheer, the elevator, the triceratops and the decor.
#include "game/minigames/CElevatorPuzzle.h"

#include "engine/KClock.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "game/GAssets.h"
#include "game/GGame.h"
#include "game/minigames/CJungleHunt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The standing heroY; a jump of -10 with 0.45 gravity peaks about 116 pixels above it.
constexpr float kGroundY = 386;
// Landing y of the cage: from -67 at speed 1 it takes 352 frames, and landing wins.
constexpr float kElevatorBottom = 285;
constexpr int32_t kPatternTries = 1000;

// The hero's facing and the switches' cooldown outlive a puzzle: they are the module's.
bool g_facingLeft = false;
// CheckSwitches counts it down once a frame; Reset never clears it, so a switch touched just
// before a reset stays deaf for the rest of its count.
int32_t g_switchCooldown = 0;

std::unique_ptr<KGraphic> LoadOptional(const char* path, bool highQuality, bool withAlpha)
{
    // A missing picture stays empty and draws nothing.
    std::unique_ptr<KGraphic> picture = CreatePicture();
    picture->LoadPicture(path, highQuality, withAlpha);
    return picture;
}

// Truncates toward zero, so 12.9 gives 12 and -0.5 gives 0.
int16_t Px(float value)
{
    return int16_t(int32_t(value));
}

// Draws cell k, laid out as GetSpriteCell says, with its top-left at (x, y); mirror is the first
// flip flag, which the hero uses to face left.
void DrawCell(KGraphic* picture, int32_t k, int32_t width, int32_t height, float x, float y, bool mirror)
{
    const CCell cell = GetSpriteCell(picture, k, width, height);
    picture->BlitAlpha(cell.x, cell.y, cell.x + float(width), cell.y + float(height), Px(x), Px(y), mirror,
                       false);
}
} // namespace

CElevatorPuzzle::CElevatorPuzzle(const CMinigameParts& parts) : CMinigame(parts)
{
    std::srand(GetMilliseconds());
}

CElevatorPuzzle::~CElevatorPuzzle() = default;

int32_t CElevatorPuzzle::GetSwitchCooldown()
{
    return g_switchCooldown;
}

int32_t CElevatorPuzzle::Run()
{
    LoadPictures();
    Reset();
    BeginFrames();
    do
    {
        m_display->ResetView();
        for (int16_t y : {int16_t(0), int16_t(512)})
            for (int16_t x : {int16_t(0), int16_t(512)})
                m_background->Blit(0, 0, 512, 512, x, y, false, false);
        DrawLamps();
        const CCell faint = GetSpriteCell(m_tiles.get(), 59, 64, 64);
        m_tiles->BlitAlphaRotateScale(faint.x, faint.y, faint.x + 64, faint.y + 64, 140, 420, 0, 1, 0.2f,
                                      false, false);
        // Switches and pattern are checked after drawing, so a toggle shows next frame; checking
        // the pattern after the switches lets the completing toggle start the elevator at once.
        UpdateHero();
        UpdateElevator();
        UpdateTriceratops();
        DrawDecor();
        CheckSwitches();
        CheckPattern();
        m_health->Draw(m_status->m_health, m_status->m_lives, m_state.fade < 1, 0, 1);
        // A win or a catch ends the loop once fade has reached 0.
        if (!PresentFrame(m_state.fade) || ((m_state.won || m_state.caught) && m_state.fade <= 0))
            break;
    } while (!m_display->IsQuit());
    FreePictures();
    return EndFrames(m_state.won);
}

void CElevatorPuzzle::LoadPictures()
{
    GGame* game = GGame::Get();
    m_background = game->LoadDataPicture(PictureFile("fond2.tga"), false);
    m_tiles = game->LoadDataPicture(PictureFile("tiles2.tga"), false);
    m_ground = LoadOptional(DataPath("data\\jhground.png"), false, false);
    m_light = LoadOptional(DataPath("data\\light.tga"), true, true);
    m_light->SetBlendMode(kBlendAdditive);
    m_light->SetTextureFilter(true);
    m_grass = LoadOptional(DataPath("data\\mmgrass.tga"), false, true);
    m_grass->SetTextureFilter(true);
    // Triceratops frames 0 to 19 are in the first picture, 20 to 34 in the second.
    m_triceratops = {LoadOptional(DataPath("data\\trice1.tga"), true, true),
                     LoadOptional(DataPath("data\\trice2.tga"), true, true)};
    m_elevator = LoadOptional(DataPath("data\\elevator.tga"), true, true);
    m_wheel = LoadOptional(DataPath("data\\wheel.tga"), true, true);
    // Borrowed from GHero: FreePictures leaves them alone.
    m_hero = {GHero::GetHeroPicture(kHeroWalk), GHero::GetHeroPicture(kHeroIdle),
              GHero::GetHeroPicture(kHeroJump), GHero::GetHeroPicture(kHeroDie),
              GHero::GetHeroPicture(kHeroWin)};
    m_click = std::make_unique<KSound>();
    m_click->LoadSample(DataPath("data\\sfx\\click.ogg"), 100, 0, 1);
}

void CElevatorPuzzle::FreePictures()
{
    m_background.reset();
    m_tiles.reset();
    m_ground.reset();
    m_light.reset();
    m_grass.reset();
    m_triceratops = {};
    m_elevator.reset();
    m_wheel.reset();
    m_click.reset();
}

void CElevatorPuzzle::Reset()
{
    m_state = CElevatorPuzzleState{};
    CElevatorPuzzleState& s = m_state;
    // A new pattern that is never already solved.
    bool differs = false;
    // Reseeding from the millisecond clock each attempt makes attempts within one millisecond
    // repeat the same draw; after kPatternTries equal draws the fixed pattern below is used.
    for (int32_t attempt = 0; attempt < kPatternTries && !differs; ++attempt)
    {
        std::srand(GetMilliseconds());
        for (size_t i = 0; i < 4; ++i)
        {
            // Phase 0 to 6.27, under the 6.28 wrap in DrawLamps.
            s.flicker[i] = float(std::rand() % 628) * 0.01f;
            s.lamps[i] = std::rand() % 2 == 1;
            s.target[i] = std::rand() % 2 == 1;
        }
        differs = s.lamps != s.target;
    }
    if (!differs)
    {
        s.lamps = {true, false, false, false};
        s.target = {false, true, true, false};
    }
}

void CElevatorPuzzle::DrawTile(int32_t tile, int32_t x, int32_t y)
{
    const CCell cell = GetSpriteCell(m_tiles.get(), tile, 64, 64);
    m_tiles->BlitAlpha(cell.x, cell.y, cell.x + 64, cell.y + 64, int16_t(x), int16_t(y), false, false);
}

void CElevatorPuzzle::DrawLamps()
{
    CElevatorPuzzleState& s = m_state;
    for (int32_t x = 0; x <= 800; x += 64)
        DrawTile(45, x, 119);
    for (size_t i = 0; i < 4; ++i)
    {
        // Lamps at x 150, 300, 450 and 600; CheckSwitches spaces its boxes the same way.
        const int32_t x = 150 + 150 * int32_t(i);
        if (s.lamps[i])
        {
            m_light->BlitAlphaRotateScale(0, 0, m_light->GetWidth(), m_light->GetHeight(), int16_t(x - 100),
                                          70, 0, 2.2f, 0.6f + 0.05f * std::cos(s.flicker[i]), false, false);
            // The phase moves only while lit, one cycle in about 126 frames.
            s.flicker[i] += 0.05f;
            if (s.flicker[i] > 6.28f)
                s.flicker[i] = 0;
            DrawTile(22, x, 300);
        }
        else
            DrawTile(21, x, 300);
    }
    const CCell lamp = GetSpriteCell(m_tiles.get(), 23, 64, 64);
    for (size_t i = 0; i < 4; ++i)
    {
        const float m = s.lamps[i] ? 1.0f : 0.5f;
        m_tiles->SetColorModulation(m, m, m, 1);
        m_tiles->BlitAlpha(lamp.x, lamp.y + 1, lamp.x + 64, lamp.y + 64, int16_t(150 + 150 * int32_t(i)), 150,
                           false, false);
    }
    // Every DrawTile shares m_tiles, so later tiles would stay dimmed without this.
    m_tiles->SetColorModulation(1, 1, 1, 1);
}

void CElevatorPuzzle::UpdateHero()
{
    CElevatorPuzzleState& s = m_state;
    const float groundWidth = m_ground->GetWidth();
    // A missing ground picture has no width to step by: nothing is drawn.
    if (groundWidth >= 1)
        for (float x = 0; x < 800; x += groundWidth)
            m_ground->Blit(0, 0, groundWidth, m_ground->GetHeight(), Px(x), 500, false, false);
    for (int32_t x = 0; x <= 800; x += 64)
        DrawTile(45, x, 480);

    // The ground is drawn first so it also shows while dying or cheering.
    if (s.caught)
    {
        UpdateDying();
        return;
    }
    if (s.won)
    {
        UpdateCheering();
        return;
    }

    // Read before runFrame moves, so the cell drawn is last frame's.
    const int32_t cellFrame = int32_t(s.runFrame);
    s.fade = std::min(s.fade + 0.05f, 1.0f);
    if (KInput::IsKeyDown(kKeyUp) && !KInput::IsKeyDown(kKeyDown) && s.speedY == 0 && s.heroY >= kGroundY)
    {
        s.speedY = -10;
        s.jumpFrame = 0;
        GGame::Get()->PlaySound(kSoundJump, false, 100);
    }
    s.heroY += s.speedY;
    s.speedY += 0.45f;
    if (s.speedY > 0 && s.heroY >= kGroundY)
    {
        s.heroY = kGroundY;
        s.speedY = 0;
    }

    s.direction = 0;
    if (KInput::IsKeyDown(kKeyRight))
    {
        s.direction = 1;
        s.heroX += 2;
        s.runFrame += 0.85f;
    }
    if (KInput::IsKeyDown(kKeyLeft))
    {
        s.direction = -1;
        s.heroX -= 2;
        s.runFrame += 0.85f;
    }

    KGraphic* walk = m_hero[0];
    KGraphic* idle = m_hero[1];
    KGraphic* jump = m_hero[2];
    // Airborne, he returns before the runFrame wrap and the x clamp, so he can drift past x 0
    // until he lands.
    if (s.heroY < kGroundY)
    {
        s.jumpFrame = std::min(s.jumpFrame + 0.5f, 24.0f);
        DrawCell(jump, int32_t(s.jumpFrame), 96, 109, s.heroX - 10, s.heroY - 10, g_facingLeft);
        return;
    }
    if (s.runFrame < 0)
        s.runFrame = 35;
    else if (s.runFrame > 35)
        s.runFrame = 0;
    // Only the left edge is bounded.
    s.heroX = std::max(s.heroX, 0.0f);
    if (s.direction > 0)
    {
        g_facingLeft = false;
        DrawCell(walk, cellFrame, 80, 102, s.heroX, s.heroY, false);
    }
    else if (s.direction < 0)
    {
        g_facingLeft = true;
        DrawCell(walk, cellFrame, 80, 102, s.heroX, s.heroY, true);
    }
    else
    {
        // Idle wraps past 30; its 34-pixel cell is shifted 20 or 30 pixels right of the walk
        // position.
        s.runFrame += 0.25f;
        if (s.runFrame > 30)
            s.runFrame = 0;
        DrawCell(idle, cellFrame, 34, 105, s.heroX + (g_facingLeft ? 30.0f : 20.0f), s.heroY - 3,
                 g_facingLeft);
    }
}

void CElevatorPuzzle::UpdateDying()
{
    CElevatorPuzzleState& s = m_state;
    // Cell 42 comes after 84 frames; then fade falls 0.05 a frame, 20 frames from 1.
    s.runFrame += 0.5f;
    if (s.runFrame >= 42)
    {
        s.runFrame = 42;
        s.fade -= 0.05f;
        if (s.fade <= 0)
        {
            if (m_status->HasLifeLeft())
            {
                m_status->m_lives -= 1;
                m_health->StartLossAnimation();
                // Reset draws a new pattern and clears caught, so the loop in Run goes on.
                Reset();
                s.fade = 0.05f;
            }
            else
            {
                // No failure here: the puzzle starts again as it is.
                Reset();
                s.fade = 0;
            }
            return;
        }
    }
    DrawCell(m_hero[3], int32_t(s.runFrame), 176, 129, s.heroX - 10, s.heroY, false);
}

void CElevatorPuzzle::UpdateCheering()
{
    CElevatorPuzzleState& s = m_state;
    s.runFrame += 0.5f;
    // The drawn cell holds at 45 while runFrame climbs to 68 (136 frames); only then does fade
    // fall.
    if (s.runFrame >= 68)
    {
        s.runFrame = 68;
        s.fade = std::max(s.fade - 0.05f, 0.0f);
    }
    DrawCell(m_hero[4], std::min(int32_t(s.runFrame), 45), 85, 110, s.heroX, s.heroY, false);
}

void CElevatorPuzzle::UpdateElevator()
{
    CElevatorPuzzleState& s = m_state;
    GGame* game = GGame::Get();
    s.elevatorY += s.elevatorSpeed;
    if (s.elevatorY >= kElevatorBottom)
    {
        game->StopSound(kSoundElevator);
        s.elevatorY = kElevatorBottom;
        // runFrame is zeroed on the first landing frame only, so the cheer starts at its first
        // cell.
        if (!s.won)
            s.runFrame = 0;
        s.won = true;
    }
    else if (s.elevatorSpeed != 0)
        game->PlaySound(kSoundElevator, false, 50);

    // Cable: 64-pixel slices stacked upward from the cage until one is drawn above y -50; at
    // elevatorY 285 six are drawn (231 down to -89), at -67 none.
    for (float d = s.elevatorY + 10; d > -50;)
    {
        d -= 64;
        m_elevator->BlitAlpha(95, 195, 103, 259, 697, Px(d), false, false);
    }
    m_elevator->BlitAlpha(0, 0, 195, 195, 600, Px(s.elevatorY), false, false);

    // The wheel turns only after the catch and stops on frame 9.
    if (s.caught)
        s.wheelFrame = std::min(s.wheelFrame + 0.2f, 9.0f);
    const int32_t frame = int32_t(s.wheelFrame);
    // Frames 0 to 4 are the top row, 5 to 9 the bottom, in 66-pixel cells read with a 1-pixel
    // inset.
    const float column = float(frame % 5);
    const float row = s.wheelFrame >= 5 ? 1.0f : 0.0f;
    m_wheel->BlitAlpha(66 * column + 1, 66 * row + 1, 66 * column + 65, 66 * row + 65, 670,
                       Px(s.elevatorY + 111), false, false);
}

void CElevatorPuzzle::UpdateTriceratops()
{
    CElevatorPuzzleState& s = m_state;
    if (s.triceratopsFrame > 34)
        s.triceratopsFrame = 0;
    const int32_t frame = int32_t(s.triceratopsFrame);
    s.triceratopsFrame += 0.3f;
    KGraphic* picture = frame < 20 ? m_triceratops[0].get() : m_triceratops[1].get();
    const int32_t cell = frame < 20 ? frame : frame - 20;

    // On the first frame state is still 0, since CheckPattern runs later, so the retreat branch
    // runs.
    if (s.state > 0)
    {
        // From -50 at 0.3 a frame it passes 630 after about 2267 frames.
        s.triceratopsX = std::min(s.triceratopsX + 0.3f, 805.0f);
        if (s.triceratopsX > 630)
        {
            // Zeroed once so the death starts at its first cell; the extra step makes 0.6 a frame
            // past 630 until the 805 clamp.
            if (!s.caught)
                s.runFrame = 0;
            s.caught = true;
            s.triceratopsX += 0.3f;
        }
        DrawCell(picture, cell, 128, 96, s.triceratopsX, 51, false);
    }
    else
    {
        // After a match it backs off 1.3 a frame to -130, mirrored, its animation at 0.5 a frame.
        s.triceratopsX = std::max(s.triceratopsX - 1.3f, -130.0f);
        DrawCell(picture, cell, 128, 96, s.triceratopsX, 51, true);
        s.triceratopsFrame += 0.2f;
    }
}

void CElevatorPuzzle::DrawDecor()
{
    for (int32_t x = -32; x <= 544; x += 64)
        m_grass->BlitAlpha(0, 0, 64, 64, int16_t(x), 63, false, false);
    DrawTile(24, 0, 420);
    DrawTile(17, 730, 420);
    DrawTile(26, 500, 420);
}

void CElevatorPuzzle::CheckSwitches()
{
    CElevatorPuzzleState& s = m_state;
    // A touch starts kSwitchCooldown (50) frames of no reaction, so walking through a switch
    // toggles it once.
    if (g_switchCooldown > 0)
    {
        g_switchCooldown -= 1;
        return;
    }
    // Standing at 386 this box misses the switches' 300 to 350 band; heroY must be between 240 and
    // 345, so he has to jump.
    const CBox hero{int32_t(s.heroX + 20), int32_t(s.heroY + 5), int32_t(s.heroX + 50),
                    int32_t(s.heroY + 60)};
    for (size_t k = 0; k < 4; ++k)
    {
        // For switch 0 the x overlap needs heroX between 120 and 185.
        const int32_t left = 170 + 150 * int32_t(k);
        if (!BoxesOverlap(hero, CBox{left, 300, left + 35, 350}))
            continue;
        g_switchCooldown = kSwitchCooldown;
        // Once the elevator moves the pattern is settled: switches only click.
        if (s.elevatorSpeed == 0)
            s.lamps[k] = !s.lamps[k];
        m_click->Play();
        return;
    }
}

void CElevatorPuzzle::CheckPattern()
{
    CElevatorPuzzleState& s = m_state;
    // Once the cage moves state stays -1, so the triceratops keeps retreating.
    if (s.elevatorSpeed != 0)
        return;
    if (s.lamps != s.target)
        s.state = 1;
    else
    {
        s.state = -1;
        s.elevatorSpeed = 1;
    }
}
