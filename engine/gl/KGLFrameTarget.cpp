// The OpenGL display's off-screen back and front frames.
#include "engine/gl/KGLFrameTarget.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace
{
// Holds the target last passed to Create. It stays set when Create fails, until Destroy runs on
// that target.
KGLFrameTarget* g_current = nullptr;

// The framebuffer calls are fetched by name at run time through the window layer.
struct FrameBufferCalls
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool Load()
    {
        // Core since OpenGL 3.0, and in ARB_framebuffer_object before that.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // Only the first digit of GL_VERSION is read, so "4.6" counts as core while "2.1" needs
        // the extension in the list.
        const bool core = version && version[0] >= '3' && version[0] <= '9';
        if (!core && !(extensions && std::strstr(extensions, "GL_ARB_framebuffer_object")))
            return false;
        auto get = [](const char* name) { return platform::PlatformWindow::GetGLProcAddress(name); };
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        framebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
        // Load succeeds only when all ten calls resolve, and Create calls it every time.
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
               deleteRenderbuffers && bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer &&
               checkFramebufferStatus && blitFramebuffer;
    }
};
FrameBufferCalls g_gl;
} // namespace

KGLFrameTarget::~KGLFrameTarget()
{
    Destroy();
}

KGLFrameTarget* KGLFrameTarget::Current()
{
    return g_current;
}

bool KGLFrameTarget::Create(int width, int height, bool depthBuffer)
{
    // Destroy runs first and frees any frames from an earlier Create, so calling Create twice does
    // not leak them.
    Destroy();
    m_width = width;
    m_height = height;
    // This is set before Load, so Current() returns this target even when loading fails.
    g_current = this;
    if (!g_gl.Load())
        return false;
    // The back frame and the front frame are built alike. Each has an RGB8 colour buffer and, when
    // asked, a 16-bit depth buffer.
    for (int i = 0; i < 2; ++i)
    {
        // No alpha in the frame: blending that reads the destination's alpha sees 1, as on a screen.
        g_gl.genRenderbuffers(1, &m_colour[i]);
        g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_colour[i]);
        g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
        g_gl.genFramebuffers(1, &m_buffers[i]);
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, m_buffers[i]);
        g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour[i]);
        if (depthBuffer)
        {
            g_gl.genRenderbuffers(1, &m_depth[i]);
            g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_depth[i]);
            g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth[i]);
        }
        if (g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            // Destroy clears g_current, so it is set back to the failed target.
            Destroy();
            g_current = this;
            return false;
        }
        // The clear lands on frame i, which is still bound, so both frames start opaque black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    // Frame 0 starts as the back frame and is left bound for drawing.
    m_back = 0;
    BindBack();
    return true;
}

void KGLFrameTarget::Destroy()
{
    if (m_buffers[0] || m_buffers[1])
    {
        // The default framebuffer is bound first so that no deleted frame stays bound. The depth
        // names are deleted only when one was made.
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        g_gl.deleteFramebuffers(2, m_buffers);
        g_gl.deleteRenderbuffers(2, m_colour);
        if (m_depth[0] || m_depth[1])
            g_gl.deleteRenderbuffers(2, m_depth);
    }
    // With the names zeroed, a second Destroy, such as the destructor's, does nothing.
    for (int i = 0; i < 2; ++i)
        m_buffers[i] = m_colour[i] = m_depth[i] = 0;
    if (g_current == this)
        g_current = nullptr;
}

void KGLFrameTarget::BindBack()
{
    if (IsOffScreen())
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, m_buffers[m_back]);
}

void KGLFrameTarget::ApplyViewport(const platform::FrameViewport& view)
{
    m_lastView = view;
    // Off-screen drawing always covers the whole frame, because Present does the placing. In the
    // window GL counts y from the bottom: with a 600-pixel drawable, y 60 and height 480, the
    // viewport starts 60 up.
    if (IsOffScreen() || view.drawableWidth < 1)
        glViewport(0, 0, m_width, m_height);
    else
        glViewport(view.x, view.drawableHeight - view.y - view.height, view.width, view.height);
}

void KGLFrameTarget::Present(const platform::FrameViewport& view)
{
    if (!IsOffScreen())
        return;
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_buffers[m_back]);
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLfloat clear[4];
    // The window is cleared to opaque black around the frame. The caller's clear colour is saved
    // first and put back after.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (view.drawableWidth > 0 && view.drawableHeight > 0)
    {
        // A frame of the same size is copied pixel for pixel. An 800x600 frame stretched to
        // 1440x1080 is filtered linearly.
        const bool sameSize = view.width == m_width && view.height == m_height;
        const int bottom = view.drawableHeight - view.y - view.height;
        g_gl.blitFramebuffer(0, 0, m_width, m_height, view.x, bottom, view.x + view.width,
                             bottom + view.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    }
    // The frame just shown becomes the front, and the other frame is bound for the next drawing.
    // With no drawable size the swap still happens, but without a blit.
    m_back = 1 - m_back;
    BindBack();
}

void KGLFrameTarget::Read(bool front, int x, int y, int width, int height, uint8_t* rgba)
{
    // Rows come back tightly packed, width times 4 bytes each, starting from the bottom row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (IsOffScreen())
    {
        // The front is the frame last presented. After the read, the back frame is bound for
        // reading again.
        g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_buffers[front ? 1 - m_back : m_back]);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_buffers[m_back]);
        return;
    }
    // Straight into the window: the frame starts at its place there.
    const platform::FrameViewport& view = m_lastView;
    // Without a recorded drawable size, the read starts at the window's corner.
    const int left = view.drawableWidth > 0 ? view.x : 0;
    const int bottom = view.drawableWidth > 0 ? view.drawableHeight - view.y - view.height : 0;
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glReadPixels(left + x, bottom + y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glReadBuffer(GL_BACK);
}
