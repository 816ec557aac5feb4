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
    GHeroMotion& h = m_hero.motion;
    const GLevelPoint start = m_map.heroStart;
    h = GHeroMotion{};
    h.state = kHeroFalling;
    h.x = start.x;
    h.y = start.y;
    h.drawX = start.x;
    h.drawY = start.y;
    h.animation = kHeroWalk;
    h.speed = kHeroWalkSpeed;
    h.jumpHeight = kHeroJumpHeight;
    h.fallStartY = start.y;
}

void GLevel::StrikeHero()
{
    GHeroMotion& h = m_hero.motion;
    h.dieRequest = true;
    h.damage = kFullHealth;
    if (h.state == kHeroClimbing)
    {
        h.state = kHeroFalling;
        h.climbingUp = false;
    }
}

void GLevel::HurtHero()
{
    GHeroMotion& h = m_hero.motion;
    h.damage = kHurtDamage;
    if (uint32_t(m_hero.status->m_health) <= kHurtDamage)
        StrikeHero();
    else
        h.hurtBlink = kHurtBlinkFrames;
}

namespace
{
bool IsInside(const GLevelLayer& layer, int32_t column)
{
    return column >= 0 && column < layer.width;
}

// A cell that stops him: anything but an empty cell or a bridge.
bool IsSolid(const GLevelMap& map, int32_t code)
{
    return code != mapfile::kEmptyCell && !map.IsBridgeCode(code);
}
} // namespace

// The ground tests measure his walk cell less 4 pixels a side, from 4 pixels below its top.
void GLevel::HeroGroundTest()
{
    GHeroMotion& h = m_hero.motion;
    if (h.winWalk)
        return;
    const int32_t left = h.drawX + kHeroXO + 4;
    const int32_t top = h.drawY + kHeroYO + 4;
    const int32_t width = kHeroW - 8;
    const int32_t feet = h.y + kHeroH;

    h.standY = feet / kTileSize * kTileSize - kHeroH;
    const bool atElevatorFloor = m_map.options.elevator && feet == m_mechanisms.elevator.y + kElevatorFloor;
    if ((h.state == kHeroStanding || h.state == kHeroFalling) &&
        (feet % kTileSize < 3 || (h.state == kHeroFalling && atElevatorFloor)))
        HeroFloorTest(left, top, width);
    HeroLadderTest(left, top, width);
}

// At a row's floor: the slide, the lamp switches, the elevator, then whether anything holds him.
void GLevel::HeroFloorTest(int32_t left, int32_t top, int32_t width)
{
    GHeroMotion& h = m_hero.motion;
    const GLevelLayer& back = m_map.layers[kBackLayer];
    const GLevelLayer& ground = m_map.layers[kGroundLayer];
    const GLevelLayer& front = m_map.layers[kFrontLayer];
    const int32_t footRow = (top + kHeroH) / kTileSize;

    const int32_t centre = left + width / 2;
    const int32_t slideLeft = (centre - 25) / kTileSize;
    const int32_t slideRight = (centre + 25) / kTileSize;
    if (IsInside(front, slideLeft) && IsInside(front, slideRight))
        h.sliding = IsSolid(m_map, front.GetCode(slideLeft, footRow)) &&
                    IsSolid(m_map, front.GetCode(slideRight, footRow));

    HeroSwitchTest(left, top, width);

    const GElevator& elevator = m_mechanisms.elevator;
    h.onElevator = h.y + kHeroH == elevator.y + kElevatorFloor && left + width - 8 >= elevator.x &&
                   left + 8 < elevator.x + kElevatorSize;

    const int32_t supportLeft = std::min((left + 20) / kTileSize, ground.width - 1);
    const int32_t supportRight = std::min((left + width - 21) / kTileSize, ground.width - 1);
    const bool supported = ground.GetCode(supportLeft, footRow) != mapfile::kEmptyCell ||
                           ground.GetCode(supportRight, footRow) != mapfile::kEmptyCell ||
                           m_map.IsBridgeCode(front.GetCode(supportLeft, footRow)) ||
                           m_map.IsBridgeCode(front.GetCode(supportRight, footRow)) || h.onElevator;
    if (supported && !h.sliding)
    {
        if (h.state == kHeroFalling)
            HeroLands();
        h.atExitRow = (h.y + kHeroH - 1) / kTileSize == back.height - 2;
    }
    else if (h.state != kHeroFalling)
    {
        h.fallStartY = h.y;
        h.state = kHeroFalling;
    }
}

