// Where the OpenGL display draws its frame: two off-screen colour buffers of the frame's size,
// back and front, exchanged at each present after the back one is copied, scaled, into the
// window. The frame so keeps its size whatever the window's, and the last presented frame can
// be read back. Drivers without framebuffer objects draw straight into the window instead.
// Owned by KWindowGL; KGraphicGL reads frames through Current().
#pragma once

#include "engine/platform/PlatformWindow.h"

#include <cstdint>

class KGLFrameTarget
{
public:
    KGLFrameTarget() = default;
    ~KGLFrameTarget();
    KGLFrameTarget(const KGLFrameTarget&) = delete;
    KGLFrameTarget& operator=(const KGLFrameTarget&) = delete;

    // Needs the context current. False leaves the target drawing into the window.
    bool Create(int width, int height, bool depthBuffer);
    void Destroy();
    bool IsOffScreen() const { return m_buffers[0] != 0; }

    // Makes the back buffer the target of drawing and of reads.
    void BindBack();
    // Copies the back buffer into the window's drawable at the frame's place, bars black, then
    // makes the other buffer the back one. Call before swapping the window.
    void Present(const platform::FrameViewport& view);
    // The viewport for drawing the frame: the whole buffer off screen, else its place in the window.
    void ApplyViewport(const platform::FrameViewport& view);
    // Reads a rectangle of the back or front frame as RGBA bytes, bottom row first.
    void Read(bool front, int x, int y, int width, int height, uint8_t* rgba);

    // The target of the display that is open, or null.
    static KGLFrameTarget* Current();

private:
    int m_width = 0;
    int m_height = 0;
    uint32_t m_buffers[2] = {};
    uint32_t m_colour[2] = {};
    uint32_t m_depth[2] = {};
    int m_back = 0;
    platform::FrameViewport m_lastView;
};
