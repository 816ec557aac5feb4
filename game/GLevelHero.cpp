// The hero in the level: his start, the ground, ladder, lamp-switch and elevator tests, his
// contact with the wheel, and his update (damage, healing, dying, the jump arc, walking,
// pushing, climbing, crouching, falling, the win walk) with his drawing. Called by GLevel's frame.
#include "game/GLevel.h"

#include "engine/KDiagnostics.h"
#include "engine/KInput.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <algorithm>
#include <cstdlib>

void GLevel::ResetHero()
{
    m_hero = GHeroMotion{};
    m_hero.state = kHeroFalling;
    m_hero.x = m_heroStart.x;
    m_hero.y = m_heroStart.y;
    m_hero.drawX = m_heroStart.x;
    m_hero.drawY = m_heroStart.y;
    m_hero.animation = kHeroWalk;
    m_hero.speed = kHeroWalkSpeed;
    m_hero.jumpHeight = kHeroJumpHeight;
    m_hero.fallStartY = m_heroStart.y;
}

void GLevel::StrikeHero()
{
    m_hero.dieRequest = true;
    m_hero.damage = kFullHealth;
    if (m_hero.state == kHeroClimbing)
    {
        m_hero.state = kHeroFalling;
        m_hero.climbingUp = false;
    }
}

void GLevel::HurtHero()
{
    m_hero.damage = kHurtDamage;
    if (uint32_t(m_heroStatus->m_health) <= kHurtDamage)
        StrikeHero();
    else
        m_hero.hurtBlink = kHurtBlinkFrames;
}

