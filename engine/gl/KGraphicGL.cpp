// KGraphicGL: textures, blits, shapes, grabs and screenshots on OpenGL 1.1.
#include "engine/gl/KGraphicGL.h"

#include "engine/KImage.h"
#include "engine/KMessages.h"
#include "engine/gl/KGLFrameTarget.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace
{
// The frame size shared by every picture, stored by SetScreenSize; blits turn a top-down y into
// OpenGL's upward y as g_screenHeight minus y.
int16_t g_screenWidth = 0;
int16_t g_screenHeight = 0;
int16_t g_screenDepth = 0;
// The texture this module bound last; -1 after untextured drawing, so the next blit binds again.
int64_t g_boundTexture = -1;

// The smallest power of two of at least the larger side, never below 4.
int TextureSide(int width, int height)
{
    // Example: 300 by 200 doubles 4 up to 512, because 256 is still below 300; 1 by 1 and 4 by 4
    // both give 4.
    int side = 4;
    while (side < std::max(width, height))
        side *= 2;
    return side;
}

// A NaN fails both tests and comes back unchanged.
float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Reads from the frame target when one exists, because off screen the frame lives in its buffers
// rather than the window's; otherwise from the window's front or back buffer. The rectangle always
// starts at the origin, and rows come bottom first either way.
void ReadFrame(bool front, int width, int height, uint8_t* rgba)
{
    if (KGLFrameTarget* target = KGLFrameTarget::Current())
        target->Read(front, 0, 0, width, height, rgba);
    else
    {
        glReadBuffer(front ? GL_FRONT : GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

// Shapes call this so that the next Bind sees -1, which no texture name equals, and binds again
// with texturing switched back on.
void UntexturedBegin()
{
    g_boundTexture = -1;
    glDisable(GL_TEXTURE_2D);
}
} // namespace

// Changes GL state as well as storing the size, so it takes effect in whichever context is
// current. Blits read the size at each call, so a new size applies to pictures made earlier.
void KGraphicGL::SetScreenSize(int16_t width, int16_t height, int16_t depth)
{
    g_screenWidth = width;
    g_screenHeight = height;
    g_screenDepth = depth;
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

int16_t KGraphicGL::GetScreenWidth()
{
    return g_screenWidth;
}

int16_t KGraphicGL::GetScreenHeight()
{
    return g_screenHeight;
}

void KGraphicGL::ForgetBoundTexture()
{
    g_boundTexture = -1;
}

KGraphicGL::KGraphicGL()
{
    // This only warns; the picture is still made.
    if (g_screenWidth == 0)
        ShowMessage("Screen Dimensions not specified, you will not see anything",
                    "KGraphicGL::SetScreenSize Not Called!");
    // Gives the blend factors the kBlendNormal row, so blending has defined factors before any
    // SetBlendMode call.
    SetBlendMode(kBlendNormal);
}

KGraphicGL::~KGraphicGL()
{
    FreePicture();
}

void KGraphicGL::Bind()
{
    // The GL calls are skipped when this texture is the one recorded as bound, so any code that
    // binds or switches texturing elsewhere must clear g_boundTexture, as the shapes and
    // FreePicture here do.
    if (int64_t(m_texture) != g_boundTexture)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        g_boundTexture = m_texture;
    }
}

// Uses the factors chosen by SetBlendMode; the opaque blits switch GL_BLEND off themselves, so
// each textured draw sets the blend state it needs.
void KGraphicGL::ApplyBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(m_blendSource, m_blendDestination);
}

void KGraphicGL::MakeTexture(const uint8_t* pixels, int width, int height, int32_t internalFormat)
{
    // The new name is bound and recorded at once, so the texture parameters that callers set right
    // after apply to it.
    glGenTextures(1, &m_texture);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    g_boundTexture = m_texture;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

bool KGraphicGL::LoadPicture(const char* fileName, bool highQuality, bool withAlpha)
{
    // If the file cannot be read, this returns false after the old picture has already been freed.
    FreePicture();
    KImage image;
    if (!image.LoadFile(fileName))
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Only 32-bit images carry alpha; any other image becomes opaque.
    const bool fileAlpha = image.GetBitsPerPixel() == 32;

    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_width = float(width);
    m_height = float(height);
    // m_width and m_height keep the image size and the texture sizes keep the square's side, so
    // pixel source coordinates are divided by the side: a 300 by 200 image on a 512 square uses u
    // from 0 to 300/512.
    const int side = TextureSide(width, height);
    m_textureWidth = m_textureHeight = float(side);

    // The image sits in the top-left corner of a transparent black square, top row first.
    std::vector<uint8_t> work(size_t(side) * size_t(side) * 4, 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = image.GetRow(y);
        uint8_t* out = work.data() + size_t(y) * size_t(side) * 4;
        for (int x = 0; x < width; ++x, in += 4, out += 4)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = fileAlpha ? in[3] : 255;
            // The colour key wins over file alpha: a pixel that matches the key in all three
            // channels becomes fully transparent.
            if (m_colorKey && in[0] == m_keyRed && in[1] == m_keyGreen && in[2] == m_keyBlue)
                out[3] = 0;
        }
    }
    // The decoded image is no longer needed once it is copied into work.
    image.Clear();

    // withAlpha chooses an RGB or RGBA internal format, and highQuality asks for 8 bits per
    // channel; the upload is RGBA bytes in every case.
    const GLint format = withAlpha ? (highQuality ? GL_RGBA8 : GL_RGBA) : (highQuality ? GL_RGB8 : GL_RGB);
    MakeTexture(work.data(), side, side, format);
    // Filtering starts as nearest, and the wrap mode comes from m_repeat, which keeps the last
    // SetTextureWrap choice across loads.
    SetTextureFilter(false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_repeat ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_repeat ? GL_REPEAT : GL_CLAMP);
    return true;
}

bool KGraphicGL::MakePictureFromPixels(uint32_t* pixels, int32_t width, int32_t height, bool highQuality)
{
    // Only the pointer is kept, so pixels must hold width times height RGBA values and stay alive
    // for as long as RefreshFromPixels may be called.
    if (!pixels || width < 1 || height < 1)
        return false;
    const size_t count = size_t(width) * size_t(height);
    // Keying writes into the caller's array: each matching pixel becomes 0, transparent black,
    // before the upload.
    if (m_colorKey)
    {
        auto* bytes = reinterpret_cast<uint8_t*>(pixels);
        for (size_t i = 0; i < count; ++i)
            if (bytes[i * 4] == m_keyRed && bytes[i * 4 + 1] == m_keyGreen && bytes[i * 4 + 2] == m_keyBlue)
                pixels[i] = 0;
    }
    // A texture is replaced, not leaked, when a picture is made again.
    if (m_width > 0)
    {
        glDeleteTextures(1, &m_texture);
        // The cache is cleared because GL may hand the freed name to the next texture, and Bind
        // would then skip binding it.
        if (g_boundTexture == int64_t(m_texture))
            g_boundTexture = -1;
        m_texture = 0;
    }
    m_pixels = pixels;
    m_highQuality = highQuality;
    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_width = float(width);
    m_height = float(height);
    // Unlike LoadPicture, the texture is exactly width by height with no power-of-two padding, so
    // coordinates are divided by the picture's own size.
    m_textureWidth = float(width);
    m_textureHeight = float(height);
    MakeTexture(reinterpret_cast<const uint8_t*>(pixels), width, height, highQuality ? GL_RGBA8 : GL_RGBA);
    SetTextureFilter(false);
    // These pictures always clamp, whatever m_repeat says.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return true;
}

void KGraphicGL::RefreshFromPixels()
{
    // Re-uploads the whole array into the existing texture after the caller has changed it. Does
    // nothing after FreePicture or before MakePictureFromPixels, since m_pixels is null then. The
    // size comes from m_width and m_height, so the array must still match them.
    if (!m_pixels)
        return;
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    g_boundTexture = m_texture;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_width), GLsizei(m_height), GL_RGBA, GL_UNSIGNED_BYTE,
                    m_pixels);
}

