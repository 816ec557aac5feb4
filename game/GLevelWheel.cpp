// The wheel in the level: coasting with friction, falling, the landing bounce, breaking,
// cushions, the exit, and the geyser's lift and throw. Called by GLevel's frame.
#include "game/GLevel.h"

#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <algorithm>

namespace
{
constexpr int32_t kWheelFrameGrid = 66; // ten 64 x 64 frames on a 66-pixel grid, five a row
// Taken off the speed on each rolling frame, and a speed left under 0.2 either way becomes 0. So
// 0.5 goes to 0.3, then to 0, since 0.1 is under 0.2.
constexpr float kFriction = 0.2f;
// A fall starts at 3 pixels a frame and gains 0.75 each frame, up to kMaxFallSpeed.
constexpr float kFirstFallSpeed = 3.0f;
// A wheel thrown by a geyser starts its fall slower than one rolling off an edge.
constexpr float kThrowFallSpeed = 0.75f;
// A landing more than this many pixels below where the fall began breaks the wheel, unless a
// cushion took it.
constexpr int32_t kBreakingFall = 256;
constexpr int32_t kCushionFrames = 30;
enum : int32_t
{
    // Back-layer cell codes of a cushion: ready, then squashed while its counter runs, then spent.
    kCushionReady = 4,
    kCushionSquashed = 12,
    kCushionSpent = 20,
};
} // namespace

void GLevel::ResetWheel()
{
    m_wheel = GWheel{};
    m_wheel.x = m_map.wheelStart.x;
    m_wheel.y = m_map.wheelStart.y;
}

bool GLevel::IsWinCondition() const
{
    return m_hero.motion.state == kHeroStanding && m_hero.motion.atExitRow && m_wheel.atExit;
}

// The start height is kept from the first call, so a fall tested many times is measured from where
// it began. Every call stops any bounce.
void GLevel::StartWheelFall()
{
    if (!m_wheel.falling)
    {
        m_wheel.falling = true;
        m_wheel.fallSpeed = kFirstFallSpeed;
        m_wheel.fallStartY = m_wheel.y;
    }
    m_wheel.bounceHeight = 0;
    m_wheel.bounceAngle = 0;
}

void GLevel::UpdateWheel()
{
    GWheel& w = m_wheel;
    GGame* game = GGame::Get();
    // The wheel rolls only while the hero neither pushes nor rides it. The angle turns against the
    // velocity, so the picture rolls with the motion.
    if (w.velocity != 0 && m_hero.motion.animation != kHeroPush && !m_hero.motion.onWheel)
    {
        w.x += int32_t(w.velocity);
        w.angle -= w.velocity;
        if (w.velocity > 0)
        {
            w.velocity -= kFriction;
            if (w.velocity < kFriction)
                w.velocity = 0;
        }
        else
        {
            w.velocity += kFriction;
            if (w.velocity > -kFriction)
                w.velocity = 0;
        }
        if (w.velocity != 0)
            game->PlaySound(kSoundRoll, false, 100);
        else
            game->StopSound(kSoundRoll);
    }

    if (w.falling)
    {
        WheelGroundTest();
        w.lastFallSpeed = w.fallSpeed;
        // The fall moves one pixel at a time with a ground test after each, so it stops exactly
        // where support is found. Truncation makes a speed of 3.75 move 3 pixels.
        for (int32_t n = int32_t(w.fallSpeed); n > 0 && w.falling; --n)
        {
            w.y += 1;
            WheelGroundTest();
        }
        if (w.fallSpeed < kMaxFallSpeed)
            w.fallSpeed += 0.75f;
    }

    int32_t bounce = 0;
    // The bounce lifts the picture by bounceHeight times the sine of an angle growing 7 degrees a
    // frame. It ends once the sine turns negative, after 26 frames.
    if (w.bounceHeight != 0)
    {
        w.bounceAngle += 7;
        bounce = int32_t(double(w.bounceHeight) * SinDegrees(w.bounceAngle));
        if (bounce < 0)
        {
            w.bounceAngle = 0;
            w.lastFallSpeed = 0;
            w.bounceHeight = 0;
            bounce = 0;
        }
    }

    w.x = std::max(w.x, 0);
    // The right limit is lifted while the win condition holds, letting the wheel roll out through
    // the exit.
    if (!IsWinCondition())
        w.x = std::min(w.x, kPlayfieldMaxX);

    // At 0.2 a frame, breaking runs through the ten pictures in 50 frames.
    if (w.breaking && w.breakProgress < 10)
        w.breakProgress += 0.2f;

    const int32_t frame = int32_t(w.breakProgress);
    if (frame >= 10)
    {
        // Crumbled: the hero cannot go on without it.
        StrikeHero();
        w.breaking = false;
        return;
    }
    // Frames sit five to a row, 1 pixel inside their grid cells: frame 7 is read from (133, 67).
    const float sourceX = float(frame % 5 * kWheelFrameGrid + 1);
    const float sourceY = float(frame / 5 * kWheelFrameGrid + 1);
    game->GetWheelPicture()->BlitAlphaRotateScale(
        sourceX, sourceY, sourceX + kTileSize, sourceY + kTileSize, int16_t(w.x + kPlayfieldLeft),
        int16_t(w.y - m_cameraY - bounce + 5), w.angle, 1, 1, false, false);
}

