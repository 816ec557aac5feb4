// The OpenGL display: one SDL window with a compatibility context, the whole-frame view, the
// clear colour, presents with the software pointer, the brightness fade and the frame cap, the
// message pump and the window procedure that turns messages into KEvents.
#pragma once

#include "engine/KWindow.h"
#include "engine/gl/KGLFrameTarget.h"
#include "engine/platform/PlatformWindow.h"

#include <memory>
#include <string>

class KWindowGL : public KWindow
{
public:
    explicit KWindowGL(bool depthBuffer = false);
    ~KWindowGL() override;

    void ResetView() override;
    void SetView(float offsetX, float offsetY, float angle, float zoom, bool clear) override;
    void SetClearColor(float red, float green, float blue, float alpha) override;
    bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                          const char* title) override;
    void Terminate() override;
    void SetFullScreen(bool fullScreen) override;
    bool HasFocus() override;
    void SetTitle(const char* title) override;
    void FlipBackBuffer(bool waitWhileInactive, bool resetView) override;
    void ProcessEvents() override;
    bool IsQuit() override { return m_quit; }
    void* GetWindowHandle() override;
    void SetMaxFrameRate(int32_t framesPerSecond) override;
    bool HasTextureRectangle() override { return m_textureRectangle; }
    bool IsHardwareAccelerated() override;
    void SetTextureRectangle(bool available) override { m_textureRectangle = available; }
    void SetBrightness(float brightness) override { m_brightness = brightness; }
    int16_t GetWidth() override { return m_width; }
    int16_t GetHeight() override { return m_height; }
    void Restore() override;
    void Minimize() override;
    void SetSoftwarePointer(bool drawn) override { m_softwarePointer = drawn; }
    void SetMessageHook(KMessageHook hook) override { m_messageHook = hook; }
    void SetEventHandler(KEventHandler handler) override { m_eventHandler = handler; }

    // For tests and the harness.
    uint32_t GetFrameTime() const { return m_frameTime; }
    bool HasSwapControl() const { return m_swapControl; }
    // Whether presents are paced by the swap (held to the vertical blank) instead of our own wait.
    bool IsPacedBySwap() const { return m_swapPaces; }
    bool IsFullScreen() const { return m_fullScreen; }
    const std::string& GetRenderer() const { return m_renderer; }
    // Whether a renderer string (any case) names one of Mesa's software rasterizers.
    static bool IsSoftwareRenderer(const std::string& renderer);
    // Runs one message through the window procedure, as the pump does.
    intptr_t Dispatch(const platform::WindowMessage& message);

private:
    bool MakeContext();
    void DrawFade();
    bool SwapWaitsForVerticalBlank();

    float m_clearColor[4] = {0, 0, 0, 0};
    std::unique_ptr<platform::PlatformWindow> m_window;
    KGLFrameTarget m_target;
    KMessageHook m_messageHook = nullptr;
    KEventHandler m_eventHandler = nullptr;
    bool m_probe = false;
    bool m_created = false;
    bool m_swapControl = false;
    bool m_swapPaces = false;
    bool m_fullScreen = false;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_depth = 0;
    uint32_t m_frameTime = 0;
    bool m_textureRectangle = false;
    bool m_accelerated = false;
    bool m_depthBuffer = false;
    float m_brightness = 1.0f;
    bool m_quit = false;
    bool m_softwarePointer = false;
    bool m_inInactiveWait = false;
    std::string m_renderer;
};
