// Loading, making and drawing pictures on the software device.
#include "engine/software/KGraphicD3D.h"

#include "engine/KImage.h"
#include "engine/software/KDxPixel.h"

#include <algorithm>
#include <cstring>
#include <new>

// Display, device, back buffer and size used by every picture; filled by SetDevice.
KGraphicD3D::Shared KGraphicD3D::s_shared;
// Counts each LoadPicture that gets past its argument checks, including reloads of lost textures.
uint32_t KGraphicD3D::s_fileLoads = 0;

namespace
{
// Clamped then truncated: 0.5 gives 127 and 1.5 gives 255.
uint32_t Byte(float value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

KDxVertex Vertex(float x, float y, uint32_t diffuse, float u, float v)
{
    KDxVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = diffuse;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The 4 x 4 ordered-dither thresholds, 0 to 15.
constexpr uint8_t kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A level of `bits` bits read back as 8 bits, as the device expands it (bit replication).
uint32_t ExpandLevel(uint32_t level, int bits)
{
    // For 5 bits, level 31 gives 248 | 7 = 255 and level 12 gives 96 | 3 = 99. For 4 bits the low
    // part is the level itself: 15 gives 255.
    return level << (8 - bits) | level >> (2 * bits - 8);
}

// An 8-bit channel to `bits` bits: the level at or below the value, or the one above for the
// share of the 16 thresholds that matches where the value lies between them, so a gradient
// keeps its mean instead of banding. Values a level can show exactly stay exact.
uint32_t DitherChannel(uint32_t value, int bits, uint32_t threshold)
{
    // Example with 5 bits and value 100. Level 12 expands to 99 and level 13 to 107. The test
    // becomes 32 > (2t + 1) * 8, which holds for t = 0 and 1. So 2 of 16 pixels take 107, and the
    // mean is 99 + 2 * 8 / 16 = 100.
    const uint32_t top = (1u << bits) - 1;
    uint32_t level = value >> (8 - bits);
    // Steps down when the level's expansion overshoots the value. For example, 250 in 5 bits is
    // level 31, which reads back as 255, so it becomes 30.
    if (level > 0 && ExpandLevel(level, bits) > value)
        --level;
    // Only reached when the value reads back exactly as the top level (255), so no level above
    // exists to choose.
    if (level >= top)
        return top;
    const uint32_t low = ExpandLevel(level, bits), high = ExpandLevel(level + 1, bits);
    return (value - low) * 32 > (2 * threshold + 1) * (high - low) ? level + 1 : level;
}

// Smallest power of two not below the larger side: 300 x 120 gives 512, and 0 or 1 gives 1.
int32_t TextureSide(int32_t width, int32_t height)
{
    int32_t side = 1;
    while (side < std::max(width, height))
        side *= 2;
    return side;
}

// For one draw, the world becomes before x world x after (before applies first); the old world
// comes back at the end.
class WorldScope
{
public:
    // When scopes nest, the inner scope saves the outer scope's world. A rotate-scale set up by an
    // outer scope therefore applies before the translation an inner draw adds as its after matrix.
    WorldScope(KDxDevice& device, const KDxMatrix& before, const KDxMatrix& after = KDxMatrix::Identity())
        : m_device(device)
    {
        m_device.GetTransform(KDxTransform::World, m_saved);
        KDxMatrix world = before.IsIdentity() ? m_saved : before * m_saved;
        if (!after.IsIdentity())
            world = world * after;
        m_device.SetTransform(KDxTransform::World, world);
    }
    ~WorldScope() { m_device.SetTransform(KDxTransform::World, m_saved); }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    KDxDevice& m_device;
    KDxMatrix m_saved;
};
} // namespace

// Must run before any picture draws. A null device only clears the shared state. Every state the
// device accepts one value for is set to that value. The blend defaults to source alpha over
// inverse source alpha, with clamped, point-sampled, untextured stage 0.
void KGraphicD3D::SetDevice(KDxDisplay* display, KDxDevice* device, KDxSurfacePtr backBuffer, int16_t width,
                            int16_t height)
{
    s_shared = {display, device, std::move(backBuffer), width, height};
    if (!device)
        return;
    device->SetRenderState(KDxRenderState::Lighting, 0);
    device->SetRenderState(KDxRenderState::DepthTest, 0);
    device->SetRenderState(KDxRenderState::Cull, static_cast<uint32_t>(KDxCull::None));
    device->SetRenderState(KDxRenderState::VertexColor, 1);
    device->SetRenderState(KDxRenderState::TexturePerspective, 0);
    device->SetRenderState(KDxRenderState::AlphaTest, 0);
    device->SetRenderState(KDxRenderState::Dither, 0);
    device->SetRenderState(KDxRenderState::Clipping, 1);
    device->SetRenderState(KDxRenderState::AntiAlias, 0);
    device->SetRenderState(KDxRenderState::EdgeAntiAlias, 0);
    device->SetRenderState(KDxRenderState::SourceBlend, static_cast<uint32_t>(KDxBlend::SourceAlpha));
    device->SetRenderState(KDxRenderState::DestinationBlend,
                           static_cast<uint32_t>(KDxBlend::InverseSourceAlpha));
    device->SetTextureStageState(0, KDxStageState::AlphaOp, static_cast<uint32_t>(KDxStageOp::Modulate));
    device->SetTextureStageState(0, KDxStageState::ColorOp, static_cast<uint32_t>(KDxStageOp::Modulate));
    device->SetTextureStageState(0, KDxStageState::Address, static_cast<uint32_t>(KDxAddress::Clamp));
    device->SetTextureStageState(0, KDxStageState::MagFilter, static_cast<uint32_t>(KDxFilter::Point));
    device->SetTextureStageState(0, KDxStageState::MinFilter, static_cast<uint32_t>(KDxFilter::Point));
    device->SetTexture(0, nullptr);
}

KGraphicD3D::~KGraphicD3D()
{
    FreePicture();
}

// Any old picture is freed first, so a failure leaves none. The name and flags are kept so that
// PrepareTexturedDraw can reload after a loss.
bool KGraphicD3D::LoadPicture(const char* fileName, bool highQuality, bool withAlpha)
{
    FreePicture();
    m_highQuality = highQuality;
    m_withAlpha = withAlpha;
    if (!s_shared.display || !s_shared.device || !fileName)
        return false;
    m_fileName = fileName;
    ++s_fileLoads;
    KImage image;
    if (!image.LoadFile(fileName))
        return false;
    // Rows are read as four bytes a pixel, R, G, B and A. The fourth byte is used as alpha only
    // when the image counts as 32-bit.
    const int32_t bits = image.HasAlpha() ? 32 : image.GetBitsPerPixel();
    const int32_t width = image.GetWidth(), height = image.GetHeight();
    const int32_t side = TextureSide(width, height);
    const KDxFormat format = highQuality               ? KDxFormat::A8R8G8B8
                             : withAlpha && bits == 32 ? KDxFormat::A4R4G4B4
                                                       : KDxFormat::X1R5G5B5;
    // The texture is a square power of two. The image fills its top-left corner, and the rest
    // stays as CreateSurface left it.
    KDxSurfacePtr texture = s_shared.display->CreateSurface(side, side, format, KDxSurfaceKind::Texture);
    KDxLockedRect locked;
    if (!texture || texture->Lock(locked) != KDxResult::Ok)
        return false;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* in = image.GetRow(y);
        uint8_t* out = locked.bits + y * locked.pitch;
        for (int32_t x = 0; x < width; ++x, in += 4)
        {
            const uint32_t r = in[0], g = in[1], b = in[2];
            uint32_t a = bits == 32 ? in[3] : 255;
            // The key needs an exact match on all three channels. It only shows in the two formats
            // that keep alpha.
            if (m_colorKey && r == m_keyRed && g == m_keyGreen && b == m_keyBlue)
                a = 0;
            if (format == KDxFormat::A8R8G8B8)
            {
                reinterpret_cast<uint32_t*>(out)[x] = DxArgb(a, r, g, b);
            }
            else if (format == KDxFormat::A4R4G4B4)
            {
                // Colours dithered, alpha not: shapes keep their exact edges.
                const uint32_t t = kBayer4[y & 3][x & 3];
                // Alpha is truncated to its top four bits.
                reinterpret_cast<uint16_t*>(out)[x] =
                    uint16_t((a >> 4) << 12 | DitherChannel(r, 4, t) << 8 | DitherChannel(g, 4, t) << 4 |
                             DitherChannel(b, 4, t));
            }
            else // no alpha in this format, so the colour key cannot show
            {
                const uint32_t t = kBayer4[y & 3][x & 3];
                reinterpret_cast<uint16_t*>(out)[x] = uint16_t(
                    DitherChannel(r, 5, t) << 10 | DitherChannel(g, 5, t) << 5 | DitherChannel(b, 5, t));
            }
        }
    }
    texture->Unlock();
    // Converts the texels for sampling right after the Unlock that made them stale.
    texture->PreLoad();
    m_texture = std::move(texture);
    // Texture coordinates divide by the texture side, not by the picture size.
    m_textureWidth = m_textureHeight = float(side);
    m_width = float(width);
    m_height = float(height);
    return true;
}

void KGraphicD3D::FreePicture()
{
    m_texture.reset();
    m_width = m_height = 0;
}

// The pixels are read as four bytes each, R, G, B, A, with rows width * 4 bytes apart. The texture
// has the picture's exact size and is always A8R8G8B8.
bool KGraphicD3D::MakePictureFromPixels(uint32_t* pixels, int32_t width, int32_t height, bool highQuality)
{
    if (!pixels || width < 1 || height < 1)
        return false;
    FreePicture();
    // An empty name makes a lost texture restore its own pixels instead of reloading from a file.
    m_fileName.clear();
    if (!s_shared.display)
        return false;
    KDxSurfacePtr texture =
        s_shared.display->CreateSurface(width, height, KDxFormat::A8R8G8B8, KDxSurfaceKind::Texture);
    KDxLockedRect locked;
    if (!texture || texture->Lock(locked) != KDxResult::Ok)
        return false;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(pixels);
    for (int32_t y = 0; y < height; ++y)
    {
        uint32_t* out = reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch);
        for (int32_t x = 0; x < width; ++x, in += 4)
            out[x] = DxArgb(in[3], in[0], in[1], in[2]);
    }
    texture->Unlock();
    texture->PreLoad();
    m_texture = std::move(texture);
    // The texture is the picture's size, so u = x / width.
    m_textureWidth = m_width = float(width);
    m_textureHeight = m_height = float(height);
    return true;
}

