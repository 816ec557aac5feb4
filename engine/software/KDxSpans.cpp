// From spans to pixels: texture sampling (point or bilinear, wrap or clamp), Gouraud colour,
// and the fast paths: whole texel rows handed straight to the row kernels when a span maps
// texels one to one onto pixels, and zoomed pictures sampled a texture row at a time.
#include "engine/software/KDxRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int64_t kOne = 65536;

struct Texture
{
    const uint32_t* texels;
    int32_t width, height, stride;
};

template <KDxAddress kAddress> inline int32_t Address(int64_t index, int32_t size)
{
    if constexpr (kAddress == KDxAddress::Clamp)
        return static_cast<int32_t>(std::clamp<int64_t>(index, 0, size - 1));
    else if ((size & (size - 1)) == 0)
        return static_cast<int32_t>(index & (size - 1));
    else
        return static_cast<int32_t>(((index % size) + size) % size);
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t weight)
{
    return DxLerp(a, b, weight);
}

// Every texel the span reads lies inside the texture: no addressing needed.
template <KDxFilter kFilter>
void SampleRowInside(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count,
                     uint32_t* out)
{
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        const uint32_t* row = t.texels + (v >> 16) * t.stride + (u >> 16);
        if constexpr (kFilter == KDxFilter::Point)
        {
            out[i] = *row;
        }
        else
        {
            const uint32_t fu = static_cast<uint32_t>(u >> 8) & 0xFF,
                           fv = static_cast<uint32_t>(v >> 8) & 0xFF;
            out[i] = Lerp(Lerp(row[0], row[1], fu), Lerp(row[t.stride], row[t.stride + 1], fu), fv);
        }
    }
}

template <KDxFilter kFilter, KDxAddress kAddressU, KDxAddress kAddressV>
void SampleRow(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, uint32_t* out)
{
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        const int64_t iu = u >> 16, iv = v >> 16;
        if constexpr (kFilter == KDxFilter::Point)
        {
            out[i] = t.texels[Address<kAddressV>(iv, t.height) * t.stride + Address<kAddressU>(iu, t.width)];
        }
        else
        {
            const int32_t x0 = Address<kAddressU>(iu, t.width), x1 = Address<kAddressU>(iu + 1, t.width);
            const uint32_t* row0 = t.texels + Address<kAddressV>(iv, t.height) * t.stride;
            const uint32_t* row1 = t.texels + Address<kAddressV>(iv + 1, t.height) * t.stride;
            const uint32_t fu = static_cast<uint32_t>(u >> 8) & 0xFF,
                           fv = static_cast<uint32_t>(v >> 8) & 0xFF;
            out[i] = Lerp(Lerp(row0[x0], row0[x1], fu), Lerp(row1[x0], row1[x1], fu), fv);
        }
    }
}

int32_t AddressAt(KDxAddress mode, int64_t index, int32_t size)
{
    return mode == KDxAddress::Clamp ? Address<KDxAddress::Clamp>(index, size)
                                     : Address<KDxAddress::Wrap>(index, size);
}

using SampleFn = void (*)(const Texture&, int64_t, int64_t, int64_t, int64_t, int32_t, uint32_t*);

int64_t FloorDivide(int64_t a, int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels i of a span, as [first, end), whose coordinate start + i x step reads texels
// 0 .. size - 1 only, reach being how many texels past its own a sample reads.
void InsideRange(int64_t start, int64_t step, int32_t count, int32_t size, int64_t reach, int64_t& first,
                 int64_t& end)
{
    const int64_t limit = (int64_t(size) - reach) << 16; // coordinates below this stay inside
    if (step == 0)
    {
        const bool inside = start >= 0 && start < limit;
        first = 0;
        end = inside ? count : 0;
        return;
    }
    if (step > 0)
    {
        first = start >= 0 ? 0 : FloorDivide(-start + step - 1, step);
        end = FloorDivide(limit - start + step - 1, step);
    }
    else
    {
        first = start < limit ? 0 : FloorDivide(start - limit, -step) + 1;
        end = start < 0 ? 0 : FloorDivide(start, -step) + 1;
    }
    first = std::clamp<int64_t>(first, 0, count);
    end = std::clamp<int64_t>(end, first, count);
}

template <KDxFilter kFilter> SampleFn PickSampler(KDxAddress u, KDxAddress v)
{
    constexpr KDxAddress W = KDxAddress::Wrap, C = KDxAddress::Clamp;
    if (u == W)
        return v == W ? SampleRow<kFilter, W, W> : SampleRow<kFilter, W, C>;
    return v == W ? SampleRow<kFilter, C, W> : SampleRow<kFilter, C, C>;
}
} // namespace

