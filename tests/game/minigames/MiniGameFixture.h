// What the mini-game tests share: a display that only counts presents (each one moves the
// virtual clock and the input script on), a data folder with every picture the mini-games load,
// the hero's status and health indicator, and held keys set from the test.
#pragma once

#include "../GameFixture.h"
#include "engine/KHeadless.h"
#include "game/GHealth.h"
#include "game/GHero.h"

#include <cstdint>
#include <memory>
#include <string>

// Keeps what the mini-games set on the view and the brightness.
class CountingDisplay : public KHeadlessWindow
{
public:
    void SetView(float, float, float angle, float, bool clear) override
    {
        m_lastViewAngle = angle;
        m_lastViewClear = clear;
    }
    void SetBrightness(float brightness) override { m_brightness = brightness; }

    float m_brightness = -1;
    float m_lastViewAngle = 0;
    bool m_lastViewClear = false;
};

class MiniGameFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Holds exactly these keys from now on ("Right Up", "" for none).
    static void HoldKeys(const std::string& keys);
    // Runs an input script from the mini-game's first frame.
    static void StartScript(const std::string& script);

    CountingDisplay m_display;
    std::unique_ptr<GHero> m_status;
    std::unique_ptr<GHealth> m_health;
};