void KGraphicD3D::RefreshFromPixels()
{
    // The pixels are copied when the picture is made; nothing is kept to upload again.
}

bool KGraphicD3D::GetTextureFormat(KDxFormat& format) const
{
    if (!m_texture)
        return false;
    format = m_texture->GetFormat();
    return true;
}

void KGraphicD3D::SetTextureFilter(bool smooth)
{
    m_filter = smooth ? KDxFilter::Linear : KDxFilter::Point;
}

void KGraphicD3D::SetTextureWrap(bool repeat)
{
    m_address = repeat ? KDxAddress::Wrap : KDxAddress::Clamp;
}

void KGraphicD3D::SetColorKey(bool on, uint8_t red, uint8_t green, uint8_t blue)
{
    m_colorKey = on;
    m_keyRed = red;
    m_keyGreen = green;
    m_keyBlue = blue;
}

// Modes outside 0..3 keep the current factors. The factors are stored here and only reach the
// device in PrepareTexturedDraw.
void KGraphicD3D::SetBlendMode(int32_t mode)
{
    static constexpr KDxBlend kFactors[4][2] = {
        {KDxBlend::SourceAlpha, KDxBlend::DestinationAlpha},
        {KDxBlend::SourceAlpha, KDxBlend::InverseSourceAlpha},
        {KDxBlend::One, KDxBlend::InverseSourceAlpha},
        {KDxBlend::Zero, KDxBlend::InverseSourceAlpha},
    };
    if (mode < 0 || mode > 3)
        return;
    m_blendSource = kFactors[mode][0];
    m_blendDestination = kFactors[mode][1];
}

