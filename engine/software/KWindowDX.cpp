// KWindowDX: the back buffer and its device, the view, the fade and how a frame is shown.
#include "engine/software/KWindowDX.h"

#include "engine/KMessages.h"
#include "engine/software/KDxView.h"
#include "engine/software/KGraphicD3D.h"

#include <algorithm>
#include <new>

namespace
{
uint32_t Byte(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}
} // namespace

std::unique_ptr<KWindow> CreateSoftwareDisplay()
{
    return std::unique_ptr<KWindow>(new (std::nothrow) KWindowDX());
}

KWindowDX::~KWindowDX()
{
    KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0);
    m_device.reset();
    m_backBuffer.reset();
    m_display.reset();
    m_brightness = 1;
}

bool KWindowDX::CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                                 const char* title)
{
    m_windowDepth = depth;
    // The desktop's mode is never changed: the colour depth asked for lives in the back buffer.
    if (!OpenWindow(width, height, depth, windowed, title, platform::WindowOptions{}))
        return false;
    BecomeOpenDisplay();
    if (!MakeSurfaces())
    {
        ShowMessage("", m_fullScreen
                            ? "can't create directX context for fullscreen, please reinstall direct X"
                            : "can't create directX context, please reinstall direct X");
        return false;
    }
    return MakeDevice();
}

bool KWindowDX::MakeSurfaces()
{
    if (!m_display)
        m_display = std::make_unique<KDxDisplay>();
    m_backBuffer.reset();
    // Full screen draws in 16 bits unless a depth is asked for, as a changed display mode would;
    // a window in the depth given at creation, else the desktop's 32 bits.
    if (m_fullScreen && m_depth < 1)
        m_depth = 16;
    const int16_t depth = m_fullScreen ? m_depth : m_windowDepth;
    const KDxFormat format = depth == 16 ? KDxFormat::R5G6B5 : KDxFormat::X8R8G8B8;
    m_backBuffer = m_display->CreateSurface(m_width, m_height, format, KDxSurfaceKind::BackBuffer);
    if (!m_backBuffer)
    {
        if (!m_fullScreen)
            ShowMessage("", "can't create backbuffer");
        return false;
    }
    m_backBuffer->Fill(nullptr, 0);
    return true;
}

bool KWindowDX::MakeDevice()
{
    if (m_device)
    {
        m_device->EndScene();
        m_device.reset();
    }
    if (!m_backBuffer)
        return false;
    m_device = std::make_unique<KDxDevice>(m_backBuffer);
    if (m_device->SetViewport({0, 0, m_width, m_height, 0, 1}) != KDxResult::Ok)
        return false;
    KGraphicD3D::SetDevice(m_display.get(), m_device.get(), m_backBuffer, m_width, m_height);
    return true;
}

void KWindowDX::SetView(float offsetX, float offsetY, float angle, float zoom, bool clear)
{
    if (m_device)
        DxSetView(*m_device, m_backBuffer, m_width, m_height, offsetX, offsetY, angle, zoom, clear,
                  m_clearColor);
}

void KWindowDX::SetClearColor(float red, float green, float blue, float alpha)
{
    m_clearColor = Byte(alpha) << 24 | Byte(red) << 16 | Byte(green) << 8 | Byte(blue);
}

void KWindowDX::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen || !m_window)
        return;
    if (m_device)
    {
        m_device->EndScene();
        m_device.reset();
    }
    KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0);
    m_fullScreen = fullScreen;
    m_window->SetFullScreen(fullScreen);
    m_window->Show();
    // Only the back buffer is made anew, in the depth of the new mode; textures stay as they are.
    if (MakeSurfaces())
        MakeDevice();
}

void KWindowDX::PrepareFrame()
{
    m_device->EndScene();
    if (m_backBuffer->IsLost())
        m_backBuffer->Restore();
}

void KWindowDX::DrawFade()
{
    DxDrawFade(*m_device, m_backBuffer, m_width, m_height, m_brightness);
}

void KWindowDX::ShowFrame()
{
    m_window->PresentPixels(m_backBuffer->GetBits(), m_backBuffer->GetPitch(),
                            m_backBuffer->GetFormat() == KDxFormat::R5G6B5
                                ? platform::SoftwarePixels::Rgb565
                                : platform::SoftwarePixels::Xrgb8888);
}

void KWindowDX::BeginFrame()
{
    if (m_device)
        m_device->BeginScene();
}

intptr_t KWindowDX::HandleMessage(const platform::WindowMessage& message)
{
    // Closing here also posts the quit message.
    if (message.message == kWmClose || message.message == kWmDestroy)
    {
        m_quit = true;
        if (m_window)
            m_window->PostQuit();
        return 0;
    }
    return KWindowSDL::HandleMessage(message);
}
