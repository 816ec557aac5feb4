// The Jungle Hunt, the interlude after world 1: the hero runs along a tilted jungle floor past
// bouncing stone wheels and a charging dinosaur. The campaign runs it; the harness may too.
// Also home of the sprite-cell rule and the box overlap test the other mini-games share.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KSound.h"
#include "game/minigames/CMinigame.h"

#include <array>
#include <cstdint>
#include <memory>

// A box (x1, y1, x2, y2), edges included.
struct CBox
{
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// Boxes overlap when they share at least an edge.
bool BoxesOverlap(const CBox& a, const CBox& b);

// Top-left corner of sprite cell k of a picture cut into cells of width x height, rows filled
// left to right: a picture narrower than one cell is a consistency error.
struct CCell
{
    float x = 0;
    float y = 0;
};
CCell GetSpriteCell(KGraphic* picture, int32_t k, int32_t width, int32_t height);

struct CJungleRock
{
    bool active = false;
    float x = 0;
    float y = 0;
    float speedX = -2.5f;
    float speedY = 0;
    float angle = 0;
    CBox box;
};

// Everything that moves, readable by the harness's trace and by tests.
struct CJungleHuntState
{
    float distance = 0;
    float speed = 0;
    float heroX = 150;
    float heroY = 365;
    float speedY = 0;
    float runFrame = 0;
    float jumpFrame = 0;
    CBox heroBox;
    bool crouching = false;
    bool hit = false;
    bool refill = false;
    bool lost = false;
    bool won = false;
    float fade = 0;
    float groundScroll = 0;
    float skyScroll = 0;
    float dinoX = 860;
    float dinoTrigger = 1500;
    int32_t dinoFrame = 0;
    int32_t bananaCounter = 0;
    int32_t bananaX = 0;
    float bananaOpacity = 0;
    float bananaSway = 0;
    float bananaBob = 0;
    int32_t pendingHeal = 0;
    float ringRadius = 100;
    float ringX = 0;
    float ringY = 0;
    float ringAngle = 0;
    std::array<CJungleRock, 2> rocks;
};

class CJungleHunt : public CMinigame
{
public:
    // Keeps the parts: the status, the health indicator, the tiles, the wheel and the level
    // (whose first dinosaur it borrows). Nothing is loaded before Run.
    explicit CJungleHunt(const CMinigameParts& parts);
    ~CJungleHunt() override;

    // Loads, plays to the end and frees what it loaded.
    int32_t Run() override;

    const CJungleHuntState& GetState() const { return m_state; }
    // Tests set scenes up through this between frames.
    CJungleHuntState& GetState() { return m_state; }

private:
    void Reset();
    void SpawnRock(int32_t index);
    void Control();
    void UpdateAndDrawWorld();
    bool UpdateDeath();
    void DrawGround();
    void UpdateDinosaur();
    void UpdateBanana();
    void DrawHero();
    void DrawRocksAndForeground();
    void UpdateRocks();

    KGraphic* m_tiles;
    KGraphic* m_wheel;
    GLevel* m_level;
    KGraphic* m_dinosaur = nullptr;
    KGraphic* m_progressBar = nullptr;
    std::array<KGraphic*, 5> m_hero{}; // walk, jump, first crouch, second crouch, die
    std::unique_ptr<KGraphic> m_ground;
    std::unique_ptr<KGraphic> m_sky;
    std::unique_ptr<KGraphic> m_banana;
    std::unique_ptr<KSound> m_dinoSound;
    CJungleHuntState m_state;
};
