// The pterodactyl raid: its loop, the scrolling world, the pterodactyls and their rocks, the
// hero with his death and reset, and their drawing.
#include "game/minigames/CPteroRaid.h"

#include "engine/KClock.h"
#include "engine/KInput.h"
#include "game/GAssets.h"
#include "game/GGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{
// The distance that wins the raid; the gauge shows the distance over this.
constexpr float kGoal = 4500;
constexpr float kRockGround = 492;
constexpr int32_t kPterodactylWidth = 122;
// A pterodactyl picture holds 8 cells of 122 by 170, four to a row; the 15 frames are cells 0 to 7
// of the first picture and 0 to 6 of the second.
constexpr int32_t kPterodactylHeight = 170;
constexpr int32_t kFramesPerPicture = 8;
constexpr int32_t kFrameCount = 15;
// Added, frame by frame, to a pterodactyl's y for the rock it carries and drops.
constexpr std::array<int32_t, kFrameCount> kWingOffsets = {0,  0,  1,  2,  3,  3,  3, 2,
                                                           -2, -5, -5, -5, -5, -3, -2};
// The whole rock in "debris.tga", and the cells of its three kinds of pieces.
constexpr float kRockCellX = 64;
constexpr float kRockCellY = 64;
// Source corners of the three kinds of piece, indexed by CRockPiece::cell.
constexpr std::array<float, 3> kPieceX = {0, 64, 0};
constexpr std::array<float, 3> kPieceY = {0, 0, 64};

std::unique_ptr<KGraphic> LoadSmooth(const char* name)
{
    std::unique_ptr<KGraphic> picture = GGame::Get()->LoadDataPicture(name, false);
    picture->SetTextureFilter(true);
    return picture;
}

float Random1001()
{
    return float(std::rand() % 1001);
}
} // namespace

CPteroRaid::CPteroRaid(const CMinigameParts& parts)
    : CMinigame(parts), m_tiles(parts.tiles), m_progressBar(GGame::Get()->GetProgressBarPicture()),
      m_background(LoadSmooth(PictureFile("minigamebg2.tga"))),
      m_debris(LoadSmooth(PictureFile("debris.tga"))),
      m_ground(LoadSmooth(PictureFile("jhground.png"))), m_pterodactyl{LoadSmooth(PictureFile("ptero1.tga")),
                                                                       LoadSmooth(PictureFile("ptero2.tga"))}
{
    // The tiles picture the campaign loaded for this game is smoothed like every picture it loads.
    if (m_tiles)
        m_tiles->SetTextureFilter(true);
}

CPteroRaid::~CPteroRaid() = default;

// There is no bounds check: frame must be 0 to 14, which GetFrame gives for a nonnegative phase.
int32_t CPteroRaid::GetWingOffset(int32_t frame)
{
    return kWingOffsets[size_t(frame)];
}

int32_t CPteroRaid::GetFrame(float wingPhase)
{
    // Three phase units a frame, repeating after 45: phase 50 gives 16, and 16 % 15 is 1.
    return int32_t(wingPhase / 3) % kFrameCount;
}

int32_t CPteroRaid::Run()
{
    // elapsed is the milliseconds between frame starts, because t0 takes this frame's t only at
    // the frame's end.
    uint32_t t0 = GetMilliseconds();
    Reset();
    BeginFrames();
    do
    {
        const uint32_t t = GetMilliseconds();
        m_display->SetView(0, 0, 0, 1, true);
        // Hits are checked after both the rocks and the hero have moved; the rocks and
        // pterodactyls are drawn over the hero, whom UpdateHero draws.
        UpdateWorld();
        UpdatePterodactyls(t - t0);
        UpdateRocks();
        UpdateHero();
        CheckRockHits();
        DrawRocks();
        DrawPterodactyls();
        m_health->Draw(m_status->m_health, m_status->m_lives, m_state.fade < 1, 1, 1);
        DrawProgressGauge(m_progressBar, double(m_state.distance / kGoal), 0, 1);
        // The fade is lowered only after a win at the right edge or after the death, so a win ends
        // the loop only once the scene has faded out.
        if (!PresentFrame(m_state.fade) || (m_state.won && m_state.fade <= 0) || m_state.lost)
            break;
        t0 = t;
    } while (!m_display->IsQuit());
    return EndFrames(m_state.won);
}