void GLevel::HeroGroundTest()
{
    GHeroMotion& h = m_hero;
    if (h.winWalk)
        return;
    const int32_t left = h.drawX + kHeroXO + 4;
    const int32_t top = h.drawY + kHeroYO + 4;
    const int32_t width = kHeroW - 8;
    const int32_t feet = h.y + kHeroH;
    const GLevelLayer& back = m_layers[kBackLayer];
    const GLevelLayer& ground = m_layers[kGroundLayer];
    const GLevelLayer& ladder = m_layers[kLadderLayer];
    const GLevelLayer& front = m_layers[kFrontLayer];
    auto inside = [](const GLevelLayer& layer, int32_t column)
    { return column >= 0 && column < layer.width; };
    auto solid = [&](int32_t code) { return code != mapfile::kEmptyCell && !IsBridgeCode(code); };

    h.standY = feet / kTileSize * kTileSize - kHeroH;
    const bool atElevatorFloor = m_options.elevator && feet == m_elevator.y + kElevatorFloor;
    if ((h.state == kHeroStanding || h.state == kHeroFalling) &&
        (feet % kTileSize < 3 || (h.state == kHeroFalling && atElevatorFloor)))
    {
        const int32_t footRow = (top + kHeroH) / kTileSize;

        const int32_t centre = left + width / 2;
        const int32_t slideLeft = (centre - 25) / kTileSize;
        const int32_t slideRight = (centre + 25) / kTileSize;
        if (inside(front, slideLeft) && inside(front, slideRight))
            h.sliding = solid(front.GetCode(slideLeft, footRow)) && solid(front.GetCode(slideRight, footRow));

        const int32_t switchRow = (top + kHeroH - kTileSize) / kTileSize;
        const int32_t switchLeft = (left + 16) / kTileSize;
        const int32_t switchRight = (left + width - 32) / kTileSize;
        if (inside(back, switchLeft) && inside(back, switchRight))
        {
            h.lampColumn = -1;
            h.lampRow = -1;
            int32_t offColumn = -1;
            for (const int32_t column : {switchLeft, switchRight})
            {
                const int32_t code = back.GetCode(column, switchRow);
                if (code == kTileSwitchOff || code == kTileSwitchOn)
                {
                    h.lampColumn = column;
                    h.lampRow = switchRow;
                }
                if (code == kTileSwitchOff)
                    offColumn = column;
            }
            if (offColumn >= 0)
            {
                SwitchLamp(offColumn, switchRow);
                GGame::Get()->PlaySound(kSoundSwitch, false, 100);
            }
        }

        h.onElevator = feet == m_elevator.y + kElevatorFloor && left + width - 8 >= m_elevator.x &&
                       left + 8 < m_elevator.x + kElevatorSize;

        const int32_t supportLeft = std::min((left + 20) / kTileSize, ground.width - 1);
        const int32_t supportRight = std::min((left + width - 21) / kTileSize, ground.width - 1);
        const bool supported = ground.GetCode(supportLeft, footRow) != mapfile::kEmptyCell ||
                               ground.GetCode(supportRight, footRow) != mapfile::kEmptyCell ||
                               IsBridgeCode(front.GetCode(supportLeft, footRow)) ||
                               IsBridgeCode(front.GetCode(supportRight, footRow)) || h.onElevator;
        if (supported && !h.sliding)
        {
            if (h.state == kHeroFalling)
            {
                h.speed = kHeroWalkSpeed;
                h.state = kHeroStanding;
                if (!h.onElevator)
                    h.y -= feet % kTileSize;
                const int32_t fall = h.y - h.fallStartY;
                if (fall > 192)
                {
                    h.damage = fall > 320 ? kFullHealth : fall > 256 ? 64 : 32;
                    if (uint32_t(m_heroStatus->m_health) <= h.damage)
                        h.dieRequest = true;
                    else
                        h.hurtBlink = kHurtBlinkFrames;
                    GGame::Get()->PlaySound(kSoundOuch, false, 100);
                }
                else if (!h.placing)
                    GGame::Get()->PlaySound(kSoundStep, true, 100);
            }
            h.atExitRow = (h.y + kHeroH - 1) / kTileSize == back.height - 2;
        }
        else if (h.state != kHeroFalling)
        {
            h.fallStartY = h.y;
            h.state = kHeroFalling;
        }
    }

    const int32_t centre = left + width / 2;
    const int32_t ladderLeft = (centre - 15) / kTileSize;
    const int32_t ladderRight = (centre + 15) / kTileSize;
    const int32_t bodyRow = (top + kHeroH - 13) / kTileSize - 1;
    h.ladderAtBody = bodyRow >= 0 && ladderLeft == ladderRight &&
                     solid(ladder.GetCode(ladderLeft, bodyRow)) &&
                     solid(ladder.GetCode(ladderRight, bodyRow));
    const int32_t feetRow = (top + kHeroH - 5) / kTileSize;
    h.ladderBelowFeet =
        solid(ladder.GetCode(ladderLeft, feetRow)) && solid(ladder.GetCode(ladderRight, feetRow));
    if (h.state == kHeroClimbing && (!h.ladderAtBody || (!h.ladderBelowFeet && !h.climbingUp)))
    {
        h.state = kHeroFalling;
        h.fallStartY = h.y;
        h.climbingUp = false;
    }
}

void GLevel::HeroWheelContact()
{
    GHeroMotion& h = m_hero;
    const int32_t left = h.drawX + kHeroXO;
    const int32_t top = h.drawY + kHeroYO + 4;
    if (h.state == kHeroStanding)
    {
        h.wheelLeft = false;
        h.wheelRight = false;
        h.pushingGap = false;
        if ((top + kHeroH) / kTileSize == (m_wheel.y + kTileSize) / kTileSize)
        {
            if (left - m_wheel.x + kHeroW - 11 <= kTileSize)
            {
                const int32_t gap = m_wheel.x - left - kHeroW + 11;
                h.wheelLeft = gap < 10;
                h.pushingGap = gap > 4;
            }
            else
            {
                const int32_t gap = left - m_wheel.x - 53;
                if (gap >= -kTileSize)
                {
                    h.wheelRight = gap < 10;
                    h.pushingGap = gap > 4;
                }
            }
        }
    }
    h.onWheel = !m_wheel.falling && left + 8 < m_wheel.x + kTileSize && left + kHeroW - 16 > m_wheel.x &&
                top + kHeroH - 13 >= m_wheel.y && top + kHeroH - 13 - m_wheel.y < 50;
    h.wheelSide = kHeroW / 2 - m_wheel.x + left - 32;
    if (m_wheel.x <= kWheelMinX)
        h.wheelSide = -1;
    if (m_wheel.x > kPlayfieldMaxX)
        h.wheelSide = 1;
}

