// The Jungle Hunt's loop, its control, the rocks and the death and reset of the hero; the
// drawing of the world is in CJungleHuntWorld.cpp. The checks of module CJungleHunt live here.
#include "game/minigames/CJungleHunt.h"

#include "engine/KClock.h"
#include "engine/KDiagnostics.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "game/GAssets.h"
#include "game/GGame.h"
#include "game/GLevel.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr float kGroundY = 365;
constexpr float kGoal = 4300;
// Past this distance no rock comes back.
constexpr float kLastRockDistance = 4000;
} // namespace

// Edges count: {0,0,10,10} and {10,10,20,20} overlap at their shared corner.
bool BoxesOverlap(const CBox& a, const CBox& b)
{
    return a.y1 <= b.y2 && a.y2 >= b.y1 && a.x1 <= b.x2 && a.x2 >= b.x1;
}

CCell GetSpriteCell(KGraphic* picture, int32_t k, int32_t width, int32_t height)
{
    // Columns is the width over the cell width, rounded down: 512 wide with 80-wide cells gives 6,
    // so k 13 is column 1, row 2, at (80, 204) for 102-high cells.
    const int32_t columns = int32_t(picture->GetWidth()) / width;
    K_ASSERT(columns != 0, 777);
    return CCell{float(width * (k % columns)), float(height * (k / columns))};
}

CJungleHunt::CJungleHunt(const CMinigameParts& parts)
    : CMinigame(parts), m_tiles(parts.tiles), m_wheel(parts.wheel), m_level(parts.level)
{
}

CJungleHunt::~CJungleHunt() = default;

int32_t CJungleHunt::Run()
{
    GGame* game = GGame::Get();
    // The tiles picture the campaign loaded for this game is smoothed like every picture it
    // loads: its grass edges are drawn under the jungle's slope.
    m_tiles->SetTextureFilter(true);
    // Tiles, wheel, dinosaur, progress bar and hero pictures are borrowed; the end of Run frees
    // only the ground, sky, banana and sound.
    m_dinosaur = m_level->GetDinosaurPicture(0);
    m_progressBar = game->GetProgressBarPicture();
    // The banana counters are set here, not in Reset, so they survive a death.
    m_state.bananaCounter = 0;
    m_state.bananaX = 0;
    m_hero = {GHero::GetHeroPicture(kHeroWalk), GHero::GetHeroPicture(kHeroJump),
              GHero::GetHeroPicture(kHeroCrouch), GHero::GetHeroPicture(kHeroCrouch + 1),
              GHero::GetHeroPicture(kHeroDie)};

    // The ground and the banana may be missing: they then draw nothing.
    m_ground = CreatePicture();
    m_ground->LoadPicture(DataPath("data\\jhground.png"), false, false);
    m_sky = game->LoadDataPicture(PictureFile("jhsky.tga"), false);
    m_sky->SetTextureFilter(true);
    m_banana = CreatePicture();
    m_banana->LoadPicture(DataPath("data\\banana.tga"), true, true);
    m_dinoSound = std::make_unique<KSound>();
    m_dinoSound->LoadSample(DataPath("data\\sfx\\dino.ogg"), 100, 0, 1);
    m_state.dinoX = 860;
    Reset();

    BeginFrames();
    do
    {
        Control();
        UpdateAndDrawWorld();
        UpdateRocks();
        m_display->SetView(0, 0, 0, 1, false);
        m_health->Draw(m_status->m_health, m_status->m_lives, m_state.fade < 1, 1, 1);
        // Distance over 4000 passes 1 before the 4300 goal.
        DrawProgressGauge(m_progressBar, double(m_state.distance / 4000), 0, 1);
        if (!PresentFrame(m_state.fade) || m_state.won || m_state.lost)
            break;
    } while (!m_display->IsQuit());

    m_dinoSound.reset();
    m_ground.reset();
    m_sky.reset();
    m_banana.reset();
    return EndFrames(m_state.won);
}