void KGraphicGL::FreePicture()
{
    // m_width serves as the flag that a texture exists: load, make and grab set it and this clears
    // it, so a second call deletes nothing.
    if (m_width > 0)
    {
        glDeleteTextures(1, &m_texture);
        if (g_boundTexture == int64_t(m_texture))
            g_boundTexture = -1;
        m_texture = 0;
        m_width = 0;
        m_height = 0;
    }
    // The caller's array is no longer ours to upload.
    m_pixels = nullptr;
}

void KGraphicGL::SetTextureFilter(bool smooth)
{
    // Binds first because texture parameters apply to the bound texture; smooth chooses linear
    // filtering both ways, without mipmaps.
    Bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

void KGraphicGL::SetTextureWrap(bool repeat)
{
    // Remembered for the next LoadPicture; MakePictureFromPixels and Grab clamp regardless.
    m_repeat = repeat;
    Bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP);
}

void KGraphicGL::PrepareTiling()
{
    // Forces repeat on the current texture without touching m_repeat, so a later load goes back to
    // the chosen wrap.
    glEnable(GL_TEXTURE_2D);
    Bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void KGraphicGL::SetColorKey(bool on, uint8_t red, uint8_t green, uint8_t blue)
{
    m_colorKey = on;
    m_keyRed = red;
    m_keyGreen = green;
    m_keyBlue = blue;
}

void KGraphicGL::SetBlendMode(int32_t mode)
{
    static const uint16_t kFactors[4][2] = {
        {GL_SRC_ALPHA, GL_DST_ALPHA},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
    };
    // Each kFactors row is the source and destination factor pair for one mode. Any mode outside 0
    // to 3 is ignored and leaves the previous mode in force. The new factors take effect at the
    // next ApplyBlending.
    if (mode < 0 || mode > 3)
        return;
    m_blendMode = mode;
    m_blendSource = kFactors[mode][0];
    m_blendDestination = kFactors[mode][1];
}

void KGraphicGL::SetColorModulation(float red, float green, float blue, float alpha)
{
    m_modulation[0] = Clamp01(red);
    m_modulation[1] = Clamp01(green);
    m_modulation[2] = Clamp01(blue);
    m_modulation[3] = Clamp01(alpha);
    // False only when all four channels are exactly 1, which lets blits use plain white. Example:
    // (2, 1, 1, 1) clamps to all ones and turns modulation off.
    m_modulated =
        !(m_modulation[0] == 1 && m_modulation[1] == 1 && m_modulation[2] == 1 && m_modulation[3] == 1);
}

void KGraphicGL::GetModulation(float rgba[4]) const
{
    std::copy(m_modulation, m_modulation + 4, rgba);
}

void KGraphicGL::Quad(float x1, float y1, float x2, float y2, int x, int y, bool flipX, bool flipY)
{
    // The quad's size is the source size truncated through int16_t, while the texture coordinates
    // are the source pixels divided by the texture size.
    const int w = int16_t(x2 - x1);
    const int h = int16_t(y2 - y1);
    // Flipping swaps texture coordinates, not vertices: x1 0 and x2 64 on a 256 texture with flipX
    // give left 0.25 and right 0.
    const float left = (flipX ? x2 : x1) / m_textureWidth;
    const float right = (flipX ? x1 : x2) / m_textureWidth;
    const float top = (flipY ? y2 : y1) / m_textureHeight;
    const float bottom = (flipY ? y1 : y2) / m_textureHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(left, top);
    glVertex3i(x, y, 0);
    glTexCoord2f(left, bottom);
    // y grows upwards, so the bottom edge lies h below the top corner.
    glVertex3i(x, y - h, 0);
    glTexCoord2f(right, bottom);
    glVertex3i(x + w, y - h, 0);
    glTexCoord2f(right, top);
    glVertex3i(x + w, y, 0);
    glEnd();
}

void KGraphicGL::Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX, bool flipY)
{
    // Opaque: blending is off, so texture alpha is ignored. With a height of 480 and dy 10, the
    // quad's top edge is at 470.
    Bind();
    glDisable(GL_BLEND);
    glPushMatrix();
    Quad(x1, y1, x2, y2, dx, g_screenHeight - dy, flipX, flipY);
    glPopMatrix();
}

