// A picture that draws nothing and a display that shows nothing: what the tests, the benchmarks
// and the solution finder run the game on when only its logic matters. They derive from these and
// override only what they record or measure.
#pragma once

#include "engine/KClock.h"
#include "engine/KGraphic.h"
#include "engine/KInput.h"
#include "engine/KWindow.h"

#include <cstdint>

class KNullGraphic : public KGraphic
{
public:
    bool LoadPicture(const char*, bool, bool) override { return true; }
    void FreePicture() override {}
    float GetWidth() override { return 0; }
    float GetHeight() override { return 0; }
    void SetTextureFilter(bool) override {}
    void DrawRectangle(float, float, float, float, float, float, float, float) override {}
    void DrawLine(float, float, float, float, float, float, float, float) override {}
    void PlotPixel(float, float, float, float, float, float) override {}
    void Blit(float, float, float, float, int16_t, int16_t, bool, bool) override {}
    void BlitRotateScale(float, float, float, float, int16_t, int16_t, float, float, bool, bool) override {}
    void BlitAlpha(float, float, float, float, int16_t, int16_t, bool, bool) override {}
    void BlitAlphaRotateScale(float, float, float, float, int16_t, int16_t, float, float, float, bool,
                              bool) override
    {
    }
    void BlitWholeRotated(int16_t, int16_t, int16_t, int16_t, float, float) override {}
    void BlitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float, float) override
    {
    }
    void SetBlendMode(int32_t) override {}
    void BlitStretch(float, float, float, float, float, float, float, float, float, float) override {}
    bool GrabBackBuffer(KGrabFilter) override { return false; }
    bool GrabFrontBuffer() override { return false; }
    void SetColorKey(bool, uint8_t, uint8_t, uint8_t) override {}
    void SetTextureWrap(bool) override {}
    bool SaveScreenshot(const char*, int32_t, int32_t, int32_t) override { return false; }
    void SetColorModulation(float, float, float, float) override {}
    bool MakePictureFromPixels(uint32_t*, int32_t, int32_t, bool) override { return false; }
    void RefreshFromPixels() override {}
    void PrepareTiling() override {}
};

// An 800 x 600 display whose presents do what a real back end's do for the harness: the input
// script moves on and the virtual clock waits one refresh. It closes after m_closeAfter presents.
class KHeadlessWindow : public KWindow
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
        ++m_presents;
        KInput::OnPresent();
        WaitForRefresh(60);
        if (m_closeAfter != 0 && m_presents >= m_closeAfter)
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
    uint32_t m_closeAfter = 0; // 0: never closes
    bool m_quit = false;
};
