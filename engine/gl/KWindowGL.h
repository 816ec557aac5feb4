// The OpenGL display: the window's compatibility context with its frame target, the whole-frame
// view, the clear colour, the fade, swaps held to the vertical blank where the driver does so,
// the hardware probe, and repainting while in the background. The window, pump and present
// timing are KWindowSDL's.
#pragma once

#include "engine/KWindowSDL.h"
#include "engine/gl/KGLFrameTarget.h"

#include <memory>
#include <string>

class KWindowGL : public KWindowSDL
{
public:
    explicit KWindowGL(bool depthBuffer = false);
    ~KWindowGL() override;

    void SetView(float offsetX, float offsetY, float angle, float zoom, bool clear) override;
    void SetClearColor(float red, float green, float blue, float alpha) override;
    bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                          const char* title) override;
    void Terminate() override;
    void SetFullScreen(bool fullScreen) override;
    void SetMaxFrameRate(int32_t framesPerSecond) override;
    bool HasTextureRectangle() override { return m_textureRectangle; }
    bool IsHardwareAccelerated() override;
    void SetTextureRectangle(bool available) override { m_textureRectangle = available; }

    // For tests and the harness.
    bool HasSwapControl() const { return m_swapControl; }
    // Whether presents are paced by the swap (held to the vertical blank) instead of our own wait.
    bool IsPacedBySwap() const { return m_swapPaces; }
    const std::string& GetRenderer() const { return m_renderer; }
    // Whether a renderer string (any case) names one of Mesa's software rasterizers.
    static bool IsSoftwareRenderer(const std::string& renderer);

protected:
    intptr_t HandleMessage(const platform::WindowMessage& message) override;
    void PrepareFrame() override;
    void DrawFade() override;
    bool IsPacedByPresent() const override;
    void ShowFrame() override;

private:
    bool MakeContext();
    bool SwapWaitsForVerticalBlank();

    float m_clearColor[4] = {0, 0, 0, 0};
    KGLFrameTarget m_target;
    bool m_probe = false;
    bool m_created = false;
    bool m_swapControl = false;
    bool m_swapPaces = false;
    bool m_textureRectangle = false;
    bool m_accelerated = false;
    bool m_depthBuffer = false;
    std::string m_renderer;
};