void GLevel::WheelGroundTest()
{
    GWheel& w = m_wheel;
    if (w.y < 0)
    {
        StartWheelFall();
        return;
    }
    // Support is tested only with the wheel's bottom on a tile boundary, or while it rides the
    // elevator.
    if ((w.y + kTileSize) % kTileSize != 0 && !w.onElevator)
        return;
    // The wheel is on the elevator when its bottom is level with the elevator floor and pixels 8
    // to 52 of its width overlap the elevator.
    w.onElevator = w.y + kTileSize == m_mechanisms.elevator.y + kElevatorFloor &&
                   w.x + 52 >= m_mechanisms.elevator.x && w.x + 8 < m_mechanisms.elevator.x + kElevatorSize;

    const GLevelLayer& ground = m_map.layers[kGroundLayer];
    const int32_t row = (w.y + kTileSize) / kTileSize;
    // Limited to the last column as the hero's test is: rolling out through the exit, the wheel
    // passes the layer's right edge and must not sink into the floor there.
    const int32_t lastColumn = std::max(ground.width - 1, 0);
    // Two probes near the wheel's middle, 20 and 24 pixels in, look at the row under it. Ground, a
    // bridge or the elevator under either one gives support.
    const int32_t first = std::min((w.x + 20) / kTileSize, lastColumn);
    const int32_t second = std::min((w.x + 24) / kTileSize, lastColumn);
    const GLevelLayer& front = m_map.layers[kFrontLayer];
    const bool supported = ground.GetCode(first, row) != mapfile::kEmptyCell ||
                           ground.GetCode(second, row) != mapfile::kEmptyCell ||
                           m_map.IsBridgeCode(front.GetCode(first, row)) ||
                           m_map.IsBridgeCode(front.GetCode(second, row)) || w.onElevator;
    if (!supported)
    {
        StartWheelFall();
        return;
    }

    bool cushioned = false;
    if (m_map.options.cushions && row > 0)
    {
        GLevelLayer& back = m_map.layers[kBackLayer];
        // Both edges over one cell squash it once, so a cushion stays squashed 30 frames.
        const int32_t columns = first == second ? 1 : 2;
        for (int32_t i = 0; i < columns; ++i)
        {
            const int32_t column = i == 0 ? first : second;
            const int32_t code = back.GetCode(column, row - 1);
            if (!((code == kCushionReady && w.falling) || code == kCushionSquashed))
                continue;
            cushioned = true;
            GTileDraw& draw = back.draws[size_t(row - 1) * size_t(back.width) + size_t(column)];
            if (draw.counter == 0)
            {
                SetCellCode(kBackLayer, column, row - 1, kCushionSquashed);
                draw.counter = kCushionFrames;
            }
            else if (--draw.counter == 0)
                SetCellCode(kBackLayer, column, row - 1, kCushionSpent);
        }
    }

    if (w.falling)
    {
        // The landing bounce grows with the last fall speed: landing at 9.75 gives a height of 21.
        w.bounceHeight = int32_t(w.lastFallSpeed) + 12;
        w.bounceAngle = 0;
        w.lastFallSpeed = 0;
        GGame::Get()->PlaySound(kSoundRockFall, true, 100);
        if (w.y - w.fallStartY > kBreakingFall && !cushioned && w.breakProgress == 0)
            w.breaking = true;
    }
    w.falling = false;

    const GLevelLayer& back = m_map.layers[kBackLayer];
    // The exit is reached when the row holding the wheel's lower edge is the layer's second to
    // last and its x is in the last column or beyond.
    if ((w.y + 63) / kTileSize == back.height - 2 && w.x / kTileSize >= back.width - 1)
        w.atExit = true;
}

void GLevel::WheelOnGeysers()
{
    GWheel& w = m_wheel;
    // A free wheel is caught by the first active, spouting geyser at its height that overlaps
    // pixels 8 to 52 of it. This happens only while it rests on a tile boundary, and never after a
    // throw.
    if (w.geyser == -1)
    {
        if ((w.y + kTileSize) % kTileSize != 0 || w.falling || w.launched)
            return;
        for (int32_t i = 0; i < m_map.geyserCount; ++i)
        {
            const GGeyser& geyser = m_map.geysers[size_t(i)];
            const int32_t jet = m_mechanisms.geysers[size_t(i)].jetHeight;
            if (geyser.active && jet != 0 && geyser.y == w.y && geyser.x <= w.x + 52 &&
                w.x + 8 < geyser.x + kTileSize)
            {
                w.geyser = i;
                w.geyserHeight = jet;
                return;
            }
        }
        return;
    }

    const int32_t height = m_mechanisms.geysers[size_t(w.geyser)].jetHeight;
    if (height == 0 || w.launched)
    {
        w.geyser = -1;
        if (!w.falling)
        {
            w.fallSpeed = kThrowFallSpeed;
            w.fallStartY = w.y;
        }
    }
    else
    {
        // Each pixel the jet grows lifts the wheel 3 pixels, so a jet going from 10 to 14 raises
        // it by 12. Meanwhile it drifts a pixel a frame toward 10 pixels left of the geyser's x.
        // Once the jet stops growing, the wheel is thrown.
        const int32_t rise = height - w.geyserHeight;
        w.geyserHeight = height;
        const int32_t centre = m_map.geysers[size_t(w.geyser)].x - 10;
        if (w.x < centre)
            ++w.x;
        else if (w.x > centre)
            --w.x;
        if (rise > 0)
        {
            w.y -= 3 * rise;
            return;
        }
        if (w.falling)
            return;
        w.fallSpeed = kThrowFallSpeed;
        w.fallStartY = w.y;
    }
    // Thrown: it falls from here, and no geyser takes it again in this attempt.
    w.bounceHeight = 0;
    w.falling = true;
    w.bounceAngle = 0;
    w.launched = true;
}
