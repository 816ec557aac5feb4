// The software display: a back buffer drawn by our own device and copied into the window at each
// present, the whole-frame view, the clear colour, the fade, full screen in a 16-bit back buffer,
// the lost-surface rule, and closing that also posts the quit message. The default renderer of
// the game; the window, pump and present timing are KWindowSDL's.
#pragma once

#include "engine/KWindowSDL.h"
#include "engine/software/KDxDevice.h"
#include "engine/software/KDxDisplay.h"

#include <memory>

class KWindowDX : public KWindowSDL
{
public:
    KWindowDX() = default;
    ~KWindowDX() override;

    void SetView(float offsetX, float offsetY, float angle, float zoom, bool clear) override;
    void SetClearColor(float red, float green, float blue, float alpha) override;
    bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                          const char* title) override;
    void SetFullScreen(bool fullScreen) override;
    bool HasTextureRectangle() override { return true; }
    bool IsHardwareAccelerated() override { return true; }
    void SetTextureRectangle(bool) override {}
    void SetBrightness(float brightness) override { m_brightness = brightness < 0 ? 0 : brightness; }

    // For tests and the harness.
    uint32_t GetClearColor() const { return m_clearColor; }
    KDxDevice* GetDevice() { return m_device.get(); }
    const KDxSurfacePtr& GetBackBuffer() const { return m_backBuffer; }
    KDxDisplay* GetDisplay() { return m_display.get(); }

protected:
    intptr_t HandleMessage(const platform::WindowMessage& message) override;
    bool CanPresent() const override { return m_device != nullptr; }
    void PrepareFrame() override;
    void DrawFade() override;
    void ShowFrame() override;
    void BeginFrame() override;

private:
    bool MakeSurfaces();
    bool MakeDevice();

    std::unique_ptr<KDxDisplay> m_display;
    KDxSurfacePtr m_backBuffer;
    std::unique_ptr<KDxDevice> m_device;
    uint32_t m_clearColor = 0;
    int16_t m_windowDepth = 0; // the depth given at creation: what a window draws in
};

// The factory the renderer choice calls for the software display; null when memory runs out.
std::unique_ptr<KWindow> CreateSoftwareDisplay();
