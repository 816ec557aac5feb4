// Surface memory, locking, colour fills (made at once or deferred) and the sampling copy of
// 16-bit textures.
#include "engine/software/KDxSurface.h"

#include "engine/software/KDxPixel.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Texture rows a multiple of 1 KB apart fall into the same cache sets; a turned picture reads
// down its columns, so such rows get a cache line of padding.
int32_t PaddedRow(int32_t bytes, KDxSurfaceKind kind)
{
    // Only textures are padded. A 256-pixel row of a 32-bit texture is 1024 bytes and becomes
    // 1088; a 1000-byte row stays as it is.
    return kind == KDxSurfaceKind::Texture && bytes % 1024 == 0 ? bytes + 64 : bytes;
}
KDxRect Clip(const KDxRect* rect, int32_t width, int32_t height)
{
    // A null rect means the whole surface. Otherwise the rect is cut to the surface, and right and
    // bottom are raised to left and top, so a rect lying off the surface gives an empty area
    // rather than a negative width. For example, {20, 0, 30, 4} on an 8-wide surface becomes left
    // 20, right 20.
    if (!rect)
        return {0, 0, width, height};
    KDxRect area{std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, width),
                 std::min(rect->bottom, height)};
    area.right = std::max(area.left, area.right);
    area.bottom = std::max(area.top, area.bottom);
    return area;
}

// One value into count pixels of 16 or 32 bits, four vector stores a step.
template <typename Pixel> void FillPixels(Pixel* row, Pixel value, int32_t count)
{
    int32_t i = 0;
#if defined(__SSE2__)
    constexpr int32_t kLanes = int32_t(sizeof(__m128i) / sizeof(Pixel));
    // 32-bit pixels fill four lanes and 16-bit pixels eight. For 37 32-bit pixels, one unrolled
    // step writes 16, then five single vectors write 20, and the scalar loop writes the last one.
    const __m128i lanes = sizeof(Pixel) == 4 ? _mm_set1_epi32(static_cast<int>(value))
                                             : _mm_set1_epi16(static_cast<short>(value));
    for (; i + 4 * kLanes <= count; i += 4 * kLanes)
        for (int32_t lane = 0; lane < 4 * kLanes; lane += kLanes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i + lane), lanes);
    for (; i + kLanes <= count; i += kLanes)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), lanes);
#endif
    for (; i < count; ++i)
        row[i] = value;
}
} // namespace

// The pixel buffer holds pitch times height bytes, so a padded texture carries its padding on
// every row.
KDxSurface::KDxSurface(int32_t width, int32_t height, KDxFormat format, KDxSurfaceKind kind)
    : m_width(width), m_height(height), m_format(format), m_kind(kind),
      m_pitch(PaddedRow(width * DxBytesPerPixel(format), kind)),
      m_pixels(static_cast<size_t>(m_pitch) * static_cast<size_t>(height))
{
}

int32_t KDxSurface::GetTexelStride() const
{
    // 32-bit surfaces are sampled in place, so the stride is the padded pitch in pixels. 16-bit
    // formats are sampled from the expanded copy that PreLoad builds, which has four bytes a texel
    // and the same padding rule.
    if (DxBytesPerPixel(m_format) == 4)
        return m_pitch / 4;
    return PaddedRow(m_width * 4, m_kind) / 4;
}

KDxResult KDxSurface::Lock(KDxLockedRect& out)
{
    if (m_lost)
        return KDxResult::SurfaceLost;
    if (m_locked)
        return KDxResult::InvalidCall;
    // Pending fills are made first, so the caller sees the pixels the surface should show.
    MakeDeferredFills();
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
    // The caller may have written anything, so the expanded copy and the opacity answer are
    // rebuilt on next use.
    m_texelsStale = true;
    m_texelsOpaque = -1;
    return KDxResult::Ok;
}

KDxResult KDxSurface::Restore()
{
    m_lost = false;
    return KDxResult::Ok;
}

void KDxSurface::FillRow(int32_t y, int32_t left, int32_t right, uint32_t value)
{
    if (left >= right)
        return;
    if (DxBytesPerPixel(m_format) == 4)
        FillPixels(DrawRow32(y) + left, value, right - left);
    else
        FillPixels(DrawRow16(y) + left, static_cast<uint16_t>(value), right - left);
}

KDxResult KDxSurface::Fill(const KDxRect* rect, uint32_t value)
{
    if (m_lost)
        return KDxResult::SurfaceLost;
    if (m_locked)
        return KDxResult::InvalidCall;
    const KDxRect area = Clip(rect, m_width, m_height);
    // The unused top byte of X8R8G8B8 is written as full alpha.
    if (m_format == KDxFormat::X8R8G8B8)
        value |= kDxAlphaMask;
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        // Passing true says the fill replaces every pixel of the run, so a deferred fill lying
        // under it need not be drawn first.
        PrepareRow(y, area.left, area.right, true);
        FillRow(y, area.left, area.right, value);
    }
    m_texelsStale = true;
    m_texelsOpaque = -1;
    return KDxResult::Ok;
}

