// The elevator puzzle, the interlude before the last level: the hero jumps into four switches
// until their lamps match a hidden pattern, before a triceratops reaches the wheel in the
// elevator cage. The campaign runs it; the harness may too.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KSound.h"
#include "game/minigames/CMinigame.h"

#include <array>
#include <cstdint>
#include <memory>

// Everything that moves, readable by the harness's trace and by tests.
struct CElevatorPuzzleState
{
    std::array<bool, 4> lamps{};
    std::array<bool, 4> target{};
    std::array<float, 4> flicker{};
    float triceratopsX = -50;
    float triceratopsFrame = 0;
    float state = 0; // 1 while the lamps differ from the target, -1 once they match
    float fade = 0;
    float heroX = 350;
    float heroY = 386;
    float speedY = 0;
    float direction = 0;
    float runFrame = 0;
    float jumpFrame = 0;
    float elevatorY = -67;
    float elevatorSpeed = 0;
    float wheelFrame = 0;
    bool won = false;
    bool caught = false;
};

class CElevatorPuzzle : public CMinigame
{
public:
    static constexpr int32_t kSwitchCooldown = 50;

    // Keeps the parts (the display, the status and the health indicator) and seeds the random
    // generator from the clock.
    explicit CElevatorPuzzle(const CMinigameParts& parts);
    ~CElevatorPuzzle() override;

    // Loads, plays until the elevator is down (3) or the window is closed (1), frees. There is
    // no failure: with no lives left the puzzle just starts again.
    int32_t Run() override;

    const CElevatorPuzzleState& GetState() const { return m_state; }
    // Tests set scenes up through this between frames.
    CElevatorPuzzleState& GetState() { return m_state; }
    // Frames before a switch reacts again; shared by every puzzle of the process.
    static int32_t GetSwitchCooldown();

private:
    void LoadPictures();
    void FreePictures();
    void Reset();
    void DrawTile(int32_t tile, int32_t x, int32_t y);
    void DrawLamps();
    void UpdateHero();
    void UpdateDying();
    void UpdateCheering();
    void UpdateElevator();
    void UpdateTriceratops();
    void DrawDecor();
    void CheckSwitches();
    void CheckPattern();

    std::unique_ptr<KGraphic> m_background;
    std::unique_ptr<KGraphic> m_tiles;
    std::unique_ptr<KGraphic> m_ground;
    std::unique_ptr<KGraphic> m_light;
    std::unique_ptr<KGraphic> m_grass;
    std::array<std::unique_ptr<KGraphic>, 2> m_triceratops;
    std::unique_ptr<KGraphic> m_elevator;
    std::unique_ptr<KGraphic> m_wheel;
    // walk, idle, jump, die, cheer
    std::array<KGraphic*, 5> m_hero{};
    std::unique_ptr<KSound> m_click;
    CElevatorPuzzleState m_state;
};
