// Surface memory, locking, colour fills and the sampling copy of 16-bit textures.
#include "engine/dx/KDxSurface.h"

#include "engine/dx/KDxPixel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Texture rows a multiple of 1 KB apart fall into the same cache sets; a turned picture reads
// down its columns, so such rows get a cache line of padding.
int32_t PaddedRow(int32_t bytes, KDxSurfaceKind kind)
{
    // A 256-texel row of a 4-byte texture is 1024 bytes and becomes 1088, while the same row of a
    // back buffer, or a 1000-byte texture row, stays as it is.
    return kind == KDxSurfaceKind::Texture && bytes % 1024 == 0 ? bytes + 64 : bytes;
}
} // namespace

// m_pitch is declared before m_pixels, so it is already set when the buffer is sized. The buffer
// holds pitch times height bytes and starts zeroed.
KDxSurface::KDxSurface(int32_t width, int32_t height, KDxFormat format, KDxSurfaceKind kind)
    : m_width(width), m_height(height), m_format(format), m_kind(kind),
      m_pitch(PaddedRow(width * DxBytesPerPixel(format), kind)),
      m_pixels(static_cast<size_t>(m_pitch) * static_cast<size_t>(height))
{
}

// A 16-bit texture's A8R8G8B8 copy gets its own padded stride. At 256 texels wide its pixel rows
// are 512 bytes, but its texel rows are PaddedRow(1024)/4 = 272 texels apart.
int32_t KDxSurface::GetTexelStride() const
{
    if (DxBytesPerPixel(m_format) == 4)
        return m_pitch / 4;
    return PaddedRow(m_width * 4, m_kind) / 4;
}

KDxResult KDxSurface::Lock(KDxLockedRect& out)
{
    // Lost is checked before locked, so a lost surface reports SurfaceLost even while it is
    // locked.
    if (m_lost)
        return KDxResult::SurfaceLost;
    if (m_locked)
        return KDxResult::InvalidCall;
    m_locked = true;
    out.bits = m_pixels.data();
    out.pitch = m_pitch;
    return KDxResult::Ok;
}

KDxResult KDxSurface::Unlock()
{
    if (!m_locked)
        return KDxResult::InvalidCall;
    m_locked = false;
    // A write through the lock may have changed the texels, so the next PreLoad converts them
    // again.
    m_texelsStale = true;
    return KDxResult::Ok;
}

KDxResult KDxSurface::Restore()
{
    m_lost = false;
    return KDxResult::Ok;
}

KDxResult KDxSurface::Fill(const KDxRect* rect, uint32_t value)
{
    if (m_lost)
        return KDxResult::SurfaceLost;
    if (m_locked)
        return KDxResult::InvalidCall;
    KDxRect area{0, 0, m_width, m_height};
    // The rectangle is clipped to the surface. If its right is below its left it fills nothing,
    // because the max keeps the end from passing the start.
    if (rect)
        area = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, m_width),
                std::min(rect->bottom, m_height)};
    if (m_format == KDxFormat::X8R8G8B8)
        value |= kDxAlphaMask;
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        if (DxBytesPerPixel(m_format) == 4)
            std::fill(GetRow32(y) + area.left, GetRow32(y) + std::max(area.left, area.right), value);
        else
            std::fill(GetRow16(y) + area.left, GetRow16(y) + std::max(area.left, area.right),
                      static_cast<uint16_t>(value));
    }
    m_texelsStale = true;
    return KDxResult::Ok;
}

void KDxSurface::PreLoad()
{
    if (!m_texelsStale)
        return;
    m_texelsStale = false;
    // 32-bit surfaces are sampled straight from m_pixels, so their copy is freed.
    if (DxBytesPerPixel(m_format) == 4)
    {
        m_texels.clear();
        return;
    }
    const int32_t stride = GetTexelStride();
    // assign zeroes the copy, so the texels from the width up to the stride stay 0.
    m_texels.assign(static_cast<size_t>(stride) * static_cast<size_t>(m_height), 0);
    for (int32_t y = 0; y < m_height; ++y)
    {
        const uint16_t* row = GetRow16(y);
        uint32_t* out = m_texels.data() + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < m_width; ++x)
        {
            switch (m_format)
            {
            case KDxFormat::A4R4G4B4:
                out[x] = DxExpand4444(row[x]);
                break;
            case KDxFormat::X1R5G5B5:
                out[x] = DxExpand1555(row[x]);
                break;
            // R5G6B5 and any other 16-bit format take the 565 expansion.
            default:
                out[x] = DxExpand565(row[x]);
                break;
            }
        }
    }
}

const uint32_t* KDxSurface::GetTexels()
{
    PreLoad();
    if (DxBytesPerPixel(m_format) == 4)
        return reinterpret_cast<const uint32_t*>(m_pixels.data());
    return m_texels.data();
}
