// A display that only counts presents (each moves the virtual clock and the input script on)
// and pictures that load anything and draw nothing: the mini-games' logic without the screen.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"

#include <cstdint>
#include <memory>

// A picture that loads anything as 1024 x 1024 and draws nothing; for SetPictureFactory.
std::unique_ptr<KGraphic> MakeNullPicture();

class NullDisplay : public KWindow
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
    void FlipBackBuffer(bool, bool) override;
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

    // Starts a new run: the window closes after this many presents (0: never).
    void Open(uint32_t closeAfter)
    {
        m_presents = 0;
        m_closeAfter = closeAfter;
        m_quit = false;
    }
    void CloseAfterThisFrame() { m_closeAfter = m_presents + 1; }

private:
    uint32_t m_presents = 0;
    uint32_t m_closeAfter = 0;
    bool m_quit = false;
};