void KDxRasterizer::Sample(const Attributes& attributes, int32_t count, const Span& span, uint32_t* out) const
{
    if (m_texels)
    {
        const Texture texture{m_texels, m_textureWidth, m_textureHeight, m_texelStride};
        const bool linear = attributes.filter == KDxFilter::Linear;
        // Texels are addressed (wrapped or clamped) only near the texture's edges; the span's
        // middle, where every texel read lies inside, takes the direct samplers.
        const int64_t reach = linear ? 1 : 0;
        int64_t firstU, endU, firstV, endV;
        InsideRange(span.u, span.du, count, m_textureWidth, reach, firstU, endU);
        InsideRange(span.v, span.dv, count, m_textureHeight, reach, firstV, endV);
        // The general path addresses every texel; the tests hold the split to its pixels.
        const int64_t first = m_setup.fastPaths ? std::max(firstU, firstV) : 0;
        const int64_t end = m_setup.fastPaths ? std::max(first, std::min(endU, endV)) : 0;
        const SampleFn addressed = linear ? PickSampler<KDxFilter::Linear>(m_setup.addressU, m_setup.addressV)
                                          : PickSampler<KDxFilter::Point>(m_setup.addressU, m_setup.addressV);
        const int64_t parts[4] = {0, first, end, count};
        for (int part = 0; part < 3; ++part)
        {
            const int64_t from = parts[part], n = parts[part + 1] - from;
            const int64_t u = span.u + from * span.du, v = span.v + from * span.dv;
            if (n <= 0)
                continue;
            if (part != 1)
                addressed(texture, u, v, span.du, span.dv, static_cast<int32_t>(n), out + from);
            else if (linear)
                m_setup.kernels->sampleLinear(out + from, m_texels, m_texelStride, u, v, span.du, span.dv,
                                              static_cast<int32_t>(n));
            else
                SampleRowInside<KDxFilter::Point>(texture, u, v, span.du, span.dv, static_cast<int32_t>(n),
                                                  out + from);
        }
    }
    else
    {
        std::fill(out, out + count, kDxWhite); // no texture: the diffuse colour alone
    }
    if (!attributes.shaded)
        return;
    int64_t color[4];
    std::copy(span.color, span.color + 4, color);
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t diffuse = 0;
        for (int c = 0; c < 4; ++c)
        {
            diffuse |= static_cast<uint32_t>(std::clamp<int64_t>(color[c] >> 16, 0, 255)) << (c * 8);
            color[c] += span.dcolor[c];
        }
        out[i] = DxModulate(out[i], diffuse);
    }
}

bool KDxRasterizer::Overwrites(RowSource kind, const uint32_t* source, uint32_t diffuse)
{
    if (m_combine == kDxCombineOpaque)
        return true;
    // Normal and pre-multiplied blending copy a source of alpha 255 whatever lies below.
    if ((m_combine != kDxCombineNormal && m_combine != kDxCombinePremultiplied) ||
        kind == RowSource::Shaded || (diffuse >> 24) != 0xFF)
        return false;
    if (kind == RowSource::Colour)
        return (source[0] >> 24) == 0xFF;
    if (m_texelsOpaque < 0)
        m_texelsOpaque = !m_setup.texture || !m_texels || m_setup.texture->AreTexelsOpaque() ? 1 : 0;
    return m_texelsOpaque != 0;
}