void CPteroRaid::Reset()
{
    // fade is left as it is: after a lost life it is 0, and UpdateWorld fades the scene back in.
    CPteroRaidState& s = m_state;
    for (CPterodactyl& pterodactyl : s.pterodactyls)
        pterodactyl.active = false;
    for (CFallingRock& rock : s.rocks)
        rock.active = false;
    s.distance = 0;
    s.speed = 0;
    s.spawnTimer = 0;
    s.heroX = 400;
    s.runFrame = 0;
    s.hit = s.won = s.lost = s.refill = false;
}

void CPteroRaid::UpdateWorld()
{
    CPteroRaidState& s = m_state;
    s.distance += s.speed;
    if (s.distance >= kGoal)
        s.won = true;
    // The scene fades in by 0.05 a frame while playing; once won and at x 750 it fades out at the
    // same rate, and the music follows at fade times 100.
    if (!s.hit && !s.won)
        s.fade = std::min(s.fade + 0.05f, 1.0f);
    if (s.won && s.heroX >= 750)
    {
        s.fade = std::max(s.fade - 0.05f, 0.0f);
        GGame::Get()->SetMusicFade(int32_t(s.fade * 100));
    }

    // The background scrolls at an eighth of the distance and the ground at full distance; each is
    // wrapped to its picture's width and drawn from the wrapped offset.
    const int32_t b = int32_t(s.distance / 8) % 1024;
    m_background->Blit(0, 0, 1024, 600, int16_t(-b), 0, false, false);
    m_background->Blit(0, 0, 1024, 600, int16_t(-b + 1024), 0, false, false);
    const int32_t g = int32_t(s.distance) % 64;
    for (int32_t x = -g; x < 800; x += 64)
        m_ground->BlitAlpha(0, 0, 64, 64, int16_t(x), 536, false, false);
    for (int32_t x = -g; x < 800; x += 64)
        m_tiles->BlitAlpha(320, 320, 384, 360, int16_t(x), 536, false, false);
}

void CPteroRaid::UpdatePterodactyls(uint32_t elapsed)
{
    CPteroRaidState& s = m_state;
    // They come more often and fly lower further on.
    uint32_t base = 4000;
    int32_t heightStep = 7;
    // Below 2000 the base is 4000 ms with height step 7; from 2000 it is 3000 and 9; from 3000 it
    // is 3000 and 12.
    if (s.distance >= 3000)
    {
        base = 3000;
        heightStep = 12;
    }
    else if (s.distance >= 2000)
    {
        base = 3000;
        heightStep = 9;
    }

    // The timer counts milliseconds down; when it runs out it restarts at the base plus 0 to 3000,
    // even when all four pterodactyls are busy and none comes.
    if (elapsed < s.spawnTimer)
        s.spawnTimer -= elapsed;
    else
    {
        s.spawnTimer = base + uint32_t(Random1001() * 3);
        auto free = std::find_if(s.pterodactyls.begin(), s.pterodactyls.end(),
                                 [](const CPterodactyl& p) { return !p.active; });
        if (free != s.pterodactyls.end())
        {
            free->active = true;
            free->x = 800;
            // The multiplier is 0 to 14 steps: with step 12, y is 10 to 178.
            free->y = 10 + heightStep * int32_t(Random1001() * 0.014f);
            free->wingPhase = 0;
            // 1.5 to 3 pixels a frame.
            free->speed = Random1001() * 0.0015f + 1.5f;
            // Counted down in pixels flown, not in frames.
            free->dropCountdown = 2000;
        }
    }

    for (CPterodactyl& p : s.pterodactyls)
    {
        if (!p.active)
            continue;
        p.x -= p.speed;
        p.wingPhase += p.speed - 0.5f;
        if (p.x <= -kPterodactylWidth)
        {
            p.active = false;
            continue;
        }
        if (p.dropCountdown == kDropped)
        {
            // Lightened, it flies off faster.
            if (p.speed < 4)
                p.speed += 0.05f;
            continue;
        }
        // It aims so that the rock, falling, lands where the hero is now.
        if (p.dropCountdown > 128 && p.x + 48 - s.heroX - float((492 - p.y) / 20) <= 128)
            p.dropCountdown = 128;
        // Cut to 128 near the aim point, the countdown drops the rock 128 pixels later: at y 10,
        // (492 - 10) / 20 is 24, so the cut comes near x = heroX + 104 and the rock leaves near
        // heroX + 24.
        if (p.dropCountdown <= p.speed)
        {
            p.dropCountdown = kDropped;
            DropRock(p);
        }
        else
            p.dropCountdown -= p.speed;
    }
}

