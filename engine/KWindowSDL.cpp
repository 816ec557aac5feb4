// KWindowSDL: the window, the pump, the window procedure's shared steps and the present's order.
#include "engine/KWindowSDL.h"

#include "engine/KClock.h"
#include "engine/KEventBuilder.h"
#include "engine/KInput.h"
#include "engine/KPresentHook.h"

namespace
{
// When the last frame was presented, by whichever display presented it.
uint32_t g_lastPresent = 0;
// The display whose messages waits dispatch.
KWindowSDL* g_open = nullptr;

void DispatchOneMessage()
{
    if (g_open)
        g_open->ProcessEvents();
}

// Holds a present until frameTime ms (0: no hold) have passed since the previous one; now is
// when the frame was finished.
void HoldPresent(uint32_t frameTime, uint32_t now)
{
    if (frameTime != 0 && uint32_t(now - g_lastPresent) <= frameTime)
    {
        const int32_t left = int32_t(frameTime - (GetMilliseconds() - g_lastPresent));
        if (left > 0)
            WaitMilliseconds(left, false);
    }
    g_lastPresent = GetMilliseconds();
}
} // namespace

KWindowSDL::KWindowSDL()
{
    InitClock();
}

KWindowSDL::~KWindowSDL()
{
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

bool KWindowSDL::OpenWindow(int16_t width, int16_t height, int16_t depth, bool windowed, const char* title,
                            platform::WindowOptions options, bool* pixelFormatFailed)
{
    m_width = width;
    m_height = height;
    m_depth = depth;
    // Full screen keeps the desktop's mode and scales the frame; the depth is not forced on the desktop.
    m_fullScreen = !windowed;
    options.title = title ? title : "";
    options.frameWidth = width;
    options.frameHeight = height;
    options.fullScreen = !windowed;
    m_window = platform::PlatformWindow::Create(options, pixelFormatFailed);
    if (!m_window)
        return false;
    m_fullScreen = m_window->IsFullScreen();
    if (!options.hidden)
    {
        SetTitle(title);
        m_window->Show();
    }
    KInput::Initialize(m_window->GetNativeHandle());
    return true;
}

void KWindowSDL::BecomeOpenDisplay()
{
    g_open = this;
    SetMessageDispatcher(DispatchOneMessage);
}

void KWindowSDL::ResetView()
{
    SetView(0, 0, 0, 1.0f, false);
}

void KWindowSDL::Terminate()
{
    m_quit = true;
}

bool KWindowSDL::HasFocus()
{
    return m_window && m_window->HasFocus();
}

void KWindowSDL::SetTitle(const char* title)
{
    if (m_window)
        m_window->SetTitle(title);
}

void* KWindowSDL::GetWindowHandle()
{
    return m_window ? m_window->GetNativeHandle() : nullptr;
}

void KWindowSDL::SetMaxFrameRate(int32_t framesPerSecond)
{
    m_frameTime = framesPerSecond > 0 ? uint32_t(1000 / framesPerSecond) : 0;
}

void KWindowSDL::Restore()
{
    if (m_window)
        m_window->Restore();
}

void KWindowSDL::Minimize()
{
    if (m_window)
        m_window->Minimize();
}

void KWindowSDL::FlipBackBuffer(bool waitWhileInactive, bool resetView)
{
    if (!m_window || !CanPresent())
        return;
    if (m_softwarePointer)
    {
        ResetView();
        KInput::DrawSoftwarePointer();
    }
    const uint32_t now = GetMilliseconds();
    PrepareFrame();
    if (m_brightness < 1)
        DrawFade();
    RunPresentHook();
    // The display waits for the vertical blank on the millisecond clock unless showing the frame
    // already does: nothing else waits for it (no swap interval, a virtual X server, a software
    // window, the virtual clock, a monitor above 75 Hz), and the frame pacer stays off.
    if (!IsPacedByPresent())
        WaitForRefresh(platform::PlatformWindow::GetEffectiveRefreshRate());
    ShowFrame();
    KInput::OnPresent();
    if (resetView)
        ResetView();
    ProcessEvents();
    BeginFrame();
    HoldPresent(m_frameTime, now);
    if (waitWhileInactive)
        WaitWhileInactive();
}

void KWindowSDL::WaitWhileInactive()
{
    // A paint while waiting presents again but must not start a second wait inside this one.
    if (m_inInactiveWait)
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

void KWindowSDL::ProcessEvents()
{
    if (!m_window)
        return;
    platform::WindowMessage message;
    if (m_window->PollMessage(message) && message.message != 0 && message.message != platform::kMsgQuit)
        Dispatch(message);
}

intptr_t KWindowSDL::Dispatch(const platform::WindowMessage& message)
{
    if (!KEventBuilder::RunHookAndHandler(m_messageHook, m_eventHandler, GetWindowHandle(), message.message,
                                          message.wParam, message.lParam))
        return 0;
    return HandleMessage(message);
}

intptr_t KWindowSDL::HandleMessage(const platform::WindowMessage& message)
{
    switch (message.message)
    {
    case kWmClose:
    case kWmDestroy:
        m_quit = true;
        return 0;
    case kWmActivateApp:
        // Full screen keeps the desktop's mode, so leaving it only needs the window out of the way.
        if (m_fullScreen && m_window && message.wParam == 0)
            Minimize();
        return 0;
    default:
        // Nothing else needs handling: a resize loses nothing (the window layer scales the frame
        // at the next present), and the wheel is the handler's alone.
        return 0;
    }
}
