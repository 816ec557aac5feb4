// The moving state of a level's actors, grouped by who they are: the hero (GLevelHero), the
// wheel (GWheel), the enemies (GLevelEnemies: dinosaurs, spiders, acid drips, plants and fly
// swarms) and the mechanisms (GLevelMechanisms: the elevator, lamps, geysers and fruit). GLevel
// holds one of each and runs them in its frame; the harness and the tests read them.
#pragma once

#include "game/GLevelMap.h"
#include "game/ParticleEmitter.h"

#include <array>
#include <cstdint>

// The hero's states.
enum GHeroState : int32_t
{
    kHeroStanding = 1,
    kHeroJumping = 2,
    kHeroJumpCut = 3,
    kHeroClimbing = 4,
    kHeroFalling = 5,
    kHeroDying = 6,
};

struct GHeroMotion
{
    int32_t state = kHeroFalling;
    int32_t x = 0;
    int32_t y = 0;
    int32_t drawX = 0; // position plus the jump offsets
    int32_t drawY = 0;
    float speed = 2.7f;
    bool facingLeft = false;
    bool advance = false; // the animation tick advances this frame
    bool jumpMoves = false;
    int32_t animation = 0;
    int32_t tick = 0;
    int32_t fallStartY = 0;
    float jumpAngle = 0; // degrees, 0 to 180 along the arc
    float jumpOffset = 0;
    float jumpHeight = 96;
    bool ladderAtBody = false;
    bool ladderBelowFeet = false;
    int32_t standY = 0;
    bool climbingUp = false;
    bool sliding = false;
    bool onElevator = false;
    int32_t lampColumn = -1;
    int32_t lampRow = -1;
    bool wheelLeft = false;
    bool wheelRight = false;
    bool onWheel = false;
    int32_t wheelSide = 0;
    bool pushingGap = false;
    uint32_t damage = 0;
    uint32_t heal = 0;
    bool dieRequest = false;
    int32_t hurtBlink = 0;
    bool atExitRow = false;
    bool winWalk = false;
    bool winPoseDone = false;
    int32_t idleTime = 0; // ms
    bool placing = false;
    bool wasFalling = false; // falling when the last motion step ended: the next fall frame is not its first
};

struct GWheel
{
    int32_t x = 0;
    int32_t y = 0;
    float angle = 0; // degrees; decreases as the wheel moves right
    float velocity = 0;
    bool falling = false;
    float fallSpeed = 0;
    int32_t fallStartY = 0;
    float lastFallSpeed = 0;
    int32_t bounceHeight = 0;
    float bounceAngle = 0;
    bool breaking = false;
    float breakProgress = 0; // 0 to 10
    bool onElevator = false;
    bool atExit = false;
    int32_t geyser = -1;
    int32_t geyserHeight = 0;
    bool launched = false;
};

struct GDinosaur
{
    bool active = false;
    int32_t type = 0;
    float x = 0;
    int32_t y = 0;
    bool walksLeft = false;
    bool moving = false;
    float frame = 0;
    float deathAngle = 0; // 0 while alive
};

struct GSpiderState
{
    int32_t state = 0;
    int32_t wait = 0;     // ms
    int32_t currentY = 0; // level pixels, 0 when none
};

struct GAcidState
{
    int32_t state = 0;
    int32_t wait = 0;  // ms
    int32_t dropY = 0; // level pixels, 0 when no drop
    bool hit = false;
};

struct GPlantState
{
    int32_t wait = 0; // ms
    int32_t shotCounter = 0;
    int32_t shotX = 0;
    int32_t shotY = 0;
};

constexpr size_t kFliesPerSwarm = 20;

struct GFly
{
    int32_t baseX = 0;
    int32_t baseY = 0;
    int32_t phase = 0;
    double a = 0, b = 0, e = 0, f = 0; // speeds
    double c = 0, d = 0, g = 0, h = 0; // amplitudes
    int32_t x = -32767;
    int32_t y = 0;
};

struct GFlySwarm
{
    bool active = false;
    int32_t centreX = 0;
    int32_t centreY = 0;
    bool fromLeft = false;
    int32_t elapsed = 0; // ms
    std::array<GFly, kFliesPerSwarm> flies;
};

struct GLampState
{
    float scaleAngle = 0; // degrees
    float alphaAngle = 0;
    float intensity = 0;
};

struct GGeyserState
{
    int32_t counter = 0;
    int32_t wait = 0;               // ms
    int32_t jetHeight = 0;          // what the wheel rides, 0 when none
    ParticleEmitter* jet = nullptr; // in the water list, which owns it
};

struct GElevator
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t stopY = 0;
    int32_t ropeBaseY = 0;
};

struct GFruitState
{
    std::array<bool, 32> offered{};
    std::array<bool, 32> eaten{};
    int32_t current = -1;
    int32_t countdown = 100; // frames to the next fruit
    int32_t life = 0;        // frames
    float alpha = 0;
    float wobbleAngle = 0; // radians
    float bobAngle = 0;
    float drawnX = 0;
    float drawnY = 0;
    int32_t sparkle = 0;
    float sparkleAngle = 0;
    int32_t pendingHeal = 0;
};

class GHero;

// The arrows as the level reads them this frame, from the keys, the gamepad or a replay.
struct GArrows
{
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

struct GLevelHero
{
    GHeroMotion motion;
    GArrows arrows;          // not reset with his motion: a replay's held arrows stay held
    GHero* status = nullptr; // the game's record of his lives and health, taken at each LoadLevel
};

struct GLevelEnemies
{
    std::array<GDinosaur, kMaxDinosaurs> dinosaurs;
    int32_t freezeTime = 0; // ms the dinosaurs stand still
    std::array<GSpiderState, kMaxObjects> spiders;
    std::array<GAcidState, kMaxObjects> acidDrips;
    std::array<GPlantState, kMaxObjects> plants;
    std::array<GFlySwarm, kMaxObjects> flySwarms; // by lamp: a lit lamp draws its swarm
};

struct GLevelMechanisms
{
    GElevator elevator;
    std::array<GLampState, kMaxObjects> lamps;
    std::array<GGeyserState, kMaxObjects> geysers;
    GFruitState fruit;
};
