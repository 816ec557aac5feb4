// A display for the level tests: it draws nothing, and presents the way a real back end does
// for the harness: the input script moves on and the virtual clock waits one refresh.
#pragma once

#include "app/Clock.h"
#include "engine/KInput.h"
#include "engine/KWindow.h"

class FakeWindow : public KWindow
{
public:
    void ResetView() override {}
    void SetView(float, float, float, float, bool) override {}
    void SetClearColor(float, float, float, float) override {}
    bool CreateGameWindow(int16_t, int16_t, int16_t, bool, const char*) override { return true; }
    void Terminate() override {}
    void SetFullScreen(bool) override {}
    bool HasFocus() override { return true; }
    void SetTitle(const char*) override {}
    void FlipBackBuffer(bool, bool) override
    {
        WaitForRefresh(60);
        KInput::OnPresent();
        ++m_presents;
        if (m_quitAfter != 0 && m_presents >= m_quitAfter)
            m_quit = true;
    }
    void ProcessEvents() override {}
    bool IsQuit() override { return m_quit; }
    void* GetWindowHandle() override { return nullptr; }
    void SetMaxFrameRate(int32_t) override {}
    bool HasTextureRectangle() override { return false; }
    bool IsHardwareAccelerated() override { return false; }
    void SetTextureRectangle(bool) override {}
    void SetBrightness(float) override {}
    int16_t GetWidth() override { return 800; }
    int16_t GetHeight() override { return 600; }
    void Restore() override {}
    void Minimize() override {}
    void SetSoftwarePointer(bool) override {}
    void SetMessageHook(KMessageHook) override {}
    void SetEventHandler(KEventHandler) override {}

    uint32_t m_presents = 0;
    uint32_t m_quitAfter = 0; // 0: never closes
    bool m_quit = false;
};