// Standing by a lamp switch remembers it; one that is off is switched on.
void GLevel::HeroSwitchTest(int32_t left, int32_t top, int32_t width)
{
    GHeroMotion& h = m_hero.motion;
    const GLevelLayer& back = m_map.layers[kBackLayer];
    const int32_t switchRow = (top + kHeroH - kTileSize) / kTileSize;
    const int32_t switchLeft = (left + 16) / kTileSize;
    const int32_t switchRight = (left + width - 32) / kTileSize;
    if (!IsInside(back, switchLeft) || !IsInside(back, switchRight))
        return;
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

// A fall ends on the row's floor (or the cabin's); more than three rows hurt him.
void GLevel::HeroLands()
{
    GHeroMotion& h = m_hero.motion;
    h.speed = kHeroWalkSpeed;
    h.state = kHeroStanding;
    if (!h.onElevator)
        h.y -= (h.y + kHeroH) % kTileSize;
    const int32_t fall = h.y - h.fallStartY;
    if (fall > 192)
    {
        h.damage = fall > 320 ? kFullHealth : fall > 256 ? 64 : 32;
        if (uint32_t(m_hero.status->m_health) <= h.damage)
            h.dieRequest = true;
        else
            h.hurtBlink = kHurtBlinkFrames;
        GGame::Get()->PlaySound(kSoundOuch, false, 100);
    }
    else if (!h.placing)
        GGame::Get()->PlaySound(kSoundStep, true, 100);
}

// A ladder must reach his body and, unless he climbs up, go on below his feet.
void GLevel::HeroLadderTest(int32_t left, int32_t top, int32_t width)
{
    GHeroMotion& h = m_hero.motion;
    const GLevelLayer& ladder = m_map.layers[kLadderLayer];
    const int32_t centre = left + width / 2;
    const int32_t ladderLeft = (centre - 15) / kTileSize;
    const int32_t ladderRight = (centre + 15) / kTileSize;
    const int32_t bodyRow = (top + kHeroH - 13) / kTileSize - 1;
    h.ladderAtBody = bodyRow >= 0 && ladderLeft == ladderRight &&
                     IsSolid(m_map, ladder.GetCode(ladderLeft, bodyRow)) &&
                     IsSolid(m_map, ladder.GetCode(ladderRight, bodyRow));
    const int32_t feetRow = (top + kHeroH - 5) / kTileSize;
    h.ladderBelowFeet = IsSolid(m_map, ladder.GetCode(ladderLeft, feetRow)) &&
                        IsSolid(m_map, ladder.GetCode(ladderRight, feetRow));
    if (h.state == kHeroClimbing && (!h.ladderAtBody || (!h.ladderBelowFeet && !h.climbingUp)))
    {
        h.state = kHeroFalling;
        h.fallStartY = h.y;
        h.climbingUp = false;
    }
}

void GLevel::HeroWheelContact()
{
    GHeroMotion& h = m_hero.motion;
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
    GHeroMotion& h = m_hero.motion;
    // Escape gives the attempt up, but not behind the menu.
    if (KInput::IsKeyDown(kKeyEscape) && m_replay.moves.empty())
        h.dieRequest = true;

    DrainHeroHealth();
    StartHeroDeath();
    int32_t forward = 0;
    int32_t rise = 0;
    const bool landed = FollowJumpArc(forward, rise);
    PlaceAndDrawHero(forward, rise);
    AdvanceHeroAnimation(landed);

    if (h.state == kHeroStanding && h.atExitRow && m_wheel.atExit)
        UpdateWinWalk();
    const bool acted = MoveHeroByState();
    h.wasFalling = h.state == kHeroFalling;
    UpdateHeroIdle(acted);
}

// Damage drains 4 health a frame and healing gives 10, both held while the level fades.
void GLevel::DrainHeroHealth()
{
    GHeroMotion& h = m_hero.motion;
    int32_t& health = m_hero.status->m_health;
    if (h.damage != 0 && m_displays.fadeDirection == 0)
    {
        if (uint32_t(health) < 5)
        {
            health = 0;
            h.damage = 0;
            m_ending = m_hero.status->HasLifeLeft() ? kEndingRestart : kEndingGameOver;
            if (h.state == kHeroDying && h.tick == kHeroDeadTick && !h.advance)
                m_displays.fadeDirection = -1;
        }
        else
            health -= 4;
        h.damage = h.damage < 4 ? 0 : h.damage - 4;
    }

    if (h.heal != 0 && m_displays.fadeDirection == 0)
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
}

// A request to die is taken on the ground or a ladder; in mid-jump he first drops from where he is.
void GLevel::StartHeroDeath()
{
    GHeroMotion& h = m_hero.motion;
    if (!h.dieRequest || h.state == kHeroDying || h.state == kHeroFalling)
        return;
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
        GGame::Get()->PlaySound(kSoundDeath, true, 100);
    }
}

