// The pterodactyl raid, the interlude after world 2: the hero walks right while pterodactyls
// drop rocks that burst on the ground. The campaign runs it; the harness may too.
#pragma once

#include "engine/KGraphic.h"
#include "game/minigames/CMinigame.h"

#include <array>
#include <cstdint>
#include <memory>

struct CPterodactyl
{
    bool active = false;
    float x = 0;
    int32_t y = 0;
    float wingPhase = 0;
    float speed = 0;         // pixels per frame, leftwards
    float dropCountdown = 0; // kDropped once the rock is gone
};

struct CRockPiece
{
    int32_t cell = 0; // 0, 1 or 2
    float offsetX = 0;
    float speedX = 0;
    float height = 0;
};

struct CFallingRock
{
    bool active = false;
    int32_t x = 0;
    float y = 0;
    float fallSpeed = 0;
    int32_t breakCounter = 0; // 0 while whole
    std::array<CRockPiece, 4> pieces;
};

// Everything that moves, readable by the harness's trace and by tests.
struct CPteroRaidState
{
    float fade = 0;
    float distance = 0;
    float speed = 0;
    float heroX = 400;
    float runFrame = 0;
    bool hit = false;
    bool won = false;
    bool lost = false;
    bool refill = false;
    uint32_t spawnTimer = 0; // milliseconds to the next pterodactyl
    std::array<CPterodactyl, 4> pterodactyls;
    std::array<CFallingRock, 16> rocks;
};

class CPteroRaid : public CMinigame
{
public:
    static constexpr float kDropped = -1;
    static constexpr int32_t kHeroY = 429;

    // Keeps the parts (the status, the health indicator and the tiles) and loads the raid's
    // pictures.
    explicit CPteroRaid(const CMinigameParts& parts);
    ~CPteroRaid() override;

    int32_t Run() override;

    const CPteroRaidState& GetState() const { return m_state; }
    // Tests set scenes up through this between frames.
    CPteroRaidState& GetState() { return m_state; }

    // The wing's height at pterodactyl frame 0 to 14, and the frame of a wing phase.
    static int32_t GetWingOffset(int32_t frame);
    static int32_t GetFrame(float wingPhase);

private:
    void Reset();
    void UpdateWorld();
    void UpdatePterodactyls(uint32_t elapsed);
    void DropRock(const CPterodactyl& pterodactyl);
    void UpdateRocks();
    void BreakRock(CFallingRock& rock);
    bool UpdateHero();
    void CheckRockHits();
    void DrawRocks();
    void DrawPterodactyls();

    KGraphic* m_tiles;
    KGraphic* m_progressBar = nullptr;
    std::unique_ptr<KGraphic> m_background;
    std::unique_ptr<KGraphic> m_debris;
    std::unique_ptr<KGraphic> m_ground;
    std::array<std::unique_ptr<KGraphic>, 2> m_pterodactyl;
    CPteroRaidState m_state;
};
