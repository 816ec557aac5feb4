// The hero's status that outlasts a level (lives and health, shared by the levels and the
// mini-games) and his pictures with the animation table. The game controller makes the one
// record and loads the pictures; levels and mini-games draw him through the static operations.
// His motion in a level is the level's (GLevelHero in GLevelActors.h).
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"

#include <cstdint>

constexpr int32_t kMaxLives = 3;
constexpr int32_t kFullHealth = 256;

// Animations, named by the index of their first row and picture.
enum GHeroAnimationIndex : int32_t
{
    kHeroWalk = 0,
    kHeroPush = 1,
    kHeroJump = 2,
    kHeroClimb = 3,
    kHeroCrouch = 4, // goes on in row 5, the second crouch picture
    kHeroSlide = 6,
    kHeroDie = 7,
    kHeroIdle = 8,
    kHeroWin = 9,
    kHeroAnimationCount = 10,
};

// One row of the animation table: its frames sit left to right, top to bottom in its picture.
struct GHeroAnimation
{
    int32_t frames;
    bool continues; // the animation goes on in the next row's picture
    int32_t columns;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t offsetX;
    int32_t offsetY;
};

class GHero
{
public:
    explicit GHero(KWindow* display) : m_display(display) {}

    // Group 0 loads pictures 0 to 4, group 1 pictures 5 to 9; pictures already loaded stay.
    static void LoadHeroPictures(int32_t group);
    // Releases the ten pictures; the game controller calls it when it frees its resources.
    static void FreeHeroPictures();
    static KGraphic* GetHeroPicture(int32_t index);
    static const GHeroAnimation& GetHeroAnimation(int32_t animation);
    static void GetHeroFrameMetrics(int32_t animation, int32_t& offsetX, int32_t& offsetY, int32_t& cellWidth,
                                    int32_t& cellHeight);
    // Draws frame (taken modulo the animation's length, over its continued rows) with the cell's
    // draw offset added to (x, y); mirror flips it horizontally.
    static void DrawHeroFrame(int32_t animation, uint32_t frame, int16_t x, int16_t y, bool mirror);

    // The life being played is the last one: a death with a single life left ends the game, in
    // the levels and the mini-games alike.
    bool HasLifeLeft() const { return m_lives > 1; }

    KWindow* m_display; // not owned
    int32_t m_lives = 0;
    int32_t m_health = 0; // 0 to 256
};