void KGraphicD3D::SetColorModulation(float red, float green, float blue, float alpha)
{
    m_modRed = std::clamp(red, 0.0f, 1.0f);
    m_modGreen = std::clamp(green, 0.0f, 1.0f);
    m_modBlue = std::clamp(blue, 0.0f, 1.0f);
    m_modAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // Compared after clamping, so 1.5 counts as 1. Modulation is off only when all four are
    // exactly 1.
    m_modulation = !(m_modRed == 1 && m_modGreen == 1 && m_modBlue == 1 && m_modAlpha == 1);
}

uint32_t KGraphicD3D::VertexColor() const
{
    // The per-draw alpha scales the modulation alpha: 0.5 and 0.5 give Byte(0.25) = 63.
    if (m_modulation)
        return DxArgb(Byte(m_drawAlpha * m_modAlpha), Byte(m_modRed), Byte(m_modGreen), Byte(m_modBlue));
    return DxArgb(Byte(m_drawAlpha), 255, 255, 255);
}

// Blend and stage states are shared by every picture on the device, so each draw sets its own
// again. A lost texture is first restored, or reloaded from its file.
bool KGraphicD3D::PrepareTexturedDraw()
{
    KDxDevice* device = s_shared.device;
    if (!device || !m_texture)
        return false;
    if (m_texture->IsLost())
    {
        if (m_fileName.empty())
        {
            // Made from pixels or a grab: the software surface still holds them.
            m_texture->Restore();
        }
        else
        {
            // Copied because LoadPicture assigns m_fileName from its argument, which would
            // otherwise point into m_fileName itself.
            const std::string name = m_fileName;
            // On success this replaces m_texture with a new surface. On failure the picture is
            // left freed.
            if (!LoadPicture(name.c_str(), m_highQuality, m_withAlpha))
                return false;
        }
    }
    device->SetTextureStageState(0, KDxStageState::Address, static_cast<uint32_t>(m_address));
    device->SetTextureStageState(0, KDxStageState::MagFilter, static_cast<uint32_t>(m_filter));
    device->SetTextureStageState(0, KDxStageState::MinFilter, static_cast<uint32_t>(m_filter));
    device->SetRenderState(KDxRenderState::SourceBlend, static_cast<uint32_t>(m_blendSource));
    device->SetRenderState(KDxRenderState::DestinationBlend, static_cast<uint32_t>(m_blendDestination));
    // Binds only when another texture is current. A failed bind cancels the draw.
    if (device->GetTexture() != m_texture && device->SetTexture(0, m_texture) != KDxResult::Ok)
        return false;
    return true;
}