void CJungleHunt::Reset()
{
    CJungleHuntState& s = m_state;
    s.heroY = kGroundY;
    s.speedY = 0;
    s.heroBox = CBox{};
    s.fade = 0;
    s.dinoTrigger = 1500;
    s.dinoX = 860;
    s.groundScroll = 0;
    s.speed = 0;
    s.runFrame = 0;
    s.heroX = 150;
    s.skyScroll = 0;
    s.distance = 0;
    s.crouching = s.hit = s.refill = s.lost = s.won = false;
    s.pendingHeal = 0;
    s.ringRadius = 100;
    // Distance is 0, so both rocks respawn; the generator is reseeded only after them.
    SpawnRock(0);
    SpawnRock(1);
    std::srand(GetMilliseconds());
}

// Rock 0 starts at x 800 to 949, rock 1 300 further; the spacing test below is signed and uses the
// other rock's current x: at Reset rock 1 drawn at 1100 beside rock 0 at 949 is 151 ahead and
// moves to 1400.
void CJungleHunt::SpawnRock(int32_t index)
{
    CJungleRock& rock = m_state.rocks[size_t(index)];
    if (m_state.distance > kLastRockDistance)
    {
        rock.active = false;
        return;
    }
    rock.speedX = -2.5f;
    rock.x = float(std::rand() % 150 + 800 + 300 * index);
    rock.active = index == 0;
    // Rolls 0 and 3 both give 50, twice as likely as 150 or 395.
    switch (std::rand() % 4)
    {
    case 1:
        rock.y = 150;
        break;
    case 2:
        rock.y = 395;
        break;
    default:
        rock.y = 50;
        break;
    }
    rock.speedY = 0;
    rock.angle = float(std::rand() % 360);
    // Two rocks arriving together could not be passed.
    if (rock.x - m_state.rocks[size_t(1 - index)].x <= 200)
        rock.x += 300;
}

void CJungleHunt::Control()
{
    CJungleHuntState& s = m_state;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    // While hit every key reads released, so the hero stops steering.
    if (!s.hit)
    {
        left = KInput::IsKeyDown(kKeyLeft);
        right = KInput::IsKeyDown(kKeyRight);
        up = KInput::IsKeyDown(kKeyUp);
        down = KInput::IsKeyDown(kKeyDown);
    }

    // After a lost life health climbs 4 a frame to kFullHealth.
    if (s.refill)
    {
        if (m_status->m_health < kFullHealth)
            m_status->m_health += 4;
        if (m_status->m_health >= kFullHealth)
        {
            m_status->m_health = kFullHealth;
            s.refill = false;
        }
    }

    // Read before gravity moves him, so a jump starts only from rest on the ground.
    const bool onGround = s.speedY == 0 && s.heroY >= kGroundY;
    if (s.distance > kGoal)
    {
        // Past the goal the hero runs off by himself.
        right = true;
        left = false;
        s.crouching = false;
    }
    else if (up && !down)
    {
        if (onGround)
        {
            s.speedY = -10;
            s.jumpFrame = 0;
            GGame::Get()->PlaySound(kSoundJump, false, 100);
        }
        s.crouching = false;
    }
    else if (down)
        s.crouching = onGround;
    else
        s.crouching = false;

    s.heroY += s.speedY;
    s.speedY += 0.45f;
    if (s.speedY > 0 && s.heroY >= kGroundY)
    {
        s.heroY = kGroundY;
        s.speedY = 0;
    }

    // Speed grows 0.25 a frame up to 1.5, or 1 while crouching; the cap applies every frame, and
    // releasing right does not lower it.
    if (right)
    {
        s.heroX += s.crouching ? 1.0f : 1.5f;
        s.speed += 0.25f;
    }
    s.speed = std::min(s.speed, s.crouching ? 1.0f : 1.5f);
    if (left)
    {
        s.heroX -= 1.5f;
        s.speed = std::max(s.speed - 0.1f, 0.0f);
        s.runFrame -= 0.85f;
    }

    if (!s.hit)
    {
        // At speed 1.5 the cycle gains 1.5 x 2/3 x 0.85 = 0.85 a frame.
        if (s.speed > 0)
            s.runFrame += s.speed * 0.6666667f * 0.85f;
        if (s.runFrame > 35)
            s.runFrame = 0;
        else if (s.runFrame < 0)
            s.runFrame = 35;
    }
    s.heroX = std::max(s.heroX, 0.0f);

    if (s.hit)
        return;
    if (s.distance < kGoal)
    {
        s.fade = std::min(s.fade + 0.05f, 1.0f);
        s.heroX = std::min(s.heroX, 750.0f);
    }
    else
    {
        // He runs out of the picture to the right while screen and music fade.
        if (s.heroX > 700)
            s.fade = std::max(s.fade - 0.01f, 0.0f);
        // From fade 1 at 0.01 a frame this comes 100 frames after he passes x 700.
        if (s.fade <= 0)
            s.won = true;
        GGame::Get()->SetMusicFade(int32_t(s.fade * 100));
    }
}