void KGraphicGL::BlitRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                                 float zoom, bool flipX, bool flipY)
{
    if (zoom == 0)
        return;
    const float hw = (x2 - x1) / 2;
    const float hh = (y2 - y1) / 2;
    glPushMatrix();
    // The matrix moves to the centre of the destination rectangle, and Quad starts at (-hw, hh),
    // so rotation and zoom turn about that centre.
    glTranslatef(dx + hw, g_screenHeight - dy - hh, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    Bind();
    glDisable(GL_BLEND);
    Quad(x1, y1, x2, y2, int(-hw), int(hh), flipX, flipY);
    glPopMatrix();
}

void KGraphicGL::BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                           bool flipY)
{
    Bind();
    ApplyBlending();
    // The tint stays in GL's current colour after this blit; nothing here resets it.
    if (m_modulated)
        glColor4f(m_modulation[0], m_modulation[1], m_modulation[2], m_modulation[3]);
    else
        glColor4f(1, 1, 1, 1);
    Quad(x1, y1, x2, y2, dx, g_screenHeight - dy, flipX, flipY);
}

void KGraphicGL::BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy,
                                      float angle, float zoom, float alpha, bool flipX, bool flipY)
{
    // Nothing is drawn for a zoom of 0 or an alpha at or below 0.
    if (zoom == 0 || alpha <= 0)
        return;
    const float hw = (x2 - x1) / 2;
    const float hh = (y2 - y1) / 2;
    glPushMatrix();
    int x = dx;
    int y = g_screenHeight - dy;
    // The matrix changes only when there is an angle or a zoom; otherwise the quad goes straight
    // to (dx, screen height minus dy).
    if (angle != 0 || zoom != 1)
    {
        glTranslatef(dx + hw, g_screenHeight - dy - hh, 0);
        if (angle != 0)
            glRotatef(angle, 0, 0, 1);
        if (zoom != 1)
            glScalef(zoom, zoom, 0);
        x = int(-hw);
        y = int(hh);
    }
    if (m_modulated)
        glColor4f(m_modulation[0], m_modulation[1], m_modulation[2], alpha * m_modulation[3]);
    else
        glColor4f(1, 1, 1, alpha);
    Bind();
    ApplyBlending();
    Quad(x1, y1, x2, y2, x, y, flipX, flipY);
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void KGraphicGL::BlitWholeRotated(int16_t x, int16_t y, int16_t width, int16_t height, float extent,
                                  float angle)
{
    // Halving is done in integers, so an odd size loses a pixel: a width of 101 gives half-widths
    // of 50, a quad 100 wide.
    const int hw = width / 2;
    const int hh = height / 2;
    glDisable(GL_BLEND);
    Bind();
    glPushMatrix();
    glTranslatef(float(x + hw), float(g_screenHeight - y - hh), 0);
    glRotatef(angle, 0, 0, 1);
    glBegin(GL_QUADS);
    // Texture coordinates run from 0 to extent, so an extent above 1 repeats the picture only once
    // the wrap is repeat, as PrepareTiling sets.
    glTexCoord2f(0, 0);
    glVertex3i(-hw, hh, 0);
    glTexCoord2f(0, extent);
    glVertex3i(-hw, -hh, 0);
    glTexCoord2f(extent, extent);
    glVertex3i(hw, -hh, 0);
    glTexCoord2f(extent, 0);
    glVertex3i(hw, hh, 0);
    glEnd();
    glPopMatrix();
}

void KGraphicGL::BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                          float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                          float dx4, float dy4)
{
    Bind();
    ApplyBlending();
    if (m_modulated)
        glColor4f(m_modulation[0], m_modulation[1], m_modulation[2], m_modulation[3]);
    else
        glColor4f(1, 1, 1, 1);
    // The four texture points in pixels map in order onto the four screen points given top-down;
    // GL_QUADS takes them in order round the edge.
    const float source[4][2] = {{sx1, sy1}, {sx2, sy2}, {sx3, sy3}, {sx4, sy4}};
    const float target[4][2] = {{dx1, dy1}, {dx2, dy2}, {dx3, dy3}, {dx4, dy4}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glTexCoord2f(source[i][0] / m_textureWidth, source[i][1] / m_textureHeight);
        glVertex3i(int(target[i][0]), int(g_screenHeight - target[i][1]), 0);
    }
    glEnd();
}

