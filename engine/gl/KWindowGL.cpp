// KWindowGL: the window and its context, the view, presents and the window procedure.
#include "engine/gl/KWindowGL.h"

#include "engine/KClock.h"
#include "engine/KEventBuilder.h"
#include "engine/KInput.h"
#include "engine/KMessages.h"
#include "engine/KPresentHook.h"
#include "engine/gl/KGraphicGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace
{
// The engine's banner: name and title of the probe window.
constexpr const char* kBanner = "Quillon";
constexpr size_t kMaxGLString = 2048;

uint32_t g_lastPresent = 0;
KWindowGL* g_open = nullptr;

void DispatchOneMessage()
{
    if (g_open)
        g_open->ProcessEvents();
}

std::string LowerGLString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    std::string out = text ? std::string(text).substr(0, kMaxGLString) : std::string();
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

KWindowGL::KWindowGL(bool depthBuffer) : m_depthBuffer(depthBuffer)
{
    InitClock();
}

KWindowGL::~KWindowGL()
{
    KInput::DestroySoftwarePointer();
    m_messageHook = nullptr;
    m_eventHandler = nullptr;
    KInput::ShowPointer();
    m_target.Destroy();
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
    m_quit = true;
}

bool KWindowGL::IsSoftwareRenderer(const std::string& renderer)
{
    std::string lower = renderer;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

bool KWindowGL::MakeContext()
{
    switch (m_window->CreateGLContext())
    {
    case platform::GLContextResult::Ok:
        m_accelerated = true;
        return true;
    case platform::GLContextResult::NoContext:
        ShowMessage("Could not create openGL Context", "OpenGl error");
        return false;
    case platform::GLContextResult::NotCurrent:
        ShowMessage("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return false;
}

bool KWindowGL::CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                                 const char* title)
{
    if (m_probe)
    {
        width = 256;
        height = 256;
        depth = -1;
        windowed = true;
        title = kBanner;
    }
    m_width = width;
    m_height = height;
    m_depth = depth;
    KGraphicGL::SetScreenSize(width, height, depth);
    // Full screen keeps the desktop's mode and scales the frame; the depth is not forced on the desktop.
    m_fullScreen = !windowed;

    platform::WindowOptions options;
    options.title = title ? title : "";
    options.frameWidth = width;
    options.frameHeight = height;
    options.fullScreen = !windowed;
    options.hidden = m_probe;
    options.x = 30;
    options.y = 30;
    options.openGL = true;
    options.depthBuffer = m_depthBuffer;
    bool pixelFormatFailed = false;
    m_window = platform::PlatformWindow::Create(options, &pixelFormatFailed);
    if (!m_window)
    {
        if (pixelFormatFailed)
        {
            ShowMessage("Could not initialize openGL", "Please install your video drivers");
            ShowMessage("Could not select fixel format", "OpenGl error : video drivers probably missing.");
        }
        return false;
    }
    m_fullScreen = m_window->IsFullScreen();
    if (!m_probe)
    {
        SetTitle(title);
        m_window->Show();
    }
    KInput::Initialize(m_window->GetNativeHandle());

    const bool result = MakeContext();
    if (m_window->HasGLContext())
    {
        // Texture names start again in a new context; no name of an old one is bound here.
        KGraphicGL::ForgetBoundTexture();
        // Swap control counts as offered when the driver takes a swap interval.
        m_swapControl = m_window->SetSwapInterval(1);
        const std::string extensions = []
        {
            const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
            return std::string(text ? text : "");
        }();
        m_textureRectangle = extensions.find("GL_EXT_texture_rectangle") != std::string::npos ||
                             extensions.find("GL_NV_texture_rectangle") != std::string::npos;
        if (!m_probe)
            m_target.Create(width, height, m_depthBuffer);
    }
    KGraphicGL::SetScreenSize(width, height, depth);
    KInput::Initialize(m_window->GetNativeHandle());
    InitClock();
    if (!m_probe)
    {
        g_open = this;
        SetMessageDispatcher(DispatchOneMessage);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        m_swapPaces = SwapWaitsForVerticalBlank();
        FlipBackBuffer(true, true);
    }
    m_renderer = LowerGLString(GL_RENDERER);
    LowerGLString(GL_VENDOR);
    m_created = true;
    m_accelerated = !IsSoftwareRenderer(m_renderer);
    m_target.ApplyViewport(m_window->GetFrameViewport());
    ResetView();
    return result;
}

bool KWindowGL::IsHardwareAccelerated()
{
    if (!m_created)
    {
        KWindowGL probe(false);
        probe.m_probe = true;
        probe.CreateGameWindow(640, 480, 16, true, kBanner);
        m_accelerated = probe.m_accelerated;
        probe.m_probe = false;
    }
    m_quit = false;
    return m_accelerated;
}

// Six swaps of the black first frame tell whether the driver holds swaps to the vertical blank:
// then at least four of the five gaps between them (a driver may queue one frame) are whole
// refresh periods, where swaps that do not wait come as fast as the driver copies the frame.
bool KWindowGL::SwapWaitsForVerticalBlank()
{
    const bool simulated = IsSimulatedVerticalBlank();
    if (!m_window || !m_window->HasGLContext() || (!m_swapControl && !simulated))
        return false;
    // Above 75 Hz presents are held to 60 a second by our own wait; the swap would come sooner.
    if (!simulated && platform::PlatformWindow::GetDesktopRefreshRate() > 75)
        return false;
    const double period = 1000.0 / platform::PlatformWindow::GetEffectiveRefreshRate();
    auto swap = [this]
    {
        m_window->SwapGL();
        WaitForSimulatedVerticalBlank();
    };
    swap();
    uint32_t last = GetMilliseconds();
    int wholePeriods = 0;
    for (int i = 0; i < 5; ++i)
    {
        swap();
        const uint32_t now = GetMilliseconds();
        const double gap = double(now - last);
        const double periods = std::round(gap / period);
        if (periods >= 1 && std::abs(gap - periods * period) <= 2)
            ++wholePeriods;
        last = now;
    }
    return wholePeriods >= 4;
}

void KWindowGL::ResetView()
{
    SetView(0, 0, 0, 1.0f, false);
}

void KWindowGL::SetView(float offsetX, float offsetY, float angle, float zoom, bool clear)
{
    if (m_window)
        m_target.ApplyViewport(m_window->GetFrameViewport());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, m_width, 0, m_height, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    if (clear)
    {
        glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glLoadIdentity();
    glTranslatef(float(m_width / 2), float(m_height / 2), 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(float(-(m_width / 2)), float(-(m_height / 2)), 0);
    glTranslatef(offsetX, offsetY, 0);
    glDisable(GL_DEPTH_TEST);
}

void KWindowGL::SetClearColor(float red, float green, float blue, float alpha)
{
    m_clearColor[0] = red;
    m_clearColor[1] = green;
    m_clearColor[2] = blue;
    m_clearColor[3] = alpha;
}

void KWindowGL::Terminate()
{
    m_quit = true;
    if (m_window)
        m_window->PostQuit();
}

void KWindowGL::SetFullScreen(bool fullScreen)
{
    if (!m_window || fullScreen == m_fullScreen)
        return;
    if (m_window->SetFullScreen(fullScreen))
        m_fullScreen = fullScreen;
}

bool KWindowGL::HasFocus()
{
    return m_window && m_window->HasFocus();
}

void KWindowGL::SetTitle(const char* title)
{
    if (m_window)
        m_window->SetTitle(title);
}

void* KWindowGL::GetWindowHandle()
{
    return m_window ? m_window->GetNativeHandle() : nullptr;
}

void KWindowGL::SetMaxFrameRate(int32_t framesPerSecond)
{
    if (framesPerSecond > 0)
        m_frameTime = uint32_t(1000 / framesPerSecond);
    else
    {
        m_frameTime = 0;
        if (framesPerSecond < 0 && m_swapControl && m_window)
            m_window->SetSwapInterval(0);
    }
}

void KWindowGL::Restore()
{
    if (m_window)
        m_window->Restore();
}

void KWindowGL::Minimize()
{
    if (m_window)
        m_window->Minimize();
}

void KWindowGL::DrawFade()
{
    ResetView();
    float alpha = 1 - m_brightness;
    if (alpha < 0)
        alpha = 0;
    glDisable(GL_TEXTURE_2D);
    KGraphicGL::ForgetBoundTexture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, alpha);
    glBegin(GL_QUADS);
    glVertex3i(0, m_height, 0);
    glVertex3i(m_width, m_height, 0);
    glVertex3i(m_width, 0, 0);
    glVertex3i(0, 0, 0);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void KWindowGL::FlipBackBuffer(bool waitWhileInactive, bool resetView)
{
    if (!m_window)
        return;
    if (m_softwarePointer)
    {
        ResetView();
        KInput::DrawSoftwarePointer();
    }
    const uint32_t now = GetMilliseconds();
    if (m_swapControl)
        m_window->SetSwapInterval(1);
    if (m_brightness < 1)
        DrawFade();
    RunPresentHook();
    // One wait paces a present, never two (a second one would miss blanks and show frames
    // twice): the swap itself where the driver holds it to the vertical blank, else our own
    // wait on the millisecond clock (no swap interval, a driver that ignores it, a virtual X
    // server, the virtual clock, a monitor above 75 Hz). The frame pacer stays off either way.
    const bool virtualClock = GetClockSource() == ClockSource::Virtual;
    if (!m_swapPaces || (virtualClock && !IsSimulatedVerticalBlank()))
        WaitForRefresh(platform::PlatformWindow::GetEffectiveRefreshRate());
    m_target.Present(m_window->GetFrameViewport());
    m_window->SwapGL();
    WaitForSimulatedVerticalBlank();
    KInput::OnPresent();
    if (resetView)
        ResetView();
    ProcessEvents();
    KEventBuilder::HoldPresent(m_frameTime, now, g_lastPresent);

    // A paint while waiting presents again but must not start a second wait inside this one.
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

void KWindowGL::ProcessEvents()
{
    if (!m_window)
        return;
    platform::WindowMessage message;
    if (m_window->PollMessage(message) && message.message != 0 && message.message != platform::kMsgQuit)
        Dispatch(message);
}

intptr_t KWindowGL::Dispatch(const platform::WindowMessage& message)
{
    if (!KEventBuilder::RunHookAndHandler(m_messageHook, m_eventHandler, GetWindowHandle(), message.message,
                                          message.wParam, message.lParam))
        return 0;
    switch (message.message)
    {
    case kWmClose:
    case kWmDestroy:
        m_quit = true;
        return 0;
    case kWmPaint:
        if (!HasFocus())
            FlipBackBuffer(true, true);
        return 0;
    case kWmActivateApp:
        // Full screen keeps the desktop's mode, so leaving it only needs the window out of the way.
        if (!m_probe && m_fullScreen && m_window && message.wParam == 0)
            Minimize();
        return 0;
    default:
        return 0;
    }
}
