// The SDL window: creation, OpenGL context, full screen, the frame's place in the window and
// software presents. The event pump is in PlatformWindowEvents.cpp.
#include "engine/platform/PlatformWindow.h"

#include "engine/platform/PlatformInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{
namespace
{
// The desktop's size, when SDL knows it; the sizes are left as they are otherwise.
void DesktopSize(int& width, int& height)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    {
        width = mode.w;
        height = mode.h;
    }
}

struct Icon
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

Icon& WindowIcon()
{
    static Icon icon;
    return icon;
}

void ApplyIcon(SDL_Window* window)
{
    Icon& icon = WindowIcon();
    if (icon.rgba.empty())
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}
} // namespace

void PlatformWindow::SetIcon(const uint8_t* rgba, int width, int height)
{
    Icon& icon = WindowIcon();
    icon.rgba.assign(rgba, rgba + (width > 0 && height > 0 ? size_t(width) * size_t(height) * 4 : 0));
    icon.width = width;
    icon.height = height;
}

std::unique_ptr<PlatformWindow> PlatformWindow::Create(const WindowOptions& options, bool* pixelFormatFailed)
{
    if (pixelFormatFailed)
        *pixelFormatFailed = false;
    if (options.frameWidth < 1 || options.frameHeight < 1)
        return nullptr;
    // Closing the window is the game's decision (it sees WM_CLOSE), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Video stays up for the rest of the run once a window was made: the probe window and the
    // display follow each other, and reconnecting to the window system each time is slow and
    // can be refused.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    std::unique_ptr<PlatformWindow> window(new PlatformWindow());
    window->m_frameWidth = options.frameWidth;
    window->m_frameHeight = options.frameHeight;
    window->m_hidden = options.hidden;
    window->m_openGL = options.openGL;

    // Made hidden; Show() puts it on screen once the caller is ready.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!options.hidden && options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullScreen && !options.hidden)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = options.hidden ? options.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = options.hidden ? options.y : int(SDL_WINDOWPOS_CENTERED);
    if (options.openGL)
    {
        // The GL library, once loaded, stays for the rest of the run: a window made after the
        // renderer probe would load the driver again, and the leak check could no longer name
        // the allocations a driver that was unloaded left behind.
        static const bool kKeptLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)kKeptLoaded;
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0); // the screen has no alpha: it reads as 1
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthBuffer ? 16 : 0);
    }
    // Full screen is made at the desktop's size: without a window manager nobody resizes the
    // window, and SDL would lay the frame out for a size the window never gets.
    int width = options.frameWidth;
    int height = options.frameHeight;
    if (flags & SDL_WINDOW_FULLSCREEN_DESKTOP)
        DesktopSize(width, height);
    window->m_window = SDL_CreateWindow(options.title, x, y, width, height, flags);
    if (!window->m_window && options.openGL && options.depthBuffer)
    {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window->m_window = SDL_CreateWindow(options.title, x, y, width, height, flags);
    }
    if (!window->m_window)
    {
        if (pixelFormatFailed)
            *pixelFormatFailed = options.openGL;
        return nullptr;
    }
    window->m_windowId = SDL_GetWindowID(window->m_window);
    if (!options.hidden)
        ApplyIcon(window->m_window);
    window->m_fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    window->UpdateViewport();
    return window;
}

PlatformWindow::~PlatformWindow()
{
    if (m_stretchSource)
        SDL_FreeSurface(m_stretchSource);
    if (m_glContext)
    {
        if (SDL_GL_GetCurrentContext() == m_glContext)
            SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_glContext);
    }
    if (m_window)
        SDL_DestroyWindow(m_window);
}

void* PlatformWindow::GetNativeHandle() const
{
    return m_window;
}

GLContextResult PlatformWindow::CreateGLContext()
{
    if (!m_openGL)
        return GLContextResult::NoContext;
    if (!m_glContext)
    {
        m_glContext = SDL_GL_CreateContext(m_window);
        if (!m_glContext)
            return GLContextResult::NoContext;
    }
    if (SDL_GL_MakeCurrent(m_window, m_glContext) != 0)
        return GLContextResult::NotCurrent;
    UpdateViewport();
    return GLContextResult::Ok;
}

void* PlatformWindow::GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

bool PlatformWindow::SetSwapInterval(int interval)
{
    return m_glContext && SDL_GL_SetSwapInterval(interval) == 0;
}

void PlatformWindow::SwapGL()
{
    if (m_glContext)
        SDL_GL_SwapWindow(m_window);
}

void PlatformWindow::UpdateViewport()
{
    int drawableWidth = 0, drawableHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    if (m_openGL)
        SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    else
    {
        drawableWidth = windowWidth;
        drawableHeight = windowHeight;
    }
    FrameViewport view;
    view.drawableWidth = drawableWidth;
    view.drawableHeight = drawableHeight;
    if (drawableWidth < 1 || drawableHeight < 1)
    {
        // Minimised: keep drawing at the frame's own size.
        view.width = m_frameWidth;
        view.height = m_frameHeight;
        m_viewport = view;
        return;
    }
    const double scale =
        std::min(double(drawableWidth) / m_frameWidth, double(drawableHeight) / m_frameHeight);
    view.width = std::max(1, int(std::lround(m_frameWidth * scale)));
    view.height = std::max(1, int(std::lround(m_frameHeight * scale)));
    view.x = (drawableWidth - view.width) / 2;
    view.y = (drawableHeight - view.height) / 2;
    m_viewport = view;
    // Pointer positions arrive in window units, which differ from drawable pixels on dense screens.
    const double unit = windowWidth > 0 ? double(windowWidth) / drawableWidth : 1.0;
    SetFrameMapping(int(std::lround(view.x * unit)), int(std::lround(view.y * unit)), float(scale * unit));
}

