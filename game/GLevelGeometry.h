// The level's shared numbers: the playfield, the hero's walk cell and speeds, the wheel's and
// the elevator's sizes and the ending codes. Only GLevel's files include it.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

constexpr int32_t kPlayfieldLeft = 16;  // screen x of the playfield's left edge
constexpr int32_t kPlayfieldMaxX = 703; // rightmost x of the hero and the wheel while playing
constexpr int32_t kExitX = 768;         // the win walk ends past the playfield's right edge
constexpr int32_t kScreenHeight = 600;

// The walk cell: the hero's ground, wheel and enemy tests use it whatever he shows.
constexpr int32_t kHeroXO = 8;
constexpr int32_t kHeroYO = 11;
constexpr int32_t kHeroW = 80;
constexpr int32_t kHeroH = 102;

constexpr float kHeroWalkSpeed = 2.7f;
constexpr float kHeroMaxWalkSpeed = 4.0f;
constexpr float kHeroCrouchSpeed = 1.8f;
constexpr float kHeroJumpHeight = 96.0f;
constexpr float kMaxFallSpeed = 20.0f;
constexpr int32_t kHeroDeadTick = 85; // the last die frame shows from this tick on
constexpr uint32_t kHurtDamage = 32;
constexpr int32_t kHurtBlinkFrames = 60;

// Every position a level file gives, and its map's sides, stay within this many pixels of the
// origin: far beyond any real level, and far enough from the ends of 32 bits that the level's
// sums of positions, offsets and speeds cannot overflow.
constexpr int32_t kMaxLevelCoordinate = 1 << 24;

constexpr int32_t kWheelMinX = 32;      // a shove never leaves the wheel at or left of this
constexpr int32_t kElevatorFloor = 167; // from the cabin's top to its floor
constexpr int32_t kElevatorSize = 192;

enum GEnding : int32_t
{
    kEndingPlaying = 0,
    kEndingCompleted = 1,
    kEndingRestart = 2,  // died, lives remain
    kEndingGameOver = 3, // died with no life left
};

inline double SinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

inline double CosDegrees(double degrees)
{
    return std::cos(degrees * std::numbers::pi / 180.0);
}