// Source corners are truncated toward zero: x1 = 10.7 and x2 = 42.3 give left 10, right 42 and a
// width of 32. On a 512 texture, u runs from 10 / 512 to 42 / 512.
void KGraphicD3D::DrawQuad(float x1, float y1, float x2, float y2, float dx, float dy, bool flipX, bool flipY)
{
    if (!PrepareTexturedDraw())
        return;
    KDxDevice& device = *s_shared.device;
    const float left = float(int32_t(x1)), top = float(int32_t(y1));
    const float right = float(int32_t(x2)), bottom = float(int32_t(y2));
    const float w = right - left, h = bottom - top;
    float u1 = left / m_textureWidth, u2 = right / m_textureWidth;
    float v1 = top / m_textureHeight, v2 = bottom / m_textureHeight;
    if (flipX)
        std::swap(u1, u2);
    if (flipY)
        std::swap(v1, v2);
    const uint32_t color = VertexColor();
    // Strip order is top-left, top-right, bottom-left, bottom-right, with y negated so that screen
    // y runs down.
    const KDxVertex strip[4] = {Vertex(0, 0, color, u1, v1), Vertex(w, 0, color, u2, v1),
                                Vertex(0, -h, color, u1, v2), Vertex(w, -h, color, u2, v2)};
    // Half a pixel up and left: texel centres land on pixel centres.
    WorldScope world(device, KDxMatrix::Identity(), KDxMatrix::Translation(dx - 0.5f, -dy + 0.5f, 0));
    device.DrawPrimitive(KDxPrimitive::TriangleStrip, strip, 4);
}

void KGraphicD3D::Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX, bool flipY)
{
    if (!s_shared.device)
        return;
    // Unlike the OpenGL pictures, the vertex colour tints opaque blits too.
    s_shared.device->SetRenderState(KDxRenderState::AlphaBlend, 0);
    DrawQuad(x1, y1, x2, y2, dx, dy, flipX, flipY);
}

void KGraphicD3D::BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                            bool flipY)
{
    if (!s_shared.device)
        return;
    s_shared.device->SetRenderState(KDxRenderState::AlphaBlend, 1);
    DrawQuad(x1, y1, x2, y2, dx, dy, flipX, flipY);
}