KDxResult KDxSurface::FillDeferred(const KDxRect& rect, uint32_t value)
{
    if (m_lost)
        return KDxResult::SurfaceLost;
    if (m_locked)
        return KDxResult::InvalidCall;
    const KDxRect area = Clip(&rect, m_width, m_height);
    if (area.left >= area.right)
        return KDxResult::Ok;
    if (m_format == KDxFormat::X8R8G8B8)
        value |= kDxAlphaMask;
    // Deferred runs are kept one per surface row, allocated on the first deferred fill.
    if (m_deferred.empty())
        m_deferred.resize(static_cast<size_t>(m_height));
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        DeferredFill& row = m_deferred[y];
        // What an earlier fill left outside this one is made now: a row defers one run only.
        PrepareRow(y, area.left, area.right, true);
        if (row.left < row.right)
        {
            // m_deferredRows counts rows that hold a run; the old run is drawn and uncounted
            // before the new one is counted.
            FillRow(y, row.left, row.right, row.value);
            --m_deferredRows;
        }
        row = {area.left, area.right, value};
        ++m_deferredRows;
    }
    m_texelsStale = true;
    m_texelsOpaque = -1;
    return KDxResult::Ok;
}

void KDxSurface::PrepareDeferredRow(int32_t y, int32_t left, int32_t right, bool overwrite)
{
    DeferredFill& row = m_deferred[y];
    // Only the overlap of the deferred run and the draw matters; with no overlap the run stays as
    // it is.
    const int32_t from = std::max(row.left, left), to = std::min(row.right, right);
    if (from >= to)
        return;
    // When the draw overwrites, the fill under it is never drawn; otherwise the draw blends over
    // the filled colour.
    if (!overwrite)
        FillRow(y, from, to, row.value);
    // Of what lies outside the draw, one run stays deferred: the longer one.
    const int32_t before = from - row.left, after = row.right - to;
    // With run [0,100) and draw [10,30), before is 10 and after is 70. So [0,10) is filled now and
    // [30,100) stays deferred.
    if (before > 0 && after > 0)
    {
        if (before <= after)
        {
            FillRow(y, row.left, from, row.value);
            row.left = to;
        }
        else
        {
            FillRow(y, to, row.right, row.value);
            row.right = from;
        }
    }
    else if (before > 0)
        row.right = from;
    else if (after > 0)
        row.left = to;
    else
    {
        // The draw covers the whole run, so the row no longer holds a deferred fill.
        row.left = row.right = 0;
        --m_deferredRows;
    }
}

bool KDxSurface::AreTexelsOpaque()
{
    if (m_texelsOpaque < 0)
    {
        const uint32_t* texels = GetTexels();
        const int32_t stride = GetTexelStride();
        bool opaque = true;
        // Only the width of each row is scanned, which skips the padding. The scan stops at the
        // first row holding a texel below kDxAlphaMask. The answer is cached until a fill or
        // Unlock resets it.
        for (int32_t y = 0; y < m_height && opaque; ++y)
            opaque = std::all_of(texels + int64_t(y) * stride, texels + int64_t(y) * stride + m_width,
                                 [](uint32_t t) { return t >= kDxAlphaMask; });
        m_texelsOpaque = opaque ? 1 : 0;
    }
    return m_texelsOpaque != 0;
}

std::vector<uint8_t> KDxSurface::CopyPixels() const
{
    // The fills are made on a scratch copy, so this const surface keeps its runs deferred while
    // the caller gets the finished image.
    KDxSurface copy(m_width, m_height, m_format, m_kind);
    copy.m_pixels = m_pixels;
    copy.m_deferred = m_deferred;
    copy.m_deferredRows = m_deferredRows;
    copy.MakeDeferredFills();
    return std::move(copy.m_pixels);
}

void KDxSurface::MakeAllDeferredFills()
{
    // Every remaining run is drawn and cleared, leaving no row deferred.
    for (int32_t y = 0; y < m_height; ++y)
    {
        DeferredFill& row = m_deferred[y];
        if (row.left < row.right)
            FillRow(y, row.left, row.right, row.value);
        row.left = row.right = 0;
    }
    m_deferredRows = 0;
}

void KDxSurface::PreLoad()
{
    if (!m_texelsStale)
        return;
    m_texelsStale = false;
    // 32-bit textures are sampled straight from the pixels, so no copy is kept.
    if (DxBytesPerPixel(m_format) == 4)
    {
        m_texels.clear();
        return;
    }
    const int32_t stride = GetTexelStride();
    // The padding texels of each row are left at zero.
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
            // Formats other than the two named ones are read as 565.
            default:
                out[x] = DxExpand565(row[x]);
                break;
            }
        }
    }
}

const uint32_t* KDxSurface::GetTexels()
{
    // The fills come first, so a texture that was cleared by a deferred fill samples its filled
    // colour.
    MakeDeferredFills();
    PreLoad();
    if (DxBytesPerPixel(m_format) == 4)
        return reinterpret_cast<const uint32_t*>(m_pixels.data());
    return m_texels.data();
}