// With no free slot no rock falls, though the pterodactyl still counts as dropped.
void CPteroRaid::DropRock(const CPterodactyl& pterodactyl)
{
    auto free = std::find_if(m_state.rocks.begin(), m_state.rocks.end(),
                             [](const CFallingRock& r) { return !r.active; });
    if (free == m_state.rocks.end())
        return;
    *free = CFallingRock{};
    // The slot was cleared just above, so old pieces and an old break count do not carry over; x
    // and y match where DrawPterodactyls drew the carried rock.
    free->x = int32_t(pterodactyl.x + 48);
    free->y = float(pterodactyl.y + GetWingOffset(GetFrame(pterodactyl.wingPhase)) + 93);
    free->fallSpeed = 4;
    free->active = true;
    GGame::Get()->PlaySound(kSoundRockDrop, true, 45);
}

void CPteroRaid::UpdateRocks()
{
    for (CFallingRock& rock : m_state.rocks)
    {
        if (!rock.active)
            continue;
        rock.y += rock.fallSpeed;
        // A fallSpeed of 0 marks a broken rock, which stays put; a falling rock gains 0.375 a
        // frame from 4 and reaches 20.125 after 43 frames.
        if (rock.fallSpeed != 0 && rock.fallSpeed < 20)
            rock.fallSpeed += 0.375f;
        if (rock.y < kRockGround)
            continue;
        // The first frame at the ground breaks the rock; after that breakCounter goes 1, 4, 7 and
        // so on, and the rock is gone once it passes 269, 90 frames later.
        if (rock.breakCounter == 0)
        {
            BreakRock(rock);
            continue;
        }
        for (CRockPiece& piece : rock.pieces)
            piece.offsetX += piece.speedX;
        rock.breakCounter += 3;
        if (rock.breakCounter > 269)
            rock.active = false;
    }
}

void CPteroRaid::BreakRock(CFallingRock& rock)
{
    rock.y = kRockGround;
    rock.fallSpeed = 0;
    rock.breakCounter = 1;
    GGame::Get()->StopSound(kSoundRockDrop);
    // Neighbouring pieces are never of the same kind.
    int32_t previous = 1;
    // previous starts at 1, so the first piece is never of kind 1.
    for (CRockPiece& piece : rock.pieces)
    {
        do
            piece.cell = std::rand() / 67 % 3;
        while (piece.cell == previous);
        previous = piece.cell;
        // 64 to 128 pixels: the top of the piece's arc.
        piece.height = (Random1001() * 0.001f + 1) * 64;
        // A speed of -0.75 to 0.75 is pushed 1 away from zero, to 1 to 1.75 or -1.75 to -1, and
        // the start offset of 0 to 8 takes the same side.
        float speed = Random1001() * 0.0015f - 0.75f;
        piece.offsetX = Random1001() * 0.008f;
        if (speed >= 0)
            speed += 1;
        else
        {
            piece.offsetX = -piece.offsetX;
            speed -= 1;
        }
        piece.speedX = speed;
    }
    GGame::Get()->PlaySound(kSoundRockBreak, true, 70);
}

// False when the hero's step ended with a reset.
bool CPteroRaid::UpdateHero()
{
    CPteroRaidState& s = m_state;
    // Once won, the hero walks on by himself, past the 750 the keys stop at, until the fade ends
    // the loop.
    if (s.won)
    {
        s.heroX += 1.5f;
        s.speed = std::min(s.speed + 0.25f, 1.5f);
        s.runFrame += s.speed * 0.6666667f * 0.85f;
    }
    else if (s.hit)
    {
        s.speed = std::max(s.speed - 0.2f, 0.0f);
        // The death runs to frame 42, which takes 84 frames at 0.5 a frame; then health drains 4 a
        // frame, and only at 0 does the scene fade out before a life is taken or the raid is lost.
        s.runFrame += 0.5f;
        if (s.runFrame >= 42)
        {
            s.runFrame = 42;
            if (m_status->m_health >= 4)
                m_status->m_health -= 4;
            else
            {
                m_status->m_health = 0;
                if (s.fade > 0)
                    s.fade = std::max(s.fade - 0.05f, 0.0f);
                if (s.fade <= 0)
                {
                    if (!m_status->HasLifeLeft())
                        s.lost = true;
                    else
                    {
                        m_status->m_lives -= 1;
                        m_health->StartLossAnimation();
                        // Reset clears refill, so refill is set after it; it then restores health
                        // 4 a frame once play resumes.
                        Reset();
                        s.refill = true;
                        return false;
                    }
                }
            }
        }
    }
    else
    {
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
        // Right moves the hero 1.5 a frame up to x 750 and builds speed by 0.25 a frame up to 1.5;
        // Left moves him back, sheds 0.1 of speed a frame and runs the walk backwards.
        if (KInput::IsKeyDown(kKeyRight))
        {
            s.heroX = std::min(s.heroX + 1.5f, 750.0f);
            s.speed = std::min(s.speed + 0.25f, 1.5f);
        }
        if (KInput::IsKeyDown(kKeyLeft))
        {
            s.heroX = std::max(s.heroX - 1.5f, 0.0f);
            s.speed -= 0.1f;
            if (s.speed <= 0)
                s.speed = 0;
            s.runFrame -= 0.85f;
        }
        if (s.speed > 0)
            s.runFrame += s.speed * 0.6666667f * 0.85f;
    }
    // A negative frame wraps as the unsigned frame it is given as.
    GHero::DrawHeroFrame(s.hit ? kHeroDie : kHeroWalk, uint32_t(int32_t(s.runFrame)),
                         int16_t(int32_t(s.heroX)), kHeroY, false);
    return true;
}

