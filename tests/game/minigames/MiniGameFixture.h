// What the mini-game tests share: a display that only counts presents (each one moves the
// virtual clock and the input script on), a data folder with every picture the mini-games load,
// the hero's status and health indicator, and held keys set from the test.
#pragma once

#include "../GameFixture.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"

#include <cstdint>
#include <memory>
#include <string>

class CountingDisplay : public KWindow
{
public:
    void ResetView() override {}
    void SetView(float, float, float angle, float, bool clear) override
    {
        m_lastViewAngle = angle;
        m_lastViewClear = clear;
    }
    void SetClearColor(float, float, float, float) override {}
    bool CreateGameWindow(int16_t, int16_t, int16_t, bool, const char*) override { return true; }
    void Terminate() override {}
    void SetFullScreen(bool) override {}
    bool HasFocus() override { return true; }
    void SetTitle(const char*) override {}
    void FlipBackBuffer(bool, bool) override;
    void ProcessEvents() override {}
    bool IsQuit() override { return m_quit; }
    void* GetWindowHandle() override { return nullptr; }
    void SetMaxFrameRate(int32_t) override {}
    bool HasTextureRectangle() override { return false; }
    bool IsHardwareAccelerated() override { return false; }
    void SetTextureRectangle(bool) override {}
    void SetBrightness(float brightness) override { m_brightness = brightness; }
    int16_t GetWidth() override { return 800; }
    int16_t GetHeight() override { return 600; }
    void Restore() override {}
    void Minimize() override {}
    void SetSoftwarePointer(bool) override {}
    void SetMessageHook(KMessageHook) override {}
    void SetEventHandler(KEventHandler) override {}

    uint32_t m_presents = 0;
    uint32_t m_closeAfter = 0; // presents before the window closes; 0 never
    bool m_quit = false;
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