// The jump arc: forward and rise are the offsets from his committed position this frame.
// Whether he landed.
bool GLevel::FollowJumpArc(int32_t& forward, int32_t& rise)
{
    GHeroMotion& h = m_hero.motion;
    if (h.animation != kHeroJump)
        return false;
    const int32_t lastRise = int32_t(double(h.jumpHeight) * SinDegrees(h.jumpAngle));
    int32_t lastForward = h.jumpMoves ? int32_t(h.jumpOffset) : 0;
    h.jumpAngle += 5;
    rise = int32_t(double(h.jumpHeight) * SinDegrees(h.jumpAngle));
    if (h.jumpMoves)
    {
        h.jumpOffset += 5;
        forward = int32_t(h.jumpOffset);
    }
    if (h.facingLeft)
    {
        forward = -forward;
        lastForward = -lastForward;
    }
    if (rise < 0 || h.jumpAngle > 180)
    {
        h.x += forward;
        h.state = (h.y + kHeroH) % kTileSize == 0 ? kHeroStanding : kHeroFalling;
        h.jumpAngle = 0;
        h.jumpOffset = 0;
        h.animation = kHeroWalk;
        h.speed = kHeroWalkSpeed;
        h.drawY = h.y;
        HeroGroundTest();
        GGame::Get()->PlaySound(kSoundStep, true, 100);
        forward = 0;
        rise = 0;
        return true;
    }
    if (rise < lastRise && h.onWheel)
    {
        // Coming down on the wheel shoves it away from his centre, never into a wall.
        int32_t shove = std::abs(forward - lastForward) + 1;
        if (h.drawX + kHeroXO + kHeroW / 2 >= m_wheel.x)
            shove = -shove;
        if (m_wheel.x + shove <= kWheelMinX || m_wheel.x + shove > kPlayfieldMaxX)
            shove = -shove;
        m_wheel.x += shove;
        m_wheel.angle -= float(shove);
        m_wheel.velocity = float(shove);
        GGame::Get()->PlaySound(kSoundRoll, false, 100);
    }
    return false;
}

// Where he is drawn this frame, kept on the playfield until he walks out through the exit.
void GLevel::PlaceAndDrawHero(int32_t forward, int32_t rise)
{
    GHeroMotion& h = m_hero.motion;
    h.drawX = h.x + forward;
    h.drawY = h.y - rise;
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
        GGame::Get()->PlaySound(kSoundStep, true, 100);
}

// The animation moves on a tick in the frames a motion asked for; otherwise it rests.
void GLevel::AdvanceHeroAnimation(bool landed)
{
    GHeroMotion& h = m_hero.motion;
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
}

// Standing still for 50 ms starts the idle animation.
void GLevel::UpdateHeroIdle(bool acted)
{
    GHeroMotion& h = m_hero.motion;
    if (h.state != kHeroStanding || acted || h.winWalk)
    {
        h.idleTime = 0;
        return;
    }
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

void GLevel::UpdateWinWalk()
{
    GHeroMotion& h = m_hero.motion;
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
        m_displays.fadeDirection = -1;
    }
}

// One motion step by his state; whether the arrows did anything (an idle hero stays idle).
bool GLevel::MoveHeroByState()
{
    const GHeroMotion& h = m_hero.motion;
    switch (h.state)
    {
    case kHeroStanding:
    case kHeroJumping:
    case kHeroJumpCut:
        return !h.winWalk && MoveHeroOnFoot();
    case kHeroClimbing:
        return MoveHeroClimbing();
    case kHeroFalling:
        return !h.winWalk && MoveHeroFalling();
    case kHeroDying:
        MoveHeroDying();
        return false;
    default:
        K_ASSERT(h.winWalk, __LINE__);
        return false;
    }
}