namespace
{
// Left to itself, SDL shows an X11 window's surface through a hidden OpenGL renderer, which on a
// machine without a GPU costs several times the game's whole frame in the software rasterizer;
// X11's own shared-memory images show it at the cost of one copy. SDL decides once, at the
// first window surface, and a player's SDL_FRAMEBUFFER_ACCELERATION still wins.
SDL_Surface* GetSoftwareSurface(SDL_Window* window)
{
    static const bool kDecided = []
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        return true;
    }();
    (void)kDecided;
    return SDL_GetWindowSurface(window);
}
} // namespace

bool PlatformWindow::PresentPixels(const void* pixels, int pitch, SoftwarePixels format)
{
    if (!pixels || m_openGL)
        return false;
    SDL_Surface* surface = GetSoftwareSurface(m_window);
    if (!surface)
        return false;
    UpdateViewport();
    const Uint32 sourceFormat =
        format == SoftwarePixels::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    const FrameViewport& view = m_viewport;
    bool ok = true;
    if (view.x == 0 && view.y == 0 && view.width == m_frameWidth && view.height == m_frameHeight &&
        surface->w == m_frameWidth && surface->h == m_frameHeight)
    {
        // The common case: the window is the frame's size, one conversion straight into it.
        m_barsSurface = nullptr;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return false;
        ok = SDL_ConvertPixels(m_frameWidth, m_frameHeight, sourceFormat, pixels, pitch,
                               surface->format->format, surface->pixels, surface->pitch) == 0;
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    else
    {
        // Scaled: convert to the window's format first, so the stretch copies like to like.
        if (m_stretchSource && m_stretchSource->format->format != surface->format->format)
        {
            SDL_FreeSurface(m_stretchSource);
            m_stretchSource = nullptr;
        }
        if (!m_stretchSource)
            m_stretchSource = SDL_CreateRGBSurfaceWithFormat(
                0, m_frameWidth, m_frameHeight, surface->format->BitsPerPixel, surface->format->format);
        if (!m_stretchSource)
            return false;
        ok = SDL_ConvertPixels(m_frameWidth, m_frameHeight, sourceFormat, pixels, pitch,
                               m_stretchSource->format->format, m_stretchSource->pixels,
                               m_stretchSource->pitch) == 0;
        // The bars keep their black from one present to the next: they are filled, and shown,
        // only when the surface or the frame's place in it changes.
        SDL_Rect target{view.x, view.y, view.width, view.height};
        const bool barsChanged = surface != m_barsSurface || surface->w != m_barsWidth ||
                                 surface->h != m_barsHeight || view.x != m_barsView.x || view.y != m_barsView.y ||
                                 view.width != m_barsView.width || view.height != m_barsView.height;
        if (barsChanged)
        {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            m_barsSurface = surface;
            m_barsWidth = surface->w;
            m_barsHeight = surface->h;
            m_barsView = view;
        }
        ok = ok && SDL_BlitScaled(m_stretchSource, nullptr, surface, &target) == 0;
        if (!barsChanged)
            return SDL_UpdateWindowSurfaceRects(m_window, &target, 1) == 0 && ok;
    }
    return SDL_UpdateWindowSurface(m_window) == 0 && ok;
}

bool PlatformWindow::ReadPresentedPixels(std::vector<uint32_t>& xrgb, int& width, int& height)
{
    SDL_Surface* surface = m_openGL ? nullptr : GetSoftwareSurface(m_window);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    xrgb.assign(size_t(width) * size_t(height), 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    const bool ok = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                      SDL_PIXELFORMAT_RGB888, xrgb.data(), width * 4) == 0;
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return ok;
}

void PlatformWindow::SetTitle(const char* title)
{
    SDL_SetWindowTitle(m_window, title ? title : "");
}

void PlatformWindow::Show()
{
    if (m_hidden)
        return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
    UpdateViewport();
}

void PlatformWindow::Minimize()
{
    SDL_MinimizeWindow(m_window);
}

void PlatformWindow::Restore()
{
    if (!m_hidden)
        SDL_ShowWindow(m_window);
    SDL_RestoreWindow(m_window);
}

bool PlatformWindow::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return true;
    if (fullScreen)
    {
        // As at creation: the window itself covers the desktop, whoever manages it.
        int width = m_frameWidth, height = m_frameHeight;
        DesktopSize(width, height);
        SDL_SetWindowPosition(m_window, 0, 0);
        SDL_SetWindowSize(m_window, width, height);
    }
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    if (!fullScreen)
    {
        SDL_SetWindowSize(m_window, m_frameWidth, m_frameHeight);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_fullScreen = fullScreen;
    UpdateViewport();
    return true;
}

bool PlatformWindow::HasFocus() const
{
    if (IsHeadless())
        return true;
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int PlatformWindow::GetDesktopRefreshRate()
{
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    SDL_DisplayMode mode{};
    const int rate = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::max(rate, 0);
}

uint32_t PlatformWindow::GetEffectiveRefreshRate()
{
    // The game's motion is counted per frame and made for 60 to 75 frames a second.
    const int rate = GetDesktopRefreshRate();
    return rate > 0 && rate <= 75 ? uint32_t(rate) : 60u;
}

bool PlatformWindow::IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
} // namespace platform