void GLevel::UpdateHero()
{
    GHeroMotion& h = m_hero;
    int32_t& health = m_heroStatus->m_health;
    GGame* game = GGame::Get();

    // Escape gives the attempt up, but not behind the menu.
    if (KInput::IsKeyDown(kKeyEscape) && m_menuMoves.empty())
        h.dieRequest = true;

    if (h.damage != 0 && m_fadeDirection == 0)
    {
        if (uint32_t(health) < 5)
        {
            health = 0;
            h.damage = 0;
            m_ending = m_heroStatus->HasLifeLeft() ? kEndingRestart : kEndingGameOver;
            if (h.state == kHeroDying && h.tick == kHeroDeadTick && !h.advance)
                m_fadeDirection = -1;
        }
        else
            health -= 4;
        h.damage = h.damage < 4 ? 0 : h.damage - 4;
    }

    if (h.heal != 0 && m_fadeDirection == 0)
    {
        if (uint32_t(health) < kFullHealth)
            health = std::min(health + 10, kFullHealth);
        if (h.heal < 10)
        {
            h.heal = 0;
            health = kFullHealth;
        }
        else
            h.heal -= 10;
    }

    if (h.dieRequest && h.state != kHeroDying && h.state != kHeroFalling)
    {
        if (h.jumpAngle != 0)
        {
            h.x = h.drawX;
            h.y = h.drawY;
            h.state = kHeroFalling;
            h.jumpAngle = 0;
            h.jumpOffset = 0;
        }
        else
        {
            h.state = kHeroDying;
            h.animation = kHeroDie;
            h.advance = true;
            h.tick = 0;
            game->PlaySound(kSoundDeath, true, 100);
        }
    }

    // The jump arc: v is the horizontal and b the vertical offset from the committed position.
    int32_t v = 0;
    int32_t b = 0;
    bool landed = false;
    if (h.animation == kHeroJump)
    {
        const int32_t n = int32_t(double(h.jumpHeight) * SinDegrees(h.jumpAngle));
        int32_t d = h.jumpMoves ? int32_t(h.jumpOffset) : 0;
        h.jumpAngle += 5;
        b = int32_t(double(h.jumpHeight) * SinDegrees(h.jumpAngle));
        if (h.jumpMoves)
        {
            h.jumpOffset += 5;
            v = int32_t(h.jumpOffset);
        }
        if (h.facingLeft)
        {
            v = -v;
            d = -d;
        }
        if (b < 0 || h.jumpAngle > 180)
        {
            h.x += v;
            h.state = (h.y + kHeroH) % kTileSize == 0 ? kHeroStanding : kHeroFalling;
            h.jumpAngle = 0;
            h.jumpOffset = 0;
            h.animation = kHeroWalk;
            h.speed = kHeroWalkSpeed;
            h.drawY = h.y;
            HeroGroundTest();
            game->PlaySound(kSoundStep, true, 100);
            v = 0;
            b = 0;
            landed = true;
        }
        else if (b < n && h.onWheel)
        {
            // Coming down on the wheel shoves it away from his centre, never into a wall.
            int32_t shove = std::abs(v - d) + 1;
            if (h.drawX + kHeroXO + kHeroW / 2 >= m_wheel.x)
                shove = -shove;
            if (m_wheel.x + shove <= kWheelMinX || m_wheel.x + shove > kPlayfieldMaxX)
                shove = -shove;
            m_wheel.x += shove;
            m_wheel.angle -= float(shove);
            m_wheel.velocity = float(shove);
            game->PlaySound(kSoundRoll, false, 100);
        }
    }

    h.drawX = h.x + v;
    h.drawY = h.y - b;
    h.x = std::max(h.x, 0);
    h.drawX = std::max(h.drawX, 0);
    if (!IsWinCondition())
    {
        h.x = std::min(h.x, kPlayfieldMaxX);
        h.drawX = std::min(h.drawX, kPlayfieldMaxX);
    }
    if (h.state == kHeroDying)
        h.drawX -= h.facingLeft ? 24 + 56 : 24;
    if (h.animation == kHeroIdle)
        h.drawX += h.facingLeft ? 28 : -4;

    // While hurt he blinks: drawn in 5 of every 10 frames.
    if (h.hurtBlink % 10 < 5)
        DrawHero();
    if (h.hurtBlink > 0)
        --h.hurtBlink;

    const int32_t step = (h.tick * 80 / 100) % 36;
    if ((h.animation == kHeroWalk && (step == 15 || step == 35)) ||
        ((h.animation == kHeroPush || h.animation == kHeroCrouch) && (step == 14 || step == 35)))
        game->PlaySound(kSoundStep, true, 100);

    if (landed)
    {
        h.animation = kHeroWalk;
        h.tick = 0;
        h.advance = false;
    }
    if (h.advance)
        ++h.tick;
    else
        h.tick = h.state == kHeroDying ? kHeroDeadTick : 0;
    h.advance = false;

    if (h.state == kHeroStanding && h.atExitRow && m_wheel.atExit)
        UpdateWinWalk();

    bool acted = false;
    MoveHeroByState(acted);
    h.wasFalling = h.state == kHeroFalling;

    if (h.state == kHeroStanding && !acted && !h.winWalk)
    {
        h.idleTime += m_frameTime;
        if (h.idleTime >= 50)
        {
            if (h.animation != kHeroIdle)
            {
                h.animation = kHeroIdle;
                h.tick = 0;
            }
            h.advance = true;
        }
    }
    else
        h.idleTime = 0;
}

