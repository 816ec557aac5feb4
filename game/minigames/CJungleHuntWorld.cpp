// The Jungle Hunt's world for one frame: the hero's death, the scrolling sky and ground turned
// by 20 degrees, the dinosaur, the banana and its ring, the hero, the rocks and the foreground.
#include "game/minigames/CJungleHunt.h"

#include "engine/KInput.h"
#include "game/GGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The standing hero's y; DrawHero treats any smaller y as being in the air.
constexpr float kGroundY = 365;
// Counted while the hero is hurt: the banana shows from 300 and the count restarts at 750, so each
// banana stays 450 frames.
constexpr int32_t kBananaAppears = 300;
constexpr int32_t kBananaGone = 750;
constexpr float kTwoPi = 6.28f;

// Truncates toward zero before narrowing, so -3.7 becomes -3.
int16_t Px(float value)
{
    return int16_t(int32_t(value));
}

// Sprite cell k of a picture, drawn turned and blended.
void DrawCell(KGraphic* picture, int32_t k, int32_t width, int32_t height, float x, float y, float angle)
{
    // The source rectangle comes from GetSpriteCell; the second 1 after the angle is the factor
    // the banana fades with, so cells are drawn at full opacity.
    const CCell cell = GetSpriteCell(picture, k, width, height);
    picture->BlitAlphaRotateScale(cell.x, cell.y, cell.x + float(width), cell.y + float(height), Px(x), Px(y),
                                  angle, 1, 1, false, false);
}
} // namespace

void CJungleHunt::UpdateAndDrawWorld()
{
    CJungleHuntState& s = m_state;
    // With the hero hit, a true from UpdateDeath ends the frame before anything scrolls or is
    // drawn.
    if (s.hit && UpdateDeath())
        return;

    // Kept within one 128-pixel tile: at speed 3, 127 goes to 130 and wraps to 2.
    s.groundScroll += s.speed;
    if (s.groundScroll > 128)
        s.groundScroll -= 128;
    // The sky moves left at an eighth of the ground's speed, drawn as two 800-wide copies side by
    // side.
    s.skyScroll -= s.speed / 8;
    if (s.skyScroll < -800)
        s.skyScroll += 800;

    // The sky is drawn in the plain view; only what is drawn after SetView is turned.
    m_display->ResetView();
    m_sky->Blit(0, 0, 800, 600, Px(s.skyScroll), 0, false, false);
    m_sky->Blit(0, 0, 800, 600, Px(s.skyScroll + 800), 0, false, false);

    // The jungle is drawn on a slope.
    m_display->SetView(0, 0, 20, 1, false);
    // The foreground is drawn after the hero and covers him; the dinosaur and the banana test
    // against the hero box that DrawHero last stored.
    DrawGround();
    UpdateDinosaur();
    UpdateBanana();
    DrawHero();
    DrawRocksAndForeground();
    if (!s.hit)
        s.distance += s.speed;
}

void CJungleHunt::DrawGround()
{
    const float scroll = m_state.groundScroll;
    for (int32_t x = -128; x <= 896; x += 128)
    {
        m_ground->Blit(0, 0, 128, 128, Px(float(x) - scroll), 475, false, false);
        m_ground->Blit(0, 0, 128, 128, Px(float(x) - scroll), 603, false, false);
    }
    for (int32_t x = -128; x <= 896; x += 64)
        m_tiles->BlitAlpha(320, 320, 384, 384, Px(float(x) - scroll), 455, false, false);
}

void CJungleHunt::UpdateDinosaur()
{
    CJungleHuntState& s = m_state;
    // The dinosaur neither moves nor is drawn until the run's distance reaches its trigger.
    if (s.distance < s.dinoTrigger)
        return;
    s.dinoFrame += 1;
    if (s.dinoFrame > 30)
        s.dinoFrame = 0;
    if (!m_dinoSound->IsPlaying())
        m_dinoSound->Play();
    // It is reset to 865 and moved to 859 in the same frame; with the trigger 2500 further on, it
    // waits there until the distance catches up.
    if (s.dinoX < -300)
    {
        // Off to the left: it charges again later in the run.
        s.dinoX = 865;
        s.dinoTrigger += 2500;
    }
    s.dinoX -= 6;
    const CCell cell = GetSpriteCell(m_dinosaur, s.dinoFrame, 110, 62);
    m_dinosaur->BlitAlpha(cell.x, cell.y, cell.x + 110, cell.y + 62, Px(s.dinoX), 417, true, false);
    // The box covers only the first 57 of the picture's 110 pixels.
    const CBox box{int32_t(s.dinoX + 3), 417, int32_t(s.dinoX + 60), 475};
    // runFrame 0 starts the death cells from the first.
    if (!s.hit && BoxesOverlap(box, s.heroBox))
    {
        s.hit = true;
        s.runFrame = 0;
    }
}