void KGraphicGL::BlitStretch(float x1, float y1, float x2, float y2, float dx1, float dy1, float dx2,
                             float dy2, float alpha, float angle)
{
    // With modulation, alpha always multiplies the modulation alpha. Without it, an alpha below 0
    // or exactly 1 draws opaque, and any other value is used as given.
    if (m_modulated)
        glColor4f(m_modulation[0], m_modulation[1], m_modulation[2], alpha * m_modulation[3]);
    else if (alpha < 0 || alpha == 1)
        glColor4f(1, 1, 1, 1);
    else
        glColor4f(1, 1, 1, alpha);
    Bind();
    ApplyBlending();
    const float top = g_screenHeight - dy1;
    const float bottom = g_screenHeight - dy2;
    glPushMatrix();
    int corners[4][2];
    // Without rotation the corners are placed straight in screen units. With rotation, the quad is
    // built round the origin and the matrix moves it to the destination centre, so it turns about
    // that point.
    if (angle == 0)
    {
        const int left = int(dx1), right = int(dx2);
        corners[0][0] = left, corners[0][1] = int(top);
        corners[1][0] = left, corners[1][1] = int(bottom);
        corners[2][0] = right, corners[2][1] = int(bottom);
        corners[3][0] = right, corners[3][1] = int(top);
    }
    else
    {
        const float hw = (dx2 - dx1) / 2;
        const float hh = (dy2 - dy1) / 2;
        glTranslatef(dx1 + hw, top - hh, 0);
        glRotatef(angle, 0, 0, 1);
        corners[0][0] = int(-hw), corners[0][1] = int(hh);
        corners[1][0] = int(-hw), corners[1][1] = int(-hh);
        corners[2][0] = int(hw), corners[2][1] = int(-hh);
        corners[3][0] = int(hw), corners[3][1] = int(hh);
    }
    const float u1 = x1 / m_textureWidth, u2 = x2 / m_textureWidth;
    const float v1 = y1 / m_textureHeight, v2 = y2 / m_textureHeight;
    const float texture[4][2] = {{u1, v1}, {u1, v2}, {u2, v2}, {u2, v1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glTexCoord2f(texture[i][0], texture[i][1]);
        glVertex3i(corners[i][0], corners[i][1], 0);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void KGraphicGL::DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                               float alpha)
{
    UntexturedBegin();
    // Exactly 1 draws opaque; any other alpha blends with source-alpha factors, whatever the
    // picture's blend mode.
    if (alpha != 1)
    {
        glEnable(GL_BLEND);
        glColor4f(red, green, blue, alpha);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        glDisable(GL_BLEND);
        glColor3f(red, green, blue);
    }
    const int top = int(g_screenHeight - y1);
    const int bottom = int(g_screenHeight - y2);
    glBegin(GL_QUADS);
    glVertex3i(int(x1), top, 0);
    glVertex3i(int(x2), top, 0);
    glVertex3i(int(x2), bottom, 0);
    glVertex3i(int(x1), bottom, 0);
    glEnd();
    // Leaves blending off and the colour white for the next draw.
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                          float alpha)
{
    // Always blended, even at alpha 1. Texturing is switched off by hand, with the binding cache
    // cleared as UntexturedBegin does.
    g_boundTexture = -1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(red, green, blue, alpha);
    glBegin(GL_LINES);
    glVertex2f(x1, g_screenHeight - y1);
    glVertex2f(x2, g_screenHeight - y2);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::PlotPixel(float x, float y, float red, float green, float blue, float alpha)
{
    g_boundTexture = -1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(red, green, blue, alpha);
    glBegin(GL_POINTS);
    // One point at the flipped y, with the same blend and reset as DrawLine.
    glVertex2d(x, double(g_screenHeight) - y);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

bool KGraphicGL::Grab(bool front, KGrabFilter filter)
{
    // The frame replaces the picture. False comes back, with the picture already freed, when no
    // screen size is set or memory runs short.
    FreePicture();
    const int width = g_screenWidth;
    const int height = g_screenHeight;
    if (width < 1 || height < 1)
        return false;
    const int side = TextureSide(width, height);
    std::unique_ptr<uint8_t[]> read(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
    // The trailing () zeroes the square, so the padding beyond the frame is transparent black.
    std::unique_ptr<uint8_t[]> texture(new (std::nothrow) uint8_t[size_t(side) * size_t(side) * 4]());
    if (!read || !texture)
        return false;
    ReadFrame(front, width, height, read.get());
    // Rows arrive bottom first; the texture holds the screen top row first, like a loaded picture.
    for (int r = 0; r < height; ++r)
    {
        const uint8_t* in = read.get() + size_t(r) * size_t(width) * 4;
        uint8_t* out = texture.get() + size_t(height - 1 - r) * size_t(side) * 4;
        for (int x = 0; x < width; ++x, in += 4, out += 4)
        {
            int32_t red = in[0], green = in[1], blue = in[2];
            if (filter)
                filter(x, r, red, green, blue); // kept: the filter counts rows from the bottom
            out[0] = uint8_t(red);
            out[1] = uint8_t(green);
            out[2] = uint8_t(blue);
            // A front grab skips the colour key and leaves alpha 0, but its GL_RGB internal format
            // below drops alpha, so it draws opaque.
            if (front)
                continue;
            // The key is compared against the filtered colour, so a filter decides which pixels
            // end up keyed.
            const bool keyed =
                m_colorKey && out[0] == m_keyRed && out[1] == m_keyGreen && out[2] == m_keyBlue;
            if (keyed)
                out[0] = out[1] = out[2] = out[3] = 0;
            else
                out[3] = 255;
        }
    }
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    g_boundTexture = m_texture;
    if (!front)
        ApplyBlending();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, front ? GL_RGB : GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // As in LoadPicture, the picture keeps the frame's size and the texture the padded side: 640
    // by 480 gives a 1024 square.
    m_textureWidth = m_textureHeight = float(side);
    m_width = float(width);
    m_height = float(height);
    return true;
}

bool KGraphicGL::GrabBackBuffer(KGrabFilter filter)
{
    return Grab(false, filter);
}

bool KGraphicGL::GrabFrontBuffer()
{
    return Grab(true, nullptr);
}

bool KGraphicGL::SaveScreenshot(const char* fileName, int32_t format, int32_t width, int32_t height)
{
    // Grabs the frame and, if a size is given, stretches it into the bottom-left width by height
    // of the frame. That region is read back and saved top row first, and the grab is then blitted
    // back over the frame.
    KGraphicGL grab;
    if (!grab.GrabBackBuffer(nullptr))
        return false;
    const int screenWidth = g_screenWidth;
    const int screenHeight = g_screenHeight;
    // The GL colour may still hold a tint from a modulated blit; the copies below must not take it.
    glColor4f(1, 1, 1, 1);
    // A width or height of 0 or less saves at the frame's own size.
    if (width <= 0 || height <= 0)
    {
        width = screenWidth;
        height = screenHeight;
    }
    else
        grab.BlitStretch(0, 0, float(screenWidth), float(screenHeight), 0, float(screenHeight - height),
                         float(width), float(screenHeight), 1, 0);

    bool written = false;
    KImage image;
    // Sizes above 32767 are refused; the frame is still restored below.
    if (width <= 32767 && height <= 32767 && image.Create(width, height, false))
    {
        std::unique_ptr<uint8_t[]> read(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
        if (read)
        {
            ReadFrame(false, width, height, read.get());
            for (int r = 0; r < height; ++r)
            {
                const uint8_t* in = read.get() + size_t(r) * size_t(width) * 4;
                // Rows read bottom first, so row r goes to image row height minus 1 minus r, with
                // alpha forced opaque.
                uint8_t* out = image.GetRow(height - 1 - r);
                for (int x = 0; x < width; ++x, in += 4, out += 4)
                {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = 255;
                }
            }
            written = image.SaveFile(fileName, format);
        }
    }
    // Put the frame being drawn back as it was.
    grab.Blit(0, 0, float(screenWidth), float(screenHeight), 0, 0, false, false);
    return written;
}