void GLevel::UpdateWinWalk()
{
    GHeroMotion& h = m_hero;
    GGame* game = GGame::Get();
    h.winWalk = true;
    if (h.x < kExitX)
    {
        if (h.winPoseDone)
        {
            h.x = int32_t(float(h.x) + kHeroWalkSpeed);
            h.facingLeft = false;
            h.animation = kHeroWalk;
            h.advance = true;
        }
        else if (h.animation != kHeroWin)
        {
            h.animation = kHeroWin;
            h.tick = 0;
            h.advance = true;
            StartWinBanner();
        }
        else
        {
            h.advance = true;
            if (h.tick == 146)
            {
                h.animation = kHeroWalk;
                h.tick = 5;
                h.winPoseDone = true;
            }
        }
    }
    if (m_wheel.x < kExitX)
    {
        m_wheel.x = int32_t(float(m_wheel.x) + kHeroWalkSpeed);
        m_wheel.angle -= kHeroWalkSpeed;
        m_wheel.breaking = false;
        game->PlaySound(kSoundRoll, false, 100);
    }
    if (m_wheel.x >= kExitX && h.x >= kExitX)
    {
        m_ending = kEndingCompleted;
        m_fadeDirection = -1;
    }
}

void GLevel::MoveHeroByState(bool& acted)
{
    GHeroMotion& h = m_hero;
    GGame* game = GGame::Get();
    switch (h.state)
    {
    case kHeroStanding:
    case kHeroJumping:
    case kHeroJumpCut:
    {
        if (h.winWalk)
            break;
        if (h.jumpAngle == 0)
        {
            h.jumpMoves = false;
            h.jumpOffset = 0;
        }
        bool pushing = false;
        // Right and left mirror each other: the side of the wheel he pushes, the sign of the step.
        for (const int32_t direction : {1, -1})
        {
            if (!(direction > 0 ? m_right : m_left))
                continue;
            acted = true;
            const bool wantsLeft = direction < 0;
            if (h.jumpAngle != 0)
            {
                h.facingLeft = wantsLeft;
                h.x = h.drawX;
                h.jumpOffset = 0;
            }
            else if (!m_up)
            {
                const bool crouching = h.animation == kHeroCrouch;
                const bool touching = wantsLeft ? h.wheelRight : h.wheelLeft;
                const int32_t step = int32_t(h.speed);
                if (!(touching && crouching))
                {
                    h.x += direction * step;
                    h.advance = true;
                }
                if (h.animation == kHeroWalk && h.facingLeft == wantsLeft)
                {
                    if (h.speed < kHeroMaxWalkSpeed)
                        h.speed += 0.035f;
                }
                else if (!crouching)
                    h.speed = kHeroWalkSpeed;
                h.facingLeft = wantsLeft;
                if (touching && !crouching)
                {
                    h.animation = kHeroPush;
                    if (!h.pushingGap)
                    {
                        m_wheel.x += direction * step;
                        m_wheel.angle -= float(direction) * h.speed;
                        m_wheel.velocity = float(direction) * h.speed;
                        game->PlaySound(kSoundRoll, false, 100);
                    }
                    pushing = true;
                }
                else if (!pushing)
                    h.animation = kHeroWalk;
            }
            h.jumpMoves = true;
        }

        if (m_up || h.state == kHeroJumpCut)
        {
            // Up counts as input only where it does something: standing with Down held it does not.
            if (m_up && !m_left && !m_right && !m_down && h.ladderAtBody && !h.ladderBelowFeet)
            {
                acted = true;
                h.advance = true;
                h.x = h.drawX;
                h.y = h.drawY;
                h.state = kHeroClimbing;
                h.animation = kHeroClimb;
                h.jumpAngle = 0;
                h.climbingUp = true;
                h.jumpOffset = 0;
            }
            else if (h.state == kHeroStanding && !m_down)
            {
                acted = true;
                h.advance = true;
                h.state = kHeroJumping;
                h.animation = kHeroJump;
                h.jumpAngle = 0;
                h.jumpOffset = 0;
                h.jumpHeight = kHeroJumpHeight;
                h.fallStartY = h.y;
                game->PlaySound(kSoundJump, false, 100);
            }
            else if (h.state != kHeroStanding)
            {
                acted = acted || m_up;
                h.advance = true;
            }
        }
        if (!m_up && (h.state == kHeroStanding || h.state == kHeroJumping))
        {
            if (h.state == kHeroJumping)
            {
                // Cut short: the arc goes on from its top at the height reached so far.
                h.jumpHeight = float(double(h.jumpHeight) * SinDegrees(h.jumpAngle));
                h.x = h.drawX;
                h.jumpOffset = 0;
                h.jumpAngle = 90;
                h.state = kHeroJumpCut;
                h.advance = true;
            }
            else if (m_down)
            {
                acted = true;
                if (h.ladderBelowFeet && !h.jumpMoves)
                {
                    h.state = kHeroClimbing;
                    h.animation = kHeroClimb;
                    h.climbingUp = false;
                }
                else
                {
                    h.animation = kHeroCrouch;
                    h.speed = kHeroCrouchSpeed;
                }
            }
            else
            {
                if (h.animation == kHeroCrouch)
                    h.speed = kHeroWalkSpeed;
                if (!pushing && h.animation != kHeroIdle && h.animation != kHeroWin)
                    h.animation = kHeroWalk;
            }
        }
        break;
    }
    case kHeroClimbing:
        if (m_up)
        {
            acted = true;
            h.y -= 2;
            h.drawY -= 2;
            h.advance = true;
            h.climbingUp = true;
            game->PlaySound(kSoundClimb, false, 100);
        }
        if (m_down)
        {
            acted = true;
            h.y += 2;
            h.drawY += 2;
            h.advance = true;
            h.climbingUp = false;
            game->PlaySound(kSoundClimb, false, 100);
        }
        if (m_left || m_right)
        {
            acted = true;
            h.facingLeft = !m_right;
            if (h.standY < h.y && h.y < h.standY + 8)
            {
                h.state = kHeroStanding;
                h.y = h.standY;
                h.drawY = h.standY;
            }
            else
            {
                h.state = kHeroFalling;
                h.fallStartY = h.y;
            }
            h.climbingUp = false;
        }
        break;
    case kHeroFalling:
    {
        if (h.winWalk)
            break;
        // The first falling frame shows the fall's picture at speed 4; then he gathers speed. A
        // hero who walked off crouching already shows that picture, so the first frame is told
        // by the state the last motion step ended in.
        const int32_t picture = h.sliding ? kHeroSlide : kHeroCrouch;
        if (h.animation != picture || !h.wasFalling)
        {
            h.animation = picture;
            h.speed = 4;
        }
        else if (h.speed < kMaxFallSpeed)
            h.speed += 0.75f;
        if (!h.sliding)
        {
            acted = m_left || m_right;
            if (m_right)
            {
                h.facingLeft = false;
                h.x += 2;
            }
            if (m_left)
            {
                h.facingLeft = true;
                h.x -= 2;
            }
        }
        HeroGroundTest();
        for (int32_t n = int32_t(h.speed); n > 0 && h.state == kHeroFalling; --n)
        {
            h.y += 1;
            h.drawY += 1;
            HeroGroundTest();
        }
        if (h.onWheel)
        {
            float shove = h.wheelSide >= 0 ? -h.speed : h.speed;
            const int32_t to = m_wheel.x + int32_t(shove);
            if (to <= kWheelMinX || to > kPlayfieldMaxX)
                shove = -shove;
            m_wheel.x += int32_t(shove);
            m_wheel.angle -= shove;
            game->PlaySound(kSoundRoll, false, 100);
        }
        break;
    }
    case kHeroDying:
        if (h.tick < kHeroDeadTick + 1)
            h.advance = true;
        else
        {
            // The last die frame stays shown; the attempt ends with the fade-out.
            h.tick = kHeroDeadTick;
            h.advance = false;
            if (m_fadeDirection != -1)
            {
                if (m_ending == kEndingPlaying)
                    m_ending = m_heroStatus->HasLifeLeft() ? kEndingRestart : kEndingGameOver;
                m_fadeDirection = -1;
            }
        }
        break;
    default:
        K_ASSERT(h.winWalk, __LINE__);
        break;
    }
}

void GLevel::DrawHero()
{
    const GHeroMotion& h = m_hero;
    const int32_t tick = h.tick;
    uint32_t frame = 0;
    switch (h.animation)
    {
    case kHeroWalk:
    case kHeroPush:
    case kHeroCrouch:
        frame = uint32_t(double(tick) * 0.8);
        break;
    case kHeroJump:
        frame = uint32_t(tick * 26 / 31);
        break;
    case kHeroWin:
        frame = uint32_t(tick <= 100 ? std::min(tick / 2, 45) : std::max(145 - tick, 0));
        break;
    default:
        if (h.state == kHeroDying)
            frame = uint32_t(h.animation == kHeroIdle ? tick / 3 : tick / 2);
        else if (h.animation == kHeroIdle)
            frame = uint32_t(tick / 3);
        else
            frame = uint32_t(tick);
        break;
    }
    GHero::DrawHeroFrame(h.animation, frame, int16_t(h.drawX + kPlayfieldLeft),
                         int16_t(h.drawY - m_cameraY - 3), h.facingLeft);
}
