// The device's states, transforms and primitive assembly; pixels are the rasterizer's.
#include "engine/software/KDxDevice.h"

#include "engine/software/KDxPixel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr size_t Index(KDxRenderState state)
{
    return static_cast<size_t>(state);
}

// The values the device can honour for each render state.
bool IsSupported(KDxRenderState state, uint32_t value)
{
    // AlphaBlend and TexturePerspective take 0 or 1; blend factors take any value up to
    // InverseDestinationAlpha, and Cull any value up to CounterClockwise. VertexColor and Clipping
    // accept only 1, so they cannot be switched off, and every other state accepts only 0. For
    // example, SetRenderState(VertexColor, 0) fails.
    switch (state)
    {
    case KDxRenderState::AlphaBlend:
    case KDxRenderState::TexturePerspective:
        return value <= 1;
    case KDxRenderState::SourceBlend:
    case KDxRenderState::DestinationBlend:
        return value <= static_cast<uint32_t>(KDxBlend::InverseDestinationAlpha);
    case KDxRenderState::Cull:
        return value <= static_cast<uint32_t>(KDxCull::CounterClockwise);
    case KDxRenderState::VertexColor:
    case KDxRenderState::Clipping:
        return value == 1;
    default:
        return value == 0;
    }
}

// Compares subpixel position, texture coordinates and colour for exact equality, to recognise the
// vertices that two triangles of a list share when they form a rectangle.
bool SamePoint(const KDxScreenVertex& a, const KDxScreenVertex& b)
{
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.diffuse == b.diffuse;
}
} // namespace

// Source One with destination Zero makes a blend yield the source alone. States not set here start
// at 0 from the array's initialiser. With a null target the viewport keeps its default.
KDxDevice::KDxDevice(KDxSurfacePtr renderTarget) : m_target(std::move(renderTarget))
{
    m_states[Index(KDxRenderState::SourceBlend)] = static_cast<uint32_t>(KDxBlend::One);
    m_states[Index(KDxRenderState::DestinationBlend)] = static_cast<uint32_t>(KDxBlend::Zero);
    m_states[Index(KDxRenderState::Cull)] = static_cast<uint32_t>(KDxCull::CounterClockwise);
    m_states[Index(KDxRenderState::VertexColor)] = 1;
    m_states[Index(KDxRenderState::TexturePerspective)] = 1;
    m_states[Index(KDxRenderState::Clipping)] = 1;
    if (m_target)
        m_viewport = {0, 0, m_target->GetWidth(), m_target->GetHeight(), 0, 1};
    SetKernelSet(DxBestKernelSet());
}

// A set that DxGetKernels reports as null, such as AVX2 on a processor without it, falls back to
// scalar, so m_kernels is never left null.
void KDxDevice::SetKernelSet(KDxKernelSet set)
{
    m_kernels = DxGetKernels(set);
    if (!m_kernels)
        m_kernels = DxGetKernels(KDxKernelSet::Scalar);
}

// The viewport is left as it was; DrawPrimitive clamps its right and bottom edges to the current
// target's size.
KDxResult KDxDevice::SetRenderTarget(KDxSurfacePtr target)
{
    if (!target || target->GetKind() == KDxSurfaceKind::Texture ||
        (target->GetFormat() != KDxFormat::X8R8G8B8 && target->GetFormat() != KDxFormat::R5G6B5))
        return KDxResult::InvalidCall;
    m_target = std::move(target);
    return KDxResult::Ok;
}

KDxResult KDxDevice::BeginScene()
{
    if (m_inScene)
        return KDxResult::InvalidCall;
    m_inScene = true;
    return KDxResult::Ok;
}

KDxResult KDxDevice::EndScene()
{
    if (!m_inScene)
        return KDxResult::InvalidCall;
    m_inScene = false;
    return KDxResult::Ok;
}