bool CJungleHunt::UpdateDeath()
{
    CJungleHuntState& s = m_state;
    // The death cell reaches 42 at 0.5 a frame; then health drains 4 a frame, then fade falls 0.05
    // a frame, and only at fade 0 is a life taken.
    s.speed = std::max(s.speed - 0.2f, 0.0f);
    s.runFrame += 0.5f;
    if (s.runFrame < 42)
        return false;
    s.runFrame = 42;
    if (m_status->m_health >= 4)
    {
        m_status->m_health -= 4;
        return false;
    }
    m_status->m_health = 0;
    if (s.fade > 0)
        s.fade = std::max(s.fade - 0.05f, 0.0f);
    if (s.fade > 0)
        return false;
    if (m_status->HasLifeLeft())
    {
        m_status->m_lives -= 1;
        m_health->StartLossAnimation();
        Reset();
        s.refill = true;
        s.fade = 0.05f;
        // True only on the restart frame; refill makes Control bring health back.
        return true;
    }
    // lost ends the loop in Run.
    s.lost = true;
    return false;
}

void CJungleHunt::UpdateRocks()
{
    CJungleHuntState& s = m_state;
    for (int32_t index = 0; index < 2; ++index)
    {
        CJungleRock& rock = s.rocks[size_t(index)];
        // Speed adds to the rock's own drift: at 1.5 it moves 4 pixels a frame.
        rock.x += -s.speed + rock.speedX;
        if (rock.x < -200)
        {
            // Past 4000 a rock off the left keeps drifting, but its fall, spin and hit test are
            // skipped.
            if (s.distance > kLastRockDistance)
                continue;
            SpawnRock(index);
        }
        // The second rock joins in the second half of the run.
        if (s.distance >= 2500 && rock.x > 800)
            rock.active = true;

        rock.y += rock.speedY;
        rock.speedY = std::min(rock.speedY + 0.05f, 12.0f);
        if (rock.y >= 415)
        {
            rock.y = 415;
            // Volume is 8 times the fall speed, 96 at the 12 cap; only active rocks from x -50 on
            // are heard.
            if (rock.x >= -50 && rock.active)
                GGame::Get()->PlaySound(kSoundRockFall, false, int32_t(rock.speedY * 8));
            rock.speedY = -rock.speedY;
        }

        rock.angle += 4;
        if (rock.angle > 360)
            rock.angle = 0;
        // A 45 by 45 box inset 8 pixels from the rock's x and y.
        rock.box = CBox{int32_t(rock.x + 8), int32_t(rock.y + 8), int32_t(rock.x + 53), int32_t(rock.y + 53)};
        // Inactive rocks move and bounce but never hit; !s.hit keeps the death cell from
        // restarting.
        if (rock.active && !s.hit && BoxesOverlap(rock.box, s.heroBox))
        {
            s.hit = true;
            s.runFrame = 0;
        }
    }
}