void KDxRasterizer::WriteRow(int32_t y, int32_t x, int32_t count, const uint32_t* source, uint32_t diffuse,
                             RowSource kind)
{
    KDxSurface& target = *m_setup.target;
    const bool wide = DxBytesPerPixel(target.GetFormat()) == 4;
    // A row whose pixels do not depend on what lies below may take the place of a deferred clear.
    if (target.IsRowDeferred(y))
        target.PrepareRow(y, x, x + count, Overwrites(kind, source, diffuse));
    uint32_t* row = wide ? target.DrawRow32(y) + x : m_expanded.data();
    if (!wide && m_combine != kDxCombineOpaque)
        m_setup.kernels->expand565(row, target.DrawRow16(y) + x, count);
    if (m_combine != kDxCombineGeneric)
    {
        m_setup.kernels->rows[m_combine](row, source, count, diffuse);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            row[i] =
                DxBlendGeneric(m_setup.source, m_setup.destination, DxModulate(source[i], diffuse), row[i]);
    }
    if (!wide)
        m_setup.kernels->pack565(target.DrawRow16(y) + x, row, count);
}

const uint32_t* KDxRasterizer::ConstantRow(uint32_t color)
{
    if (color != m_constantColor)
    {
        m_constantColor = color;
        std::fill(m_constant.begin(), m_constant.end(), color);
    }
    return m_constant.data();
}

void KDxRasterizer::DrawSpan(const Attributes& attributes, int32_t y, int32_t x, int32_t count,
                             const Span& span)
{
    if (m_setup.fastPaths && DrawSpanFast(attributes, y, x, count, span))
        return;
    Sample(attributes, count, span, m_source.data());
    WriteRow(y, x, count, m_source.data(), attributes.shaded ? kDxWhite : attributes.diffuse,
             attributes.shaded ? RowSource::Shaded : RowSource::Texels);
}

bool KDxRasterizer::DrawSpanFast(const Attributes& attributes, int32_t y, int32_t x, int32_t count,
                                 const Span& span)
{
    if (attributes.shaded)
        return false;
    if (!m_texels)
    {
        WriteRow(y, x, count, ConstantRow(attributes.diffuse), kDxWhite, RowSource::Colour);
        return true;
    }
    // One texel a pixel along a texel row, with no bilinear weight: a plain run of texels.
    if (span.dv != 0 || std::llabs(span.du) != kOne)
        return false;
    if (attributes.filter == KDxFilter::Linear && ((span.u >> 8 & 0xFF) != 0 || (span.v >> 8 & 0xFF) != 0))
        return false;
    const int64_t first = span.u >> 16, row = span.v >> 16;
    const int64_t last = first + (span.du > 0 ? count - 1 : 1 - count);
    if (row < 0 || row >= m_textureHeight || std::min(first, last) < 0 ||
        std::max(first, last) >= m_textureWidth)
        return false;
    const uint32_t* texels = m_texels + row * m_texelStride;
    if (span.du > 0)
    {
        WriteRow(y, x, count, texels + first, attributes.diffuse, RowSource::Texels);
    }
    else
    {
        std::reverse_copy(texels + last, texels + first + 1, m_source.data());
        WriteRow(y, x, count, m_source.data(), attributes.diffuse, RowSource::Texels);
    }
    return true;
}

bool KDxRasterizer::DrawRectangleFast(const Attributes& attributes, const KDxRect& area)
{
    if (attributes.shaded)
        return false;
    const int32_t width = area.right - area.left;
    if (!m_texels)
    {
        const uint32_t* row = ConstantRow(attributes.diffuse);
        for (int32_t y = area.top; y < area.bottom; ++y)
            WriteRow(y, area.left, width, row, kDxWhite, RowSource::Colour);
        return true;
    }
    // Texel rows follow pixel rows one to one: u depends on x alone and v on y alone.
    if (attributes.u.dy != 0 || attributes.v.dx != 0)
        return false;
    const Span first = SpanAt(attributes, area.left, area.top);
    const int64_t dvRow = std::llround(attributes.v.dy * 65536.0);
    if (std::llabs(first.du) != kOne || std::llabs(dvRow) != kOne)
        return false;
    if (attributes.filter == KDxFilter::Linear && ((first.u >> 8 & 0xFF) != 0 || (first.v >> 8 & 0xFF) != 0))
        return false;
    const int32_t rows = area.bottom - area.top;
    const int64_t firstU = first.u >> 16, lastU = firstU + (first.du > 0 ? width - 1 : 1 - width);
    const int64_t firstV = first.v >> 16, lastV = firstV + (dvRow > 0 ? rows - 1 : 1 - rows);
    if (std::min(firstU, lastU) < 0 || std::max(firstU, lastU) >= m_textureWidth ||
        std::min(firstV, lastV) < 0 || std::max(firstV, lastV) >= m_textureHeight)
        return false;
    const int64_t stepV = dvRow > 0 ? 1 : -1;
    for (int32_t i = 0; i < rows; ++i)
    {
        const uint32_t* texels = m_texels + (firstV + i * stepV) * m_texelStride;
        const uint32_t* source = texels + firstU;
        if (first.du < 0)
        {
            std::reverse_copy(texels + lastU, texels + firstU + 1, m_source.data());
            source = m_source.data();
        }
        WriteRow(area.top + i, area.left, width, source, attributes.diffuse, RowSource::Texels);
    }
    return true;
}