// The whole rectangle must fit the target. On a 640x480 target, x 600 with width 50 ends at 650
// and fails, keeping the old viewport.
KDxResult KDxDevice::SetViewport(const KDxViewport& viewport)
{
    if (!m_target || viewport.width <= 0 || viewport.height <= 0 || viewport.x < 0 || viewport.y < 0 ||
        viewport.x + viewport.width > m_target->GetWidth() ||
        viewport.y + viewport.height > m_target->GetHeight())
        return KDxResult::InvalidCall;
    m_viewport = viewport;
    return KDxResult::Ok;
}

KDxResult KDxDevice::Clear(uint32_t argb)
{
    if (!m_target)
        return KDxResult::InvalidCall;
    // Only the viewport is filled, given as left, top, right and bottom edges.
    const KDxRect area{m_viewport.x, m_viewport.y, m_viewport.x + m_viewport.width,
                       m_viewport.y + m_viewport.height};
    // An R5G6B5 target stores packed 5-6-5 pixels, so the ARGB colour is converted once here
    // before the fill.
    const uint32_t value = m_target->GetFormat() == KDxFormat::R5G6B5 ? DxPack565(argb) : argb;
    // Deferred: where the frame's first draws cover the screen opaquely, nobody sees the clear.
    if (!m_fastPaths)
        return m_target->Fill(&area, value);
    return m_target->FillDeferred(area, value);
}

// Matrices are only marked stale here; DrawPrimitive rebuilds them lazily. A new world matrix
// needs only world times view-projection redone, while a new view or projection, read from slots 1
// and 2, also needs view times projection redone.
KDxResult KDxDevice::SetTransform(KDxTransform which, const KDxMatrix& matrix)
{
    m_transforms[static_cast<int>(which)] = matrix;
    m_combinedStale = true;
    if (which != KDxTransform::World)
        m_viewProjectionStale = true;
    return KDxResult::Ok;
}

KDxResult KDxDevice::GetTransform(KDxTransform which, KDxMatrix& out) const
{
    out = m_transforms[static_cast<int>(which)];
    return KDxResult::Ok;
}

KDxResult KDxDevice::SetRenderState(KDxRenderState state, uint32_t value)
{
    if (state >= KDxRenderState::Count || !IsSupported(state, value))
        return KDxResult::InvalidCall;
    m_states[Index(state)] = value;
    return KDxResult::Ok;
}

// States at or beyond Count read as 0 instead of indexing past the array.
uint32_t KDxDevice::GetRenderState(KDxRenderState state) const
{
    return state < KDxRenderState::Count ? m_states[Index(state)] : 0;
}

KDxResult KDxDevice::SetTextureStageState(int32_t stage, KDxStageState state, uint32_t value)
{
    if (stage != 0)
        return KDxResult::InvalidCall;
    switch (state)
    {
    case KDxStageState::ColorOp:
    case KDxStageState::AlphaOp:
        // Modulate is accepted without being stored; any other operation fails.
        return value == static_cast<uint32_t>(KDxStageOp::Modulate) ? KDxResult::Ok : KDxResult::InvalidCall;
    case KDxStageState::AddressU:
    case KDxStageState::AddressV:
    case KDxStageState::Address:
        if (value > static_cast<uint32_t>(KDxAddress::Clamp))
            return KDxResult::InvalidCall;
        // Address sets both axes, while AddressU and AddressV each set only their own.
        if (state != KDxStageState::AddressV)
            m_addressU = static_cast<KDxAddress>(value);
        if (state != KDxStageState::AddressU)
            m_addressV = static_cast<KDxAddress>(value);
        return KDxResult::Ok;
    case KDxStageState::MagFilter:
    case KDxStageState::MinFilter:
        if (value > static_cast<uint32_t>(KDxFilter::Linear))
            return KDxResult::InvalidCall;
        (state == KDxStageState::MagFilter ? m_magFilter : m_minFilter) = static_cast<KDxFilter>(value);
        return KDxResult::Ok;
    }
    return KDxResult::InvalidCall;
}

