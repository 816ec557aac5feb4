// KWindowGL: the context, the view, the fade, swaps and the probe.
#include "engine/gl/KWindowGL.h"

#include "engine/KClock.h"
#include "engine/KInput.h"
#include "engine/KMessages.h"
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

// Lower-cases the GL string and cuts it to kMaxGLString characters; a null result gives an empty
// string.
std::string LowerGLString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    std::string out = text ? std::string(text).substr(0, kMaxGLString) : std::string();
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

KWindowGL::KWindowGL(bool depthBuffer) : m_depthBuffer(depthBuffer) {}

KWindowGL::~KWindowGL()
{
    KInput::DestroySoftwarePointer();
    m_messageHook = nullptr;
    m_eventHandler = nullptr;
    KInput::ShowPointer();
    m_target.Destroy();
    m_quit = true;
}

bool KWindowGL::IsSoftwareRenderer(const std::string& renderer)
{
    // Matches case-insensitively anywhere in the string, so a renderer string containing LLVMPIPE
    // counts as software.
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
        // Only provisional: CreateGameWindow replaces it from the renderer name.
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
        // A probe always opens a hidden 256 by 256 window titled with the banner, whatever the
        // caller asked for.
        width = 256;
        height = 256;
        depth = -1;
        windowed = true;
        title = kBanner;
    }
    KGraphicGL::SetScreenSize(width, height, depth);

    platform::WindowOptions options;
    options.hidden = m_probe;
    options.x = 30;
    options.y = 30;
    options.openGL = true;
    options.depthBuffer = m_depthBuffer;
    bool pixelFormatFailed = false;
    if (!OpenWindow(width, height, depth, windowed, title, options, &pixelFormatFailed))
    {
        if (pixelFormatFailed)
        {
            ShowMessage("Could not initialize openGL", "Please install your video drivers");
            ShowMessage("Could not select fixel format", "OpenGl error : video drivers probably missing.");
        }
        return false;
    }
    // A context failure does not stop setup: input and the clock are still initialised, and the
    // failure is returned at the end.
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
        // A probe never gets off-screen buffers, and a failed Create leaves drawing going into the
        // window.
        if (!m_probe)
            m_target.Create(width, height, m_depthBuffer);
    }
    // Repeated now that a context may be current, so its texturing and shading state reaches this
    // context; the first call ran before any context existed.
    KGraphicGL::SetScreenSize(width, height, depth);
    KInput::Initialize(m_window->GetNativeHandle());
    InitClock();
    if (!m_probe)
    {
        BecomeOpenDisplay();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        // Measured on the black first frame before that frame is presented.
        m_swapPaces = SwapWaitsForVerticalBlank();
        FlipBackBuffer(true, true);
    }
    m_renderer = LowerGLString(GL_RENDERER);
    LowerGLString(GL_VENDOR);
    m_created = true;
    // Overrides MakeContext's value: a software renderer name marks the display as unaccelerated
    // even when creation succeeded.
    m_accelerated = !IsSoftwareRenderer(m_renderer);
    m_target.ApplyViewport(m_window->GetFrameViewport());
    ResetView();
    return result;
}

bool KWindowGL::IsHardwareAccelerated()
{
    // Before any window exists, a hidden probe display reads the renderer and its result is copied
    // here; the probe is destroyed at the end of the block. After creation the stored value is
    // returned.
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
    // Without swap control, swaps can only be held to the blank if the blank is simulated.
    if (!m_window || !m_window->HasGLContext() || (!m_swapControl && !simulated))
        return false;
    // Above 75 Hz presents are held to 60 a second by our own wait; the swap would come sooner.
    if (!simulated && platform::PlatformWindow::GetDesktopRefreshRate() > 75)
        return false;
    // At 60 Hz the period is about 16.7 ms: a 17 ms gap rounds to 1 period, 0.3 off, and counts;
    // 33 ms counts as 2 periods; 3 ms rounds to 0 and does not count.
    const double period = 1000.0 / platform::PlatformWindow::GetEffectiveRefreshRate();
    auto swap = [this]
    {
        m_window->SwapGL();
        WaitForSimulatedVerticalBlank();
    };
    // This first swap is untimed, so the first measured gap starts just after a swap.
    swap();
    uint32_t last = GetMilliseconds();
    int wholePeriods = 0;
    for (int i = 0; i < 5; ++i)
    {
        swap();
        const uint32_t now = GetMilliseconds();
        // Subtracting in uint32_t keeps the gap right across a wrap of the millisecond counter.
        const double gap = double(now - last);
        const double periods = std::round(gap / period);
        if (periods >= 1 && std::abs(gap - periods * period) <= 2)
            ++wholePeriods;
        last = now;
    }
    return wholePeriods >= 4;
}

void KWindowGL::SetView(float offsetX, float offsetY, float angle, float zoom, bool clear)
{
    if (m_window)
        m_target.ApplyViewport(m_window->GetFrameViewport());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one frame pixel, with y upwards from the bottom edge.
    glOrtho(0, m_width, 0, m_height, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    if (clear)
    {
        glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glLoadIdentity();
    // The offset is applied to vertices before the zoom and rotation about the frame centre, so it
    // is turned and scaled with the scene.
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
    KWindowSDL::Terminate();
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

void KWindowGL::SetMaxFrameRate(int32_t framesPerSecond)
{
    KWindowSDL::SetMaxFrameRate(framesPerSecond);
    // A negative rate also turns off the driver's wait for the blank, where swap control exists;
    // PrepareFrame sets the interval back to 1.
    if (framesPerSecond < 0 && m_swapControl && m_window)
        m_window->SetSwapInterval(0);
}

void KWindowGL::DrawFade()
{
    ResetView();
    // Black at 1 minus brightness: a brightness of 0.25 gives alpha 0.75, and any brightness above
    // 1 clamps to 0.
    float alpha = 1 - m_brightness;
    if (alpha < 0)
        alpha = 0;
    glDisable(GL_TEXTURE_2D);
    // Texturing was switched off outside KGraphicGL, so its cached binding must be cleared.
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

void KWindowGL::PrepareFrame()
{
    if (m_swapControl)
        m_window->SetSwapInterval(1);
}

bool KWindowGL::IsPacedByPresent() const
{
    // On the virtual clock a swap waits for nothing unless a vertical blank is simulated.
    const bool virtualClock = GetClockSource() == ClockSource::Virtual;
    return m_swapPaces && !(virtualClock && !IsSimulatedVerticalBlank());
}

void KWindowGL::ShowFrame()
{
    // Order matters: Present copies into the window's drawable, which SwapGL then shows; the
    // simulated wait follows the swap, as in SwapWaitsForVerticalBlank.
    m_target.Present(m_window->GetFrameViewport());
    m_window->SwapGL();
    WaitForSimulatedVerticalBlank();
}

intptr_t KWindowGL::HandleMessage(const platform::WindowMessage& message)
{
    switch (message.message)
    {
    case kWmPaint:
        // While the window is unfocused, each paint is answered by presenting again.
        if (!HasFocus())
            FlipBackBuffer(true, true);
        return 0;
    case kWmActivateApp:
        // The probe window is never the game's: its focus changes nothing.
        if (m_probe)
            return 0;
        return KWindowSDL::HandleMessage(message);
    default:
        return KWindowSDL::HandleMessage(message);
    }
}