bool KDxRasterizer::DrawRectangleScaled(const Attributes& attributes, const KDxRect& area)
{
    // Columns read the same texels on every row when u depends on x alone and v on y alone: the
    // across step is made once a texture row, and each pixel row only lerps two of them down.
    if (attributes.shaded || !m_texels || attributes.u.dy != 0 || attributes.v.dx != 0)
        return false;
    const bool linear = attributes.filter == KDxFilter::Linear;
    const int32_t width = area.right - area.left;
    if (m_columnLeft.size() < size_t(width))
    {
        m_columnLeft.resize(size_t(width));
        m_columnRight.resize(size_t(width));
        m_columnWeight.resize(size_t(width));
        m_across[0].resize(size_t(width));
        m_across[1].resize(size_t(width));
    }
    const Span first = SpanAt(attributes, area.left, area.top);
    int64_t u = first.u;
    for (int32_t i = 0; i < width; ++i, u += first.du)
    {
        // A point sample is a lerp of a texel with itself at weight 0.
        const int64_t column = u >> 16;
        m_columnLeft[i] = AddressAt(m_setup.addressU, column, m_textureWidth);
        m_columnRight[i] = linear ? AddressAt(m_setup.addressU, column + 1, m_textureWidth) : m_columnLeft[i];
        m_columnWeight[i] = linear ? (static_cast<uint32_t>(u >> 8) & 0xFF) * 0x00010001u : 0;
    }
    m_acrossRow[0] = m_acrossRow[1] = -1;

    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        const int64_t v = SpanAt(attributes, area.left, y).v;
        const int32_t top = AddressAt(m_setup.addressV, v >> 16, m_textureHeight);
        const int32_t bottom = linear ? AddressAt(m_setup.addressV, (v >> 16) + 1, m_textureHeight) : top;
        const uint32_t weight = linear ? static_cast<uint32_t>(v >> 8) & 0xFF : 0;
        const uint32_t* upper = AcrossRow(top, width);
        const uint32_t* source = upper;
        // Weight 0, or the same row twice, lerps to the upper row itself.
        if (weight != 0 && bottom != top)
        {
            // AcrossRow keeps the upper row cached while it makes the lower one.
            m_setup.kernels->lerpDown(m_source.data(), upper, AcrossRow(bottom, width), weight, width);
            source = m_source.data();
        }
        WriteRow(y, area.left, width, source, attributes.diffuse, RowSource::Texels);
    }
    return true;
}

const uint32_t* KDxRasterizer::AcrossRow(int32_t textureRow, int32_t width)
{
    for (int slot = 0; slot < 2; ++slot)
        if (m_acrossRow[slot] == textureRow)
        {
            m_acrossNext = 1 - slot;
            return m_across[slot].data();
        }
    const int slot = m_acrossNext;
    m_setup.kernels->lerpAcross(m_across[slot].data(), m_texels + int64_t(textureRow) * m_texelStride,
                                m_textureWidth, m_columnLeft.data(), m_columnRight.data(),
                                m_columnWeight.data(), width);
    m_acrossRow[slot] = textureRow;
    m_acrossNext = 1 - slot;
    return m_across[slot].data();
}