// A null texture unbinds the stage. A lost texture is refused with SurfaceLost and the current
// binding stays.
KDxResult KDxDevice::SetTexture(int32_t stage, KDxSurfacePtr texture)
{
    if (stage != 0 || (texture && texture->GetKind() != KDxSurfaceKind::Texture))
        return KDxResult::InvalidCall;
    if (texture && texture->IsLost())
        return KDxResult::SurfaceLost;
    m_texture = std::move(texture);
    return KDxResult::Ok;
}

// The vertex is the row vector (x, y, z, 1) times the combined matrix. A w that is zero, negative
// or NaN fails the test, so the point is dropped rather than divided. Projected x and y, from -1
// to 1, map across the viewport with y flipped: in a 640x480 viewport at the origin, (0, 0) lands
// at pixel (320, 240) and (-1, 1) at (0, 0). No depth is kept.
bool KDxDevice::ToScreen(const KDxVertex& in, KDxScreenVertex& out) const
{
    const double p[4] = {in.x, in.y, in.z, 1.0};
    double q[4];
    for (int c = 0; c < 4; ++c)
        q[c] = p[0] * m_combined[0][c] + p[1] * m_combined[1][c] + p[2] * m_combined[2][c] + m_combined[3][c];
    if (!(q[3] > 0))
        return false;
    const double x = m_viewport.x + (q[0] / q[3] + 1.0) * m_viewport.width * 0.5;
    const double y = m_viewport.y + (1.0 - q[1] / q[3]) * m_viewport.height * 0.5;
    // Positions beyond this many pixels are rejected, so that after scaling by kDxSubPixel they
    // stay within kDxMaxCoordinate.
    constexpr double kLimit = double(kDxMaxCoordinate) / kDxSubPixel;
    if (!(std::fabs(x) <= kLimit && std::fabs(y) <= kLimit))
        return false;
    // Positions snap to 1/256 pixel, as fixed-point hardware would (halves away from zero).
    const double sx = x * kDxSubPixel, sy = y * kDxSubPixel;
    out.x = static_cast<int64_t>(sx >= 0 ? sx + 0.5 : sx - 0.5);
    out.y = static_cast<int64_t>(sy >= 0 ? sy + 0.5 : sy - 0.5);
    out.u = in.u;
    out.v = in.v;
    out.diffuse = in.diffuse;
    return true;
}

