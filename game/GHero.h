// The hero's status that outlasts a level: lives and health, shared by the levels and the
// mini-games. The game controller makes the one record; the hero's behaviour is GLevel's.
#pragma once

#include "engine/KWindow.h"

#include <cstdint>

constexpr int32_t kMaxLives = 3;
constexpr int32_t kFullHealth = 256;

class GHero
{
public:
    explicit GHero(KWindow* display) : m_display(display) {}

    KWindow* m_display; // not owned
    int32_t m_lives = 0;
    int32_t m_health = 0; // 0 to 256
};