void CPteroRaid::CheckRockHits()
{
    CPteroRaidState& s = m_state;
    if (s.won || s.lost || s.hit)
        return;
    for (const CFallingRock& rock : s.rocks)
    {
        // Only a whole rock low enough to reach his head hurts; pieces never do.
        if (!rock.active || rock.breakCounter != 0 || rock.y <= 441)
            continue;
        // Only the horizontal spans are compared, strictly: at heroX 400 a rock hits when its x is
        // 351 to 443.
        if (float(rock.x + 16) < s.heroX + 60 && s.heroX + 8 < float(rock.x + 58))
        {
            s.hit = true;
            s.runFrame = 0;
            return;
        }
    }
}

void CPteroRaid::DrawRocks()
{
    for (const CFallingRock& rock : m_state.rocks)
    {
        if (!rock.active)
            continue;
        if (rock.breakCounter == 0)
        {
            m_debris->BlitAlpha(kRockCellX, kRockCellY, kRockCellX + 64, kRockCellY + 64, int16_t(rock.x),
                                int16_t(int32_t(rock.y)), false, false);
            continue;
        }
        // The pieces fly up in an arc, then fall out of the picture.
        const int32_t counter = rock.breakCounter;
        for (const CRockPiece& piece : rock.pieces)
        {
            float y;
            // The counter from 1 to 180 is read as degrees: a piece rises to its height at 90 and
            // is back down at 180, then falls 2.5 per count, 7.5 pixels a frame.
            if (counter < 181)
                y = rock.y - std::sin(float(counter) * std::numbers::pi_v<float> / 180) * piece.height;
            else
                y = rock.y + float(counter - 180) * 2.5f;
            const float sx = kPieceX[size_t(piece.cell)];
            const float sy = kPieceY[size_t(piece.cell)];
            m_debris->BlitAlpha(sx, sy, sx + 64, sy + 64, int16_t(int32_t(float(rock.x) + piece.offsetX)),
                                int16_t(int32_t(y)), false, false);
        }
    }
}

void CPteroRaid::DrawPterodactyls()
{
    for (const CPterodactyl& p : m_state.pterodactyls)
    {
        if (!p.active)
            continue;
        const int32_t frame = GetFrame(p.wingPhase);
        const int16_t x = int16_t(int32_t(p.x));
        // Until the drop, the rock is drawn with the pterodactyl at the same spot DropRock starts
        // it from.
        if (p.dropCountdown != kDropped)
            m_debris->BlitAlpha(kRockCellX, kRockCellY, kRockCellX + 64, kRockCellY + 64,
                                int16_t(int32_t(p.x + 48)), int16_t(p.y + GetWingOffset(frame) + 93), false,
                                false);
        // For example, frame 13 is cell 5 of picture 1: column 1, row 1, source corner 122, 170.
        KGraphic* picture = m_pterodactyl[size_t(frame / kFramesPerPicture)].get();
        const int32_t cell = frame % kFramesPerPicture;
        const float sx = float(kPterodactylWidth * (cell % 4));
        const float sy = float(kPterodactylHeight * (cell / 4));
        picture->BlitAlpha(sx, sy, sx + kPterodactylWidth, sy + kPterodactylHeight, x, int16_t(p.y), false,
                           false);
    }
}