// Left or right: in a jump he turns and the arc goes on from where he is; on the ground he
// walks, gathering speed, or pushes the wheel. Whether he pushes it.
bool GLevel::StepHeroSideways()
{
    GHeroMotion& h = m_hero.motion;
    const GArrows& in = m_hero.arrows;
    bool pushing = false;
    // Right and left mirror each other: the side of the wheel he pushes, the sign of the step.
    for (const int32_t direction : {1, -1})
    {
        if (!(direction > 0 ? in.right : in.left))
            continue;
        const bool wantsLeft = direction < 0;
        if (h.jumpAngle != 0)
        {
            h.facingLeft = wantsLeft;
            h.x = h.drawX;
            h.jumpOffset = 0;
        }
        else if (!in.up)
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
                    GGame::Get()->PlaySound(kSoundRoll, false, 100);
                }
                pushing = true;
            }
            else if (!pushing)
                h.animation = kHeroWalk;
        }
        h.jumpMoves = true;
    }
    return pushing;
}

// Standing or in a jump: walking, pushing the wheel, crouching, jumping and its cut, and
// stepping onto a ladder.
bool GLevel::MoveHeroOnFoot()
{
    GHeroMotion& h = m_hero.motion;
    const GArrows& in = m_hero.arrows;
    if (h.jumpAngle == 0)
    {
        h.jumpMoves = false;
        h.jumpOffset = 0;
    }
    bool acted = in.left || in.right;
    const bool pushing = StepHeroSideways();

    if (in.up || h.state == kHeroJumpCut)
    {
        // Up counts as input only where it does something: standing with Down held it does not.
        if (in.up && !in.left && !in.right && !in.down && h.ladderAtBody && !h.ladderBelowFeet)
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
        else if (h.state == kHeroStanding && !in.down)
        {
            acted = true;
            h.advance = true;
            h.state = kHeroJumping;
            h.animation = kHeroJump;
            h.jumpAngle = 0;
            h.jumpOffset = 0;
            h.jumpHeight = kHeroJumpHeight;
            h.fallStartY = h.y;
            GGame::Get()->PlaySound(kSoundJump, false, 100);
        }
        else if (h.state != kHeroStanding)
        {
            acted = acted || in.up;
            h.advance = true;
        }
    }
    if (in.up || (h.state != kHeroStanding && h.state != kHeroJumping))
        return acted;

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
    else if (in.down)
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
    return acted;
}

// On a ladder: up and down climb; left or right step off onto the row's floor, or let go.
bool GLevel::MoveHeroClimbing()
{
    GHeroMotion& h = m_hero.motion;
    const GArrows& in = m_hero.arrows;
    const auto climb = [&h](int32_t step)
    {
        h.y += step;
        h.drawY += step;
        h.advance = true;
        h.climbingUp = step < 0;
        GGame::Get()->PlaySound(kSoundClimb, false, 100);
    };
    bool acted = false;
    if (in.up)
    {
        acted = true;
        climb(-2);
    }
    if (in.down)
    {
        acted = true;
        climb(2);
    }
    if (in.left || in.right)
    {
        acted = true;
        h.facingLeft = !in.right;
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
    return acted;
}

// Falling: he gathers speed, steers unless sliding, and is tested against the ground at every
// pixel of the fall; landing on the wheel shoves it.
bool GLevel::MoveHeroFalling()
{
    GHeroMotion& h = m_hero.motion;
    const GArrows& in = m_hero.arrows;
    bool acted = false;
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
        acted = in.left || in.right;
        if (in.right)
        {
            h.facingLeft = false;
            h.x += 2;
        }
        if (in.left)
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
        GGame::Get()->PlaySound(kSoundRoll, false, 100);
    }
    return acted;
}

// Dying: the die animation plays out, its last frame stays, and the attempt ends with the fade-out.
void GLevel::MoveHeroDying()
{
    GHeroMotion& h = m_hero.motion;
    if (h.tick < kHeroDeadTick + 1)
    {
        h.advance = true;
        return;
    }
    h.tick = kHeroDeadTick;
    h.advance = false;
    if (m_displays.fadeDirection != -1)
    {
        if (m_ending == kEndingPlaying)
            m_ending = m_hero.status->HasLifeLeft() ? kEndingRestart : kEndingGameOver;
        m_displays.fadeDirection = -1;
    }
}

void GLevel::DrawHero()
{
    const GHeroMotion& h = m_hero.motion;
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