// Turns and zooms about the source rectangle's centre. Blit then moves that centre to (dx + hw, dy
// + hh), truncated to int16.
void KGraphicD3D::BlitRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                                  float zoom, bool flipX, bool flipY)
{
    // A zero zoom would collapse the quad, so nothing is drawn.
    if (!s_shared.device || !m_texture || zoom == 0)
        return;
    const float hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
    WorldScope world(*s_shared.device, KDxMatrix::Translation(-hw, hh, 0) * KDxMatrix::RotationZ(angle) *
                                           KDxMatrix::Scaling(zoom, zoom, 0));
    Blit(x1, y1, x2, y2, int16_t(dx + hw), int16_t(dy + hh), flipX, flipY);
}

void KGraphicD3D::BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy,
                                       float angle, float zoom, float alpha, bool flipX, bool flipY)
{
    if (alpha <= 0 || !s_shared.device || !m_texture || zoom == 0)
        return;
    // Read by VertexColor inside the draw and reset to 1 afterwards, so it lasts for this call
    // only.
    m_drawAlpha = alpha;
    if (angle == 0 && zoom == 1)
    {
        // Truncating the centre would move odd-sized pictures by a pixel; without a turn or a
        // zoom this is BlitAlpha exactly.
        BlitAlpha(x1, y1, x2, y2, dx, dy, flipX, flipY);
    }
    else
    {
        const float hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
        WorldScope world(*s_shared.device, KDxMatrix::Translation(-hw, hh, 0) * KDxMatrix::RotationZ(angle) *
                                               KDxMatrix::Scaling(zoom, zoom, 0));
        BlitAlpha(x1, y1, x2, y2, int16_t(dx + hw), int16_t(dy + hh), flipX, flipY);
    }
    m_drawAlpha = 1;
}

// Maps the source rectangle, not truncated, onto the destination rectangle. The result is turned
// about the destination centre and always alpha-blended. m_drawAlpha goes back to 1 whether or not
// the draw happens.
void KGraphicD3D::BlitStretch(float x1, float y1, float x2, float y2, float dx1, float dy1, float dx2,
                              float dy2, float alpha, float angle)
{
    if (!s_shared.device)
        return;
    KDxDevice& device = *s_shared.device;
    const float hw = (dx2 - dx1) / 2, hh = (dy2 - dy1) / 2;
    // A negative alpha asks for the opaque colour.
    m_drawAlpha = alpha < 0 ? 1 : alpha;
    device.SetRenderState(KDxRenderState::AlphaBlend, 1);
    if (PrepareTexturedDraw())
    {
        const uint32_t color = VertexColor();
        const float w = dx2 - dx1, h = dy2 - dy1;
        const float u1 = x1 / m_textureWidth, u2 = x2 / m_textureWidth;
        const float v1 = y1 / m_textureHeight, v2 = y2 / m_textureHeight;
        const KDxVertex strip[4] = {Vertex(0, 0, color, u1, v1), Vertex(w, 0, color, u2, v1),
                                    Vertex(0, -h, color, u1, v2), Vertex(w, -h, color, u2, v2)};
        // The same half-pixel shift as the blits, so the top-left texel lands on (dx1, dy1).
        WorldScope world(device, KDxMatrix::Translation(-hw, hh, 0) * KDxMatrix::RotationZ(angle),
                         KDxMatrix::Translation(dx1 + hw - 0.5f, -(dy1 + hh) + 0.5f, 0));
        device.DrawPrimitive(KDxPrimitive::TriangleStrip, strip, 4);
    }
    m_drawAlpha = 1;
}