// Each vertex is projected once into m_screen; the primitive type then decides which groups reach
// the rasterizer. A point, line or triangle with any vertex that ToScreen rejected is skipped
// whole rather than clipped.
KDxResult KDxDevice::DrawPrimitive(KDxPrimitive type, const KDxVertex* vertices, int32_t count)
{
    if (!vertices || count <= 0 || !m_target)
        return KDxResult::InvalidCall;
    if (m_target->IsLost() || (m_texture && m_texture->IsLost()))
        return KDxResult::SurfaceLost;
    // View times projection is recomputed only after SetTransform changed one of them, and that
    // forces the combined matrix to be redone too; products are summed in double.
    if (m_viewProjectionStale)
    {
        const KDxMatrix& v = m_transforms[1];
        const KDxMatrix& p = m_transforms[2];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
            {
                m_viewProjection[r][c] = 0;
                for (int k = 0; k < 4; ++k)
                    m_viewProjection[r][c] += double(v.m[r][k]) * double(p.m[k][c]);
            }
        m_viewProjectionStale = false;
        m_combinedStale = true;
    }
    if (m_combinedStale)
    {
        const KDxMatrix& w = m_transforms[0];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
            {
                m_combined[r][c] = 0;
                for (int k = 0; k < 4; ++k)
                    m_combined[r][c] += double(w.m[r][k]) * m_viewProjection[k][c];
            }
        m_combinedStale = false;
    }

    KDxDrawSetup setup;
    setup.target = m_target.get();
    // Clamped because SetRenderTarget may have swapped in a smaller surface after the viewport was
    // set.
    const int32_t right = std::min(m_viewport.x + m_viewport.width, m_target->GetWidth());
    const int32_t bottom = std::min(m_viewport.y + m_viewport.height, m_target->GetHeight());
    setup.clip = {m_viewport.x, m_viewport.y, right, bottom};
    setup.texture = m_texture.get();
    setup.magFilter = m_magFilter;
    setup.minFilter = m_minFilter;
    setup.addressU = m_addressU;
    setup.addressV = m_addressV;
    setup.blend = m_states[Index(KDxRenderState::AlphaBlend)] != 0;
    setup.source = static_cast<KDxBlend>(m_states[Index(KDxRenderState::SourceBlend)]);
    setup.destination = static_cast<KDxBlend>(m_states[Index(KDxRenderState::DestinationBlend)]);
    setup.cull = static_cast<KDxCull>(m_states[Index(KDxRenderState::Cull)]);
    setup.kernels = m_kernels;
    setup.fastPaths = m_fastPaths;
    m_rasterizer.Begin(setup);

    // The buffers are members, so resize reuses their storage from earlier draws; m_valid marks
    // which vertices projected.
    m_screen.resize(static_cast<size_t>(count));
    m_valid.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_valid[i] = ToScreen(vertices[i], m_screen[i]);
    const KDxScreenVertex* v = m_screen.data();
    auto valid = [&](int32_t i) { return m_valid[i] != 0; };

    switch (type)
    {
    case KDxPrimitive::PointList:
        for (int32_t i = 0; i < count; ++i)
            if (valid(i))
                m_rasterizer.Point(v[i]);
        break;
    case KDxPrimitive::LineList:
        // Vertices pair up two at a time, and an odd last vertex is ignored.
        for (int32_t i = 0; i + 1 < count; i += 2)
            if (valid(i) && valid(i + 1))
                m_rasterizer.Line(v[i], v[i + 1]);
        break;
    case KDxPrimitive::TriangleList:
        // Leftover vertices short of a full triangle are ignored. When the next triangle starts
        // with p2 and ends with p0, the corners p1, p0, p2 and p4 are offered to Rectangle. If it
        // takes them, i += 3 here plus the loop's step skips all six vertices; otherwise the first
        // triangle is drawn as usual and the second is handled on the next pass.
        for (int32_t i = 0; i + 2 < count; i += 3)
        {
            // (p0, p1, p2) then (p2, p4, p0): a rectangle as two triangles.
            if (i + 5 < count && SamePoint(v[i + 3], v[i + 2]) && SamePoint(v[i + 5], v[i]) && valid(i) &&
                valid(i + 1) && valid(i + 2) && valid(i + 4) &&
                m_rasterizer.Rectangle(v[i + 1], v[i], v[i + 2], v[i + 4]))
            {
                i += 3;
                continue;
            }
            if (valid(i) && valid(i + 1) && valid(i + 2))
                m_rasterizer.Triangle(v[i], v[i + 1], v[i + 2]);
        }
        break;
    case KDxPrimitive::TriangleStrip:
        // A four-vertex strip is first offered to Rectangle in its own order, and it is drawn as
        // two triangles only if the rasterizer declines.
        if (count == 4 && valid(0) && valid(1) && valid(2) && valid(3) &&
            m_rasterizer.Rectangle(v[0], v[1], v[2], v[3]))
            break;
        // Odd triangles swap two vertices so that every triangle keeps the strip's winding.
        for (int32_t i = 0; i + 2 < count; ++i)
            if (valid(i) && valid(i + 1) && valid(i + 2))
            {
                if (i % 2 == 0)
                    m_rasterizer.Triangle(v[i], v[i + 1], v[i + 2]);
                else
                    m_rasterizer.Triangle(v[i], v[i + 2], v[i + 1]);
            }
        break;
    }
    return KDxResult::Ok;
}
