// The one SDL window of the game, for both display back ends: creating it (with an OpenGL
// context, or for software presents), the event pump that turns SDL events into Windows-style
// messages for the window procedures, full screen on the desktop's own mode, resizing, the
// placement of the fixed-size frame in the window, and presenting a software frame.
//
// The frame (800 x 600 for the game) is what the back end draws. The window may be larger (full
// screen, or resized by the player): the frame is then scaled to fit, aspect kept, centred with
// black bars. Pointer positions are mapped back into frame pixels for KInput.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform
{
// Window message numbers with their Windows values. The procedures build their events from these.
enum : uint32_t
{
    kMsgSize = 0x0005,
    kMsgPaint = 0x000F,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012, // only posted by PostQuit; the pump swallows it
    kMsgActivateApp = 0x001C,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgChar = 0x0102,
    kMsgSysKeyDown = 0x0104, // keys pressed with Alt, and Alt and F10 themselves
    kMsgSysKeyUp = 0x0105,
    kMsgMouseMove = 0x0200,
    kMsgLButtonDown = 0x0201,
    kMsgLButtonUp = 0x0202,
    kMsgRButtonDown = 0x0204,
    kMsgRButtonUp = 0x0205,
    kMsgMButtonDown = 0x0207,
    kMsgMButtonUp = 0x0208,
    kMsgMouseWheel = 0x020A,
};

// One message as a window procedure receives it. Its parameters follow the Windows layout:
// key messages carry the virtual-key code (generic Shift, Control, Alt) in wParam and the repeat
// count, scan code, extended flag and transition bits in lParam; mouse messages the button and
// modifier flags (1 left, 2 right, 4 Shift, 8 Control, 16 middle) in wParam and the position in
// frame pixels in lParam (x low word, y high word); the wheel its delta (120 a notch, positive
// away from the player) in the high word of wParam; WM_ACTIVATEAPP 1 or 0 in wParam; WM_SIZE the
// window's new size in lParam (wParam 1 when minimised); WM_CHAR the character (Latin-1) in wParam.
struct WindowMessage
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct WindowOptions
{
    const char* title = "";
    int frameWidth = 800;
    int frameHeight = 600;
    bool fullScreen = false;
    // Never shown (the OpenGL probe); then x and y place it, otherwise it is centred.
    bool hidden = false;
    // The player may resize a shown window (the frame is scaled); a dialog keeps its size.
    bool resizable = true;
    int x = 0;
    int y = 0;
    bool openGL = false;
    bool depthBuffer = false; // OpenGL: ask for a 16-bit depth buffer
};

// Where the frame sits in the window's drawable, in drawable pixels from the top-left.
struct FrameViewport
{
    int x = 0, y = 0, width = 0, height = 0;
    int drawableWidth = 0, drawableHeight = 0;
};

enum class SoftwarePixels
{
    Xrgb8888, // 32-bit words 0xXXRRGGBB
    Rgb565,   // 16-bit words
};

enum class GLContextResult
{
    Ok,
    NoContext,
    NotCurrent,
};

class PlatformWindow
{
public:
    // Null when SDL's video or the window cannot be made. With openGL, the window is made for
    // an OpenGL context (with a depth buffer when asked, else without); pixelFormatFailed tells
    // the caller that only the OpenGL set-up failed.
    static std::unique_ptr<PlatformWindow> Create(const WindowOptions& options,
                                                  bool* pixelFormatFailed = nullptr);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // The SDL_Window, for KInput and the message boxes.
    void* GetNativeHandle() const;

    // OpenGL: makes the window's compatibility context and makes it current.
    GLContextResult CreateGLContext();
    bool HasGLContext() const { return m_glContext != nullptr; }
    // The context's entry point of a GL function, or null.
    static void* GetGLProcAddress(const char* name);
    // False when the driver refuses (no vertical-blank control here).
    bool SetSwapInterval(int interval);
    void SwapGL();

    // Software: shows a frame of frameWidth x frameHeight pixels, scaled into the window.
    bool PresentPixels(const void* pixels, int pitch, SoftwarePixels format);
    // Software: what the window shows now, as 0xXXRRGGBB words, rows from the top; for tests
    // and the harness. False for OpenGL windows.
    bool ReadPresentedPixels(std::vector<uint32_t>& xrgb, int& width, int& height);

    // Takes at most one message: from the messages one SDL event made, else from the next SDL
    // event. False when nothing is waiting. An event without a message of its own (a device
    // added, say) is taken and gives message 0, which procedures should not see. Moves in a row
    // merge into the latest, so at most one move ever waits.
    bool PollMessage(WindowMessage& message);
    // As PollMessage, but waits up to timeoutMs for an event.
    bool WaitMessage(WindowMessage& message, int timeoutMs);
    // Posts kMsgQuit, which PollMessage hands out once no other message is waiting.
    void PostQuit();

    FrameViewport GetFrameViewport() const { return m_viewport; }
    void SetTitle(const char* title);
    void Show();
    void Minimize();
    void Restore();
    // Full screen on the desktop's own mode, or back to a centred window of the frame's size.
    // The OpenGL context and its textures are kept.
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return m_fullScreen; }
    // The foreground window has the keyboard focus. Under the headless drivers, where nothing
    // else can take it, the window always counts as foreground.
    bool HasFocus() const;

    // The desktop's refresh rate in hertz, 0 when unknown.
    static int GetDesktopRefreshRate();
    // The rate presents are held to: the desktop's own up to 75 Hz, else (above, or unknown) 60.
    static uint32_t GetEffectiveRefreshRate();
    // True for SDL's dummy and offscreen drivers.
    static bool IsHeadless();
    // The icon of every window shown from now on (the dialog's, the game's): straight RGBA
    // bytes, rows from the top. An empty picture leaves the desktop's default.
    static void SetIcon(const uint8_t* rgba, int width, int height);

private:
    PlatformWindow() = default;
    void UpdateViewport();
    bool Translate(const SDL_Event& event);
    bool TakeMessage(WindowMessage& message);
    void Queue(uint32_t message, uintptr_t wParam, intptr_t lParam);
    static void SkipToLatestMotion(SDL_Event& event);
    intptr_t FrameLParam(int windowX, int windowY) const;

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    uint32_t m_windowId = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_fullScreen = false;
    bool m_hidden = false;
    bool m_openGL = false;
    FrameViewport m_viewport;
    std::deque<WindowMessage> m_pending;
    bool m_quitPosted = false;
    SDL_Surface* m_stretchSource = nullptr;
    // The surface, and the frame's place in it, whose bars were last filled black.
    SDL_Surface* m_barsSurface = nullptr;
    int m_barsWidth = 0, m_barsHeight = 0;
    FrameViewport m_barsView;
};
} // namespace platform
