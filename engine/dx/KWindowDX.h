// The software display: the SDL window (PlatformWindow) presenting a back buffer drawn by our own
// device, the whole-frame view, the clear colour, presents with the fade, the frame cap and the
// display's own vertical-blank wait, full screen on the desktop's mode, the lost-surface rule,
// and the window procedure. The default renderer of the game.
#pragma once

#include "engine/KWindow.h"
#include "engine/dx/KDxDevice.h"
#include "engine/dx/KDxDisplay.h"
#include "engine/platform/PlatformWindow.h"

#include <memory>

class KWindowDX : public KWindow
{
public:
    KWindowDX();
    ~KWindowDX() override;

    void ResetView() override;
    void SetView(float offsetX, float offsetY, float angle, float zoom, bool clear) override;
    void SetClearColor(float red, float green, float blue, float alpha) override;
    bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                          const char* title) override;
    void Terminate() override { m_quit = true; }
    void SetFullScreen(bool fullScreen) override;
    bool HasFocus() override;
    void SetTitle(const char* title) override;
    void FlipBackBuffer(bool waitWhileInactive, bool resetView) override;
    void ProcessEvents() override;
    bool IsQuit() override { return m_quit; }
    void* GetWindowHandle() override;
    void SetMaxFrameRate(int32_t framesPerSecond) override;
    bool HasTextureRectangle() override { return true; }
    bool IsHardwareAccelerated() override { return true; }
    void SetTextureRectangle(bool) override {}
    void SetBrightness(float brightness) override { m_brightness = brightness < 0 ? 0 : brightness; }
    int16_t GetWidth() override { return m_width; }
    int16_t GetHeight() override { return m_height; }
    void Restore() override;
    void Minimize() override;
    void SetSoftwarePointer(bool drawn) override { m_softwarePointer = drawn; }
    void SetMessageHook(KMessageHook hook) override { m_messageHook = hook; }
    void SetEventHandler(KEventHandler handler) override { m_eventHandler = handler; }

    // For tests and the harness.
    uint32_t GetFrameTime() const { return m_frameTime; }
    float GetBrightness() const { return m_brightness; }
    uint32_t GetClearColor() const { return m_clearColor; }
    bool IsFullScreen() const { return m_fullScreen; }
    KDxDevice* GetDevice() { return m_device.get(); }
    const KDxSurfacePtr& GetBackBuffer() const { return m_backBuffer; }
    KDxDisplay* GetDisplay() { return m_display.get(); }
    // Runs one message through the window procedure, as the pump does.
    intptr_t Dispatch(const platform::WindowMessage& message);

private:
    bool MakeSurfaces();
    bool MakeDevice();

    std::unique_ptr<platform::PlatformWindow> m_window;
    std::unique_ptr<KDxDisplay> m_display;
    KDxSurfacePtr m_backBuffer;
    std::unique_ptr<KDxDevice> m_device;
    uint32_t m_clearColor = 0;
    KMessageHook m_messageHook = nullptr;
    KEventHandler m_eventHandler = nullptr;
    uint32_t m_frameTime = 0;
    float m_brightness = 1.0f;
    bool m_fullScreen = false;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_depth = 0;
    int16_t m_windowDepth = 0; // the depth given at creation: what a window draws in
    bool m_quit = false;
    bool m_softwarePointer = false;
    bool m_inInactiveWait = false;
};

// The factory the renderer choice calls for the software display; null when memory runs out.
std::unique_ptr<KWindow> CreateSoftwareDisplay();