// Opaque, and tinted only by m_drawAlpha, not by the colour modulation. extent is the texture
// coordinate of the far edges: 1 spans the texture once, and a larger value repeats it when wrap
// is set.
void KGraphicD3D::BlitWholeRotated(int16_t x, int16_t y, int16_t width, int16_t height, float extent,
                                   float angle)
{
    if (!s_shared.device)
        return;
    KDxDevice& device = *s_shared.device;
    device.SetRenderState(KDxRenderState::AlphaBlend, 0);
    if (!PrepareTexturedDraw())
        return;
    const int32_t hw = width / 2, hh = height / 2;
    const uint32_t color = DxArgb(Byte(m_drawAlpha), 255, 255, 255);
    const float w = width, h = height;
    const KDxVertex strip[4] = {Vertex(0, 0, color, 0, 0), Vertex(w, 0, color, extent, 0),
                                Vertex(0, -h, color, 0, extent), Vertex(w, -h, color, extent, extent)};
    KDxMatrix saved;
    device.GetTransform(KDxTransform::World, saved);
    // Replaces the world rather than combining with it. The saved world is restored after the
    // draw. Integer halves: a width of 101 turns about 50.
    device.SetTransform(KDxTransform::World, KDxMatrix::Translation(float(-hw), float(hh), 0) *
                                                 KDxMatrix::RotationZ(angle) *
                                                 KDxMatrix::Translation(float(x + hw), float(-y - hh), 0));
    device.DrawPrimitive(KDxPrimitive::TriangleStrip, strip, 4);
    device.SetTransform(KDxTransform::World, saved);
}

// Any four destination corners, each with its own source point. Both are divided by the texture
// size, and the current world is used unchanged.
void KGraphicD3D::BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                           float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                           float dx4, float dy4)
{
    if (!s_shared.device)
        return;
    s_shared.device->SetRenderState(KDxRenderState::AlphaBlend, 1);
    if (!PrepareTexturedDraw())
        return;
    const uint32_t color = VertexColor();
    const float tw = m_textureWidth, th = m_textureHeight;
    const KDxVertex p1 = Vertex(dx1, -dy1, color, sx1 / tw, sy1 / th);
    const KDxVertex p2 = Vertex(dx2, -dy2, color, sx2 / tw, sy2 / th);
    const KDxVertex p3 = Vertex(dx3, -dy3, color, sx3 / tw, sy3 / th);
    const KDxVertex p4 = Vertex(dx4, -dy4, color, sx4 / tw, sy4 / th);
    // The triangles (1, 2, 3) and (1, 3, 4), each drawn once.
    const KDxVertex list[6] = {p1, p2, p3, p1, p3, p4};
    s_shared.device->DrawPrimitive(KDxPrimitive::TriangleList, list, 6);
}

void KGraphicD3D::DrawShape(KDxPrimitive type, const float* points, int32_t count, float red, float green,
                            float blue, float alpha)
{
    // points holds count x, y pairs. vertices holds at most 6, which fits the counts of 1, 2 and 6
    // used below.
    KDxDevice* device = s_shared.device;
    if (!device)
        return;
    // Kept: shapes blend with whatever factors a picture set last.
    device->SetRenderState(KDxRenderState::AlphaBlend, 1);
    // With no texture the device uses the diffuse colour alone.
    device->SetTexture(0, nullptr);
    const uint32_t color = DxArgb(Byte(alpha), Byte(red), Byte(green), Byte(blue));
    KDxVertex vertices[6];
    for (int32_t i = 0; i < count; ++i)
        vertices[i] = Vertex(points[i * 2], -points[i * 2 + 1], color, 0, 0);
    device->DrawPrimitive(type, vertices, count);
}

void KGraphicD3D::DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                                float alpha)
{
    // Two triangles, (x1, y1) to (x2, y1) to (x2, y2) and back through (x1, y2).
    const float points[12] = {x1, y1, x2, y1, x2, y2, x2, y2, x1, y2, x1, y1};
    DrawShape(KDxPrimitive::TriangleList, points, 6, red, green, blue, alpha);
}

void KGraphicD3D::DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                           float alpha)
{
    const float points[4] = {x1, y1, x2, y2};
    DrawShape(KDxPrimitive::LineList, points, 2, red, green, blue, alpha);
}

void KGraphicD3D::PlotPixel(float x, float y, float red, float green, float blue, float alpha)
{
    const float points[2] = {x, y};
    DrawShape(KDxPrimitive::PointList, points, 1, red, green, blue, alpha);
}

// Binds the texture only. No stage or blend state is set here.
void KGraphicD3D::PrepareTiling()
{
    if (s_shared.device && m_texture)
        s_shared.device->SetTexture(0, m_texture);
}

std::unique_ptr<KGraphic> CreateSoftwarePicture()
{
    // Returns null when the allocation fails, rather than throwing.
    return std::unique_ptr<KGraphic>(new (std::nothrow) KGraphicD3D());
}
