// What both display back ends share over the one platform window: opening it, the event pump and
// the start of the window procedure, focus handling, the inactive wait and the order and timing
// of a present. A back end derives from it and keeps only what differs: its drawing, its view,
// how a frame reaches the window and the messages it handles its own way.
#pragma once

#include "engine/KWindow.h"
#include "engine/platform/PlatformWindow.h"

#include <memory>

class KWindowSDL : public KWindow
{
public:
    KWindowSDL();
    ~KWindowSDL() override;

    void ResetView() override;
    void Terminate() override;
    bool HasFocus() override;
    void SetTitle(const char* title) override;
    void FlipBackBuffer(bool waitWhileInactive, bool resetView) override;
    void ProcessEvents() override;
    bool IsQuit() override { return m_quit; }
    void* GetWindowHandle() override;
    void SetMaxFrameRate(int32_t framesPerSecond) override;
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
    float GetBrightness() const { return m_brightness; }
    bool IsFullScreen() const { return m_fullScreen; }
    // Runs one message through the window procedure, as the pump does.
    intptr_t Dispatch(const platform::WindowMessage& message);

protected:
    // Stores the frame's size and makes the window from the options the back end set (title,
    // frame size and full screen are filled in here); a window not hidden gets its title and is
    // shown. KInput reads the new window. False when no window could be made.
    bool OpenWindow(int16_t width, int16_t height, int16_t depth, bool windowed, const char* title,
                    platform::WindowOptions options, bool* pixelFormatFailed = nullptr);
    // From here on, waits that dispatch messages (WaitMilliseconds) pump this window.
    void BecomeOpenDisplay();
    // What the window procedure does with a message the hook and handler let through: closing
    // sets quit; losing the focus in full screen gets the window out of the way. Back ends
    // handle their own messages first and pass the rest here.
    virtual intptr_t HandleMessage(const platform::WindowMessage& message);

    // The steps of a present that differ, in the order FlipBackBuffer takes them.
    // Whether there is anything to present.
    virtual bool CanPresent() const { return true; }
    // The frame is finished: last touches before the fade.
    virtual void PrepareFrame() {}
    // Darkens the frame by 1 - brightness; called only below brightness 1.
    virtual void DrawFade() = 0;
    // True when showing the frame itself waits for the vertical blank: then the display's own
    // wait is left out, so that one wait paces a present, never two.
    virtual bool IsPacedByPresent() const { return false; }
    // Hands the frame to the window.
    virtual void ShowFrame() = 0;
    // The next frame may be drawn.
    virtual void BeginFrame() {}

    std::unique_ptr<platform::PlatformWindow> m_window;
    KMessageHook m_messageHook = nullptr;
    KEventHandler m_eventHandler = nullptr;
    uint32_t m_frameTime = 0;
    float m_brightness = 1.0f;
    bool m_fullScreen = false;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_depth = 0;
    bool m_quit = false;
    bool m_softwarePointer = false;

private:
    void WaitWhileInactive();

    bool m_inInactiveWait = false;
};