void CJungleHunt::UpdateBanana()
{
    CJungleHuntState& s = m_state;
    GHero& status = *m_status;
    // A catch heals 4 a frame, up to full: pendingHeal 70 steps down to 2 and then to 0, which is
    // 18 frames and at most 72 health.
    if (s.pendingHeal != 0)
    {
        status.m_health = std::min(status.m_health + 4, kFullHealth);
        s.pendingHeal = s.pendingHeal < 5 ? 0 : s.pendingHeal - 4;
    }

    // The ring grows 2 pixels a frame and reaches radius 100 fifty frames after a catch.
    if (s.ringRadius < 100)
    {
        s.ringRadius += 2;
        s.ringAngle += 0.05f;
        if (s.ringAngle > kTwoPi)
            s.ringAngle = 0;
        for (float k = 0; k <= kTwoPi; k += 0.785f)
            m_banana->BlitAlphaRotateScale(39, 9, 55, 25,
                                           Px(s.ringX + s.ringRadius * std::cos(s.ringAngle + k)),
                                           Px(s.ringY + s.ringRadius * std::sin(s.ringAngle + k)),
                                           std::cos(s.ringAngle), 1, 1, false, false);
    }
    else
        s.ringAngle = 0;

    // A banana only comes, and only stays, while the hero is hurt.
    if (status.m_health >= kFullHealth)
        return;
    // At full health the count is held, not cleared.
    s.bananaCounter += 1;
    if (s.bananaCounter == kBananaAppears)
    {
        s.bananaX = std::rand() % 700 + 50;
        GGame::Get()->PlaySound(kSoundFruitAppears, false, 100);
        s.bananaOpacity = 0;
    }
    if (s.bananaCounter == kBananaGone)
        s.bananaCounter = 0;
    if (s.bananaCounter < kBananaAppears)
        return;

    // Full opacity after 12 frames at 0.085 a frame.
    s.bananaOpacity = std::min(s.bananaOpacity + 0.085f, 1.0f);
    s.bananaSway += 0.05f;
    if (s.bananaSway > kTwoPi)
        s.bananaSway = 0;
    s.bananaBob += 0.04f;
    if (s.bananaBob > kTwoPi)
        s.bananaBob = 0;
    // The top bobs between 259 and 291.
    const float y = 475 - (std::cos(s.bananaBob) * 16 + 200);
    m_banana->BlitAlphaRotateScale(0, 0, 26, 30, int16_t(s.bananaX), Px(y), std::cos(s.bananaSway) * 30 - 70,
                                   1, s.bananaOpacity, false, false);
    const int32_t top = int32_t(y);
    // A catch starts the ring at the banana's middle, hides the banana, restarts the 300-frame
    // wait and queues the heal.
    if (BoxesOverlap(CBox{s.bananaX, top, s.bananaX + 26, top + 30}, s.heroBox))
    {
        s.ringRadius = 0;
        s.ringX = float(s.bananaX + 10);
        s.ringY = float(top + 15);
        GGame::Get()->PlaySound(kSoundFruit, false, 100);
        s.bananaCounter = 0;
        s.pendingHeal = 70;
    }
}

void CJungleHunt::DrawHero()
{
    CJungleHuntState& s = m_state;
    const int32_t x = int32_t(s.heroX);
    const int32_t y = int32_t(s.heroY);
    KGraphic* walk = m_hero[0];
    KGraphic* jump = m_hero[1];
    KGraphic* crouch1 = m_hero[2];
    KGraphic* crouch2 = m_hero[3];
    KGraphic* die = m_hero[4];

    if (s.hit)
    {
        // With integer division, at runFrame 30 the picture is raised 10 and turned by -3.
        const int32_t k = int32_t(s.runFrame);
        DrawCell(die, k, 176, 129, float(x - 10), float(y - k / 3), float(k / 4 - 10));
        return;
    }
    if (s.crouching)
    {
        // While crouching, cells 30 to 35 are the second picture's cells 0 to 5.
        s.heroBox = CBox{x + 18, y + 26, x + 70, y + 80};
        if (s.runFrame > 35)
            s.runFrame = 0;
        const int32_t k = int32_t(s.runFrame);
        if (k < 30)
            DrawCell(crouch1, k, 85, 87, float(x), float(y + 16), -10);
        else
            DrawCell(crouch2, k - 30, 85, 87, float(x), float(y + 16), -10);
        return;
    }
    s.heroBox = CBox{x + 10, y + 10, x + 60, y + 80};
    // jumpFrame climbs half a cell a frame and stops at cell 24 after 48 frames; nothing here
    // resets it.
    if (s.speedY != 0 || s.heroY < kGroundY)
    {
        s.jumpFrame = std::min(s.jumpFrame + 0.5f, 24.0f);
        DrawCell(jump, int32_t(s.jumpFrame), 96, 109, float(x - 10), float(y - 10), -10);
    }
    else
        DrawCell(walk, int32_t(s.runFrame), 80, 102, float(x), float(y), -10);
}

void CJungleHunt::DrawRocksAndForeground()
{
    for (const CJungleRock& rock : m_state.rocks)
        if (rock.active && rock.x < 900)
            m_wheel->BlitAlphaRotateScale(1, 1, 65, 65, Px(rock.x), Px(rock.y), rock.angle, 1, 1, false,
                                          false);

    const float scroll = m_state.groundScroll;
    // These strips are drawn after the hero and shifted by the ground scroll.
    for (int32_t x = -70; x < 901; x += 64)
    {
        m_tiles->BlitAlpha(320, 320, 384, 352, Px(float(x) - scroll), 455, false, false);
        m_tiles->BlitAlpha(64, 64, 128, 128, Px(float(x) - scroll), 395, false, false);
    }
}
