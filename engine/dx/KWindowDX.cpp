// KWindowDX: the window, its back buffer and device, the view, presents and the window procedure.
#include "engine/dx/KWindowDX.h"

#include "engine/KClock.h"
#include "engine/KEventBuilder.h"
#include "engine/KInput.h"
#include "engine/KMessages.h"
#include "engine/KPresentHook.h"
#include "engine/dx/KDxView.h"
#include "engine/dx/KGraphicD3D.h"

#include <algorithm>
#include <new>

namespace
{
uint32_t g_lastPresent = 0;
KWindowDX* g_open = nullptr;

void DispatchOneMessage()
{
    if (g_open)
        g_open->ProcessEvents();
}

uint32_t Byte(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}
} // namespace

std::unique_ptr<KWindow> CreateSoftwareDisplay()
{
    return std::unique_ptr<KWindow>(new (std::nothrow) KWindowDX());
}

KWindowDX::KWindowDX()
{
    InitClock();
}

KWindowDX::~KWindowDX()
{
    KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0);
    m_device.reset();
    m_backBuffer.reset();
    m_display.reset();
    m_brightness = 1;
    if (m_window)
    {
        // KInput must not keep asking a window that is gone.
        KInput::Initialize(nullptr);
        m_window.reset();
    }
    if (g_open == this)
    {
        g_open = nullptr;
        SetMessageDispatcher(nullptr);
    }
}

bool KWindowDX::CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                                 const char* title)
{
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_windowDepth = depth;
    m_fullScreen = !windowed;
    // The desktop's mode is never changed: the colour depth asked for lives in the back buffer.
    platform::WindowOptions options;
    options.title = title ? title : "";
    options.frameWidth = width;
    options.frameHeight = height;
    options.fullScreen = !windowed;
    m_window = platform::PlatformWindow::Create(options);
    if (!m_window)
        return false;
    m_fullScreen = m_window->IsFullScreen();
    SetTitle(title);
    m_window->Show();
    KInput::Initialize(m_window->GetNativeHandle());
    g_open = this;
    SetMessageDispatcher(DispatchOneMessage);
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

void KWindowDX::ResetView()
{
    SetView(0, 0, 0, 1.0f, false);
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

bool KWindowDX::HasFocus()
{
    return m_window && m_window->HasFocus();
}

void KWindowDX::SetTitle(const char* title)
{
    if (m_window)
        m_window->SetTitle(title);
}

void* KWindowDX::GetWindowHandle()
{
    return m_window ? m_window->GetNativeHandle() : nullptr;
}

void KWindowDX::SetMaxFrameRate(int32_t framesPerSecond)
{
    m_frameTime = framesPerSecond > 0 ? uint32_t(1000 / framesPerSecond) : 0;
}

void KWindowDX::Restore()
{
    if (m_window)
        m_window->Restore();
}

void KWindowDX::Minimize()
{
    if (m_window)
        m_window->Minimize();
}

void KWindowDX::FlipBackBuffer(bool waitWhileInactive, bool resetView)
{
    if (!m_device || !m_window)
        return;
    if (m_softwarePointer)
    {
        ResetView();
        KInput::DrawSoftwarePointer();
    }
    m_device->EndScene();
    const uint32_t now = GetMilliseconds();
    if (m_backBuffer->IsLost())
        m_backBuffer->Restore();
    if (m_brightness < 1)
        DxDrawFade(*m_device, m_backBuffer, m_width, m_height, m_brightness);
    RunPresentHook();
    // The display's own wait for the vertical blank paces every present: nothing under a
    // software window waits for the blank, and the frame pacer stays off.
    WaitForRefresh(platform::PlatformWindow::GetEffectiveRefreshRate());
    m_window->PresentPixels(m_backBuffer->GetBits(), m_backBuffer->GetPitch(),
                            m_backBuffer->GetFormat() == KDxFormat::R5G6B5
                                ? platform::SoftwarePixels::Rgb565
                                : platform::SoftwarePixels::Xrgb8888);
    KInput::OnPresent();
    if (resetView)
        ResetView();
    ProcessEvents();
    if (m_device)
        m_device->BeginScene();
    KEventBuilder::HoldPresent(m_frameTime, now, g_lastPresent);

    if (!waitWhileInactive || m_inInactiveWait)
        return;
    m_inInactiveWait = true;
    platform::WindowMessage message;
    while (m_window && !m_quit && !HasFocus())
    {
        if (m_window->WaitMessage(message, 100) && message.message != 0 &&
            message.message != platform::kMsgQuit)
            Dispatch(message);
    }
    m_inInactiveWait = false;
}

void KWindowDX::ProcessEvents()
{
    if (!m_window)
        return;
    platform::WindowMessage message;
    if (m_window->PollMessage(message) && message.message != 0 && message.message != platform::kMsgQuit)
        Dispatch(message);
}

intptr_t KWindowDX::Dispatch(const platform::WindowMessage& message)
{
    if (!KEventBuilder::RunHookAndHandler(m_messageHook, m_eventHandler, GetWindowHandle(), message.message,
                                          message.wParam, message.lParam))
        return 0;
    switch (message.message)
    {
    case kWmClose:
    case kWmDestroy:
        m_quit = true;
        if (m_window)
            m_window->PostQuit();
        return 0;
    case platform::kMsgSize:
        // Nothing is lost: the back buffer and every texture are our own memory, and the window
        // layer scales the frame to the new size at the next present.
        return 0;
    case kWmActivateApp:
        // Full screen keeps the desktop's mode, so leaving it only needs the window out of the way.
        if (m_fullScreen && m_window && message.wParam == 0)
            Minimize();
        return 0;
    default:
        return 0;
    }
}
