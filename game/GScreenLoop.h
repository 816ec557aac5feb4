// The frame skeleton every screen of the controller shares: frame start and time, the 500 ms
// fade from and to black, the window's events and closing, the cleared view, the fade's black
// rectangle, pacing and presenting. Only the controller's screen files use it.
#pragma once

#include "engine/KClock.h"
#include "engine/KFramePacer.h"
#include "engine/KGraphic.h"
#include "engine/KRenderers.h"
#include "engine/KWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class GScreenLoop
{
public:
    static constexpr float kFadePerMs = 0.002f;

    explicit GScreenLoop(KWindow* display)
        : m_display(display), m_fadePicture(CreatePicture()), m_lastClock(GetMilliseconds())
    {
    }

    // Steps before drawing: frame start and time, the fade (unless the screen moves it itself),
    // the window's events and the cleared view. False when the window was closed.
    bool BeginFrame(bool moveFade = true)
    {
        MarkFrameStart();
        const uint32_t now = GetMilliseconds();
        m_dt = now - m_lastClock;
        m_lastClock = now;
        if (moveFade)
            MoveFade();
        m_display->ProcessEvents();
        if (m_display->IsQuit())
            return false;
        m_display->SetView(0, 0, 0, 1.0f, true);
        return true;
    }

    // Frame times count from now: for a screen that did slow work before its first frame.
    void RestartClock() { m_lastClock = GetMilliseconds(); }

    // Fading in, up to 1; fading out, down to 0, both by 0.002 a millisecond.
    void MoveFade()
    {
        if (m_fadingOut)
            m_fade = std::max(m_fade - float(m_dt) * kFadePerMs, 0.0f);
        else
            m_fade = std::min(m_fade + float(m_dt) * kFadePerMs, 1.0f);
    }

    // Steps after drawing: the black over the frame, pacing and the present.
    void EndFrame()
    {
        if (m_fadePicture)
            m_fadePicture->DrawRectangle(0, 0, 800, 600, 0, 0, 0, 1.0f - m_fade);
        PaceFrame();
        m_display->FlipBackBuffer(true, true);
    }

    void StartFadeOut() { m_fadingOut = true; }
    bool IsFadingOut() const { return m_fadingOut; }
    bool IsFadedIn() const { return !m_fadingOut && m_fade >= 1.0f; }
    // The screen ends once it has faded out completely.
    bool IsDone() const { return m_fadingOut && m_fade <= 0.0f; }
    float GetFade() const { return m_fade; }
    uint32_t GetFrameTime() const { return m_dt; }
    KGraphic* GetFadePicture() const { return m_fadePicture.get(); }

private:
    KWindow* m_display;
    std::unique_ptr<KGraphic> m_fadePicture;
    uint32_t m_lastClock;
    uint32_t m_dt = 0;
    float m_fade = 0;
    bool m_fadingOut = false;
};
