// From spans to pixels: texture sampling (point or bilinear, wrap or clamp), Gouraud colour,
// and the fast paths that hand whole texel rows straight to the row kernels when a span maps
// texels one to one onto pixels.
#include "engine/dx/KDxRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Span coordinates are 16.16 fixed point. The integer part (>> 16) is the texel, and the top 8
// fraction bits ((>> 8) & 0xFF) are the bilinear weight.
constexpr int64_t kOne = 65536;

// stride counts texels, not bytes, since it is added to a uint32_t pointer; it may exceed width.
struct Texture
{
    const uint32_t* texels;
    int32_t width, height, stride;
};

// Maps a texel index into 0..size-1. Clamp repeats the edge texel. Wrap masks power-of-two sizes,
// so -1 with size 8 gives 7. Other sizes take a double modulo, so -1 with size 5 gives (-1 + 5) %
// 5 = 4. size must be above 0.
template <KDxAddress kAddress> inline int32_t Address(int64_t index, int32_t size)
{
    if constexpr (kAddress == KDxAddress::Clamp)
        return static_cast<int32_t>(std::clamp<int64_t>(index, 0, size - 1));
    else if ((size & (size - 1)) == 0)
        return static_cast<int32_t>(index & (size - 1));
    else
        return static_cast<int32_t>(((index % size) + size) % size);
}

// Two channels at once in the 0x00FF00FF lanes; weight 0..256 of the second value.
inline uint32_t LerpPairs(uint32_t a, uint32_t b, uint32_t weight)
{
    // Each lane's sum is at most 255 x 256, so no carry crosses into the next lane. For a =
    // 0x00FF0000, b = 0 and weight 128, the result is 0x007F0000. The shift floors.
    return ((a * (256 - weight) + b * weight) >> 8) & 0x00FF00FF;
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t weight)
{
    // Blue with red, then green with alpha, each pair in one multiply.
    return LerpPairs(a & 0x00FF00FF, b & 0x00FF00FF, weight) |
           LerpPairs(a >> 8 & 0x00FF00FF, b >> 8 & 0x00FF00FF, weight) << 8;
}

// Every texel the span reads lies inside the texture: no addressing needed.
template <KDxFilter kFilter>
void SampleRowInside(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count,
                     uint32_t* out)
{
    // The caller guarantees the range, so the texels are indexed directly. Bilinear also reads
    // row[1] and the row below, which is why the caller's inside range for it ends one texel
    // early.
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

#if defined(__SSE2__)
// The bilinear interior with the four texels of a pixel in 16-bit lanes: the same two floored
// lerps as Lerp, across then down.
void SampleRowInsideLinearSse2(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count,
                               uint32_t* out)
{
    // Two texels widen to eight words: the first texel in words 0-3 and the second in words 4-7.
    // _mm_set_epi16 lists words from high to low, so the -1 and 257 fill the first texel's words.
    const __m128i zero = _mm_setzero_si128();
    // Weights (256 - f) in the first texel's lanes and f in the second's: (f ^ 0xFFFF) + 257 = 256 - f.
    const __m128i flipFirst = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
    const __m128i addFirst = _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257);
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        const uint32_t* row = t.texels + (v >> 16) * t.stride + (u >> 16);
        const __m128i across =
            _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(short(u >> 8 & 0xFF)), flipFirst), addFirst);
        const __m128i down =
            _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(short(v >> 8 & 0xFF)), flipFirst), addFirst);
        // A channel times a weight is at most 255 x 256, which still fits an unsigned 16-bit word,
        // so mullo loses nothing.
        const __m128i top = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero), across);
        const __m128i bottom = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t.stride)), zero),
            across);
        // Pairs top's first texel with bottom's first, and the second texels likewise, so one add
        // gives both across-lerps. The shift floors them as Lerp does, and they are then weighted
        // 256 - fv and fv by down.
        const __m128i rows = _mm_mullo_epi16(
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(top, bottom), _mm_unpackhi_epi64(top, bottom)),
                           8),
            down);
        // Adds the weighted top row to the bottom one and floors again. Each channel is then at
        // most 255, so the saturating pack only narrows, and the low 32 bits are the pixel.
        const __m128i pixel = _mm_srli_epi16(_mm_add_epi16(rows, _mm_srli_si128(rows, 8)), 8);
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
    }
}
#endif

// Addresses every texel read. Bilinear addresses iu + 1 and iv + 1 on their own, so at the right
// edge Wrap blends with column 0 and Clamp blends the last column with itself.
template <KDxFilter kFilter, KDxAddress kAddressU, KDxAddress kAddressV>
void SampleRow(const Texture& t, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, uint32_t* out)
{
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        // The shift floors, negative coordinates included, so -0.5 reads texel -1 before
        // addressing.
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

using SampleFn = void (*)(const Texture&, int64_t, int64_t, int64_t, int64_t, int32_t, uint32_t*);

// Rounds toward minus infinity, where C++ division truncates: -3 / 2 gives -((3 + 1) / 2) = -2.
int64_t FloorDivide(int64_t a, int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels i of a span, as [first, end), whose coordinate start + i x step reads texels
// 0 .. size - 1 only, reach being how many texels past its own a sample reads.
void InsideRange(int64_t start, int64_t step, int32_t count, int32_t size, int64_t reach, int64_t& first,
                 int64_t& end)
{
    // A sample at texel t reads up to t + reach, so t must stay below size - reach. For point
    // sampling of width 8, coordinates below 8.0 qualify; for bilinear, below 7.0.
    const int64_t limit = (int64_t(size) - reach) << 16; // coordinates below this stay inside
    // A constant coordinate is inside for all pixels or for none.
    if (step == 0)
    {
        const bool inside = start >= 0 && start < limit;
        first = 0;
        end = inside ? count : 0;
        return;
    }
    if (step > 0)
    {
        // first is the smallest i with start + i x step >= 0, and end is the smallest i reaching
        // the limit. For start -1.5, step 1 and size 4 (point), first = 2 (coordinate 0.5) and end
        // = 6, since pixel 5 reads 3.5 and pixel 6 reads 4.5.
        first = start >= 0 ? 0 : FloorDivide(-start + step - 1, step);
        end = FloorDivide(limit - start + step - 1, step);
    }
    else
    {
        // Moving downward, first is the first i below the limit and end follows the last i still
        // at or above 0. A start below 0 never enters the range.
        first = start < limit ? 0 : FloorDivide(start - limit, -step) + 1;
        end = start < 0 ? 0 : FloorDivide(start, -step) + 1;
    }
    // Keeps 0 <= first <= end <= count, so an empty inside range gives first == end.
    first = std::clamp<int64_t>(first, 0, count);
    end = std::clamp<int64_t>(end, first, count);
}

// Resolves the address modes once per span, so the per-texel Address calls compile without
// run-time mode checks.
template <KDxFilter kFilter> SampleFn PickSampler(KDxAddress u, KDxAddress v)
{
    constexpr KDxAddress W = KDxAddress::Wrap, C = KDxAddress::Clamp;
    if (u == W)
        return v == W ? SampleRow<kFilter, W, W> : SampleRow<kFilter, W, C>;
    return v == W ? SampleRow<kFilter, C, W> : SampleRow<kFilter, C, C>;
}
} // namespace

// Splits the span into an addressed head [0, first), a direct middle [first, end) and an addressed
// tail [end, count). Each part starts at its own pixel's coordinate, so all three read the same
// texels one general pass would.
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
        // Each coordinate moves linearly, so its inside pixels form one run, and the pixels inside
        // for both are the overlap of the two runs. Taking the larger of first and this bound
        // keeps the middle from having a negative length.
        const int64_t end = m_setup.fastPaths ? std::max(first, std::min(endU, endV)) : 0;
        SampleFn inside = linear ? SampleRowInside<KDxFilter::Linear> : SampleRowInside<KDxFilter::Point>;
#if defined(__SSE2__)
        if (linear && m_setup.fastPaths)
            inside = SampleRowInsideLinearSse2;
#endif
        const SampleFn addressed = linear ? PickSampler<KDxFilter::Linear>(m_setup.addressU, m_setup.addressV)
                                          : PickSampler<KDxFilter::Point>(m_setup.addressU, m_setup.addressV);
        const int64_t parts[4] = {0, first, end, count};
        for (int part = 0; part < 3; ++part)
        {
            const int64_t from = parts[part], n = parts[part + 1] - from;
            if (n > 0)
                (part == 1 ? inside : addressed)(texture, span.u + from * span.du, span.v + from * span.dv,
                                                 span.du, span.dv, static_cast<int32_t>(n), out + from);
        }
    }
    else
    {
        // White texels leave the later modulation with the diffuse colour unchanged.
        std::fill(out, out + count, kDxWhite); // no texture: the diffuse colour alone
    }
    if (!attributes.shaded)
        return;
    // Gouraud colour: each channel is 16.16, clamped to 0..255 and placed at byte c, then stepped
    // by its per-pixel delta.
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

// A 32-bit target is combined in place. A 16-bit row is widened into m_expanded, combined and
// packed back. The opaque combine skips the widening; the scalar opaque kernel writes every pixel
// without reading the old one.
void KDxRasterizer::WriteRow(int32_t y, int32_t x, int32_t count, const uint32_t* source, uint32_t diffuse)
{
    KDxSurface& target = *m_setup.target;
    const bool wide = DxBytesPerPixel(target.GetFormat()) == 4;
    uint32_t* row = wide ? target.GetRow32(y) + x : m_expanded.data();
    if (!wide && m_combine != kDxCombineOpaque)
        m_setup.kernels->expand565(row, target.GetRow16(y) + x, count);
    if (m_combine != kDxCombineGeneric)
    {
        // rows[] is indexed by the combine mode. The generic mode has no kernel, so it blends
        // pixel by pixel with the setup's source and destination factors.
        m_setup.kernels->rows[m_combine](row, source, count, diffuse);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            row[i] =
                DxBlendGeneric(m_setup.source, m_setup.destination, DxModulate(source[i], diffuse), row[i]);
    }
    if (!wide)
        m_setup.kernels->pack565(target.GetRow16(y) + x, row, count);
}

// Refills the buffer only when the colour differs from the last one asked for, so repeated
// untextured spans of one colour cost no fill.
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
    // When the fast path declines, the span is sampled into m_source. A shaded span already
    // carries its Gouraud colour in the samples, so it is modulated by white instead of the
    // diffuse colour.
    if (m_setup.fastPaths && DrawSpanFast(attributes, y, x, count, span))
        return;
    Sample(attributes, count, span, m_source.data());
    WriteRow(y, x, count, m_source.data(), attributes.shaded ? kDxWhite : attributes.diffuse);
}

bool KDxRasterizer::DrawSpanFast(const Attributes& attributes, int32_t y, int32_t x, int32_t count,
                                 const Span& span)
{
    // Gouraud colour varies per pixel, which no plain row write covers.
    if (attributes.shaded)
        return false;
    if (!m_texels)
    {
        // The constant row already holds the diffuse colour, so it is modulated by white rather
        // than twice.
        WriteRow(y, x, count, ConstantRow(attributes.diffuse), kDxWhite);
        return true;
    }
    // One texel a pixel along a texel row, with no bilinear weight: a plain run of texels.
    if (span.dv != 0 || std::llabs(span.du) != kOne)
        return false;
    // With both fractions zero, bilinear weights are 256 and 0, and (a x 256) >> 8 = a, so the
    // texels come out exactly as point sampling gives them.
    if (attributes.filter == KDxFilter::Linear && ((span.u >> 8 & 0xFF) != 0 || (span.v >> 8 & 0xFF) != 0))
        return false;
    const int64_t first = span.u >> 16, row = span.v >> 16;
    // The texel under the last pixel. For texel 10, count 4 and du = -1, it is 7, and the run
    // reads 10, 9, 8, 7.
    const int64_t last = first + (span.du > 0 ? count - 1 : 1 - count);
    // Any texel outside the texture would need addressing, which the general path does.
    if (row < 0 || row >= m_textureHeight || std::min(first, last) < 0 ||
        std::max(first, last) >= m_textureWidth)
        return false;
    const uint32_t* texels = m_texels + row * m_texelStride;
    if (span.du > 0)
    {
        // The texel row is handed over in place, with no copy.
        WriteRow(y, x, count, texels + first, attributes.diffuse);
    }
    else
    {
        // Reverses the run into m_source so the row kernel can read it forward.
        std::reverse_copy(texels + last, texels + first + 1, m_source.data());
        WriteRow(y, x, count, m_source.data(), attributes.diffuse);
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
            WriteRow(y, area.left, width, row, kDxWhite);
        return true;
    }
    // Texel rows follow pixel rows one to one: u depends on x alone and v on y alone.
    if (attributes.u.dy != 0 || attributes.v.dx != 0)
        return false;
    // The span at the top-left pixel gives the first row's u, v and du. Later rows differ only in
    // v, by dvRow.
    const Span first = SpanAt(attributes, area.left, area.top);
    // v.dy is in texels per pixel row; turning it into 16.16 lets it be checked against exactly
    // one texel.
    const int64_t dvRow = std::llround(attributes.v.dy * 65536.0);
    if (std::llabs(first.du) != kOne || std::llabs(dvRow) != kOne)
        return false;
    if (attributes.filter == KDxFilter::Linear && ((first.u >> 8 & 0xFF) != 0 || (first.v >> 8 & 0xFF) != 0))
        return false;
    const int32_t rows = area.bottom - area.top;
    const int64_t firstU = first.u >> 16, lastU = firstU + (first.du > 0 ? width - 1 : 1 - width);
    // The texel rows under the first and last pixel rows, checked below so that every row read
    // lies in the texture.
    const int64_t firstV = first.v >> 16, lastV = firstV + (dvRow > 0 ? rows - 1 : 1 - rows);
    if (std::min(firstU, lastU) < 0 || std::max(firstU, lastU) >= m_textureWidth ||
        std::min(firstV, lastV) < 0 || std::max(firstV, lastV) >= m_textureHeight)
        return false;
    const int64_t stepV = dvRow > 0 ? 1 : -1;
    for (int32_t i = 0; i < rows; ++i)
    {
        // Pixel row i reads texel row firstV + i, or firstV - i when v runs upward.
        const uint32_t* texels = m_texels + (firstV + i * stepV) * m_texelStride;
        const uint32_t* source = texels + firstU;
        if (first.du < 0)
        {
            // A mirrored rectangle is reversed row by row into m_source, which is reused for each
            // row.
            std::reverse_copy(texels + lastU, texels + firstU + 1, m_source.data());
            source = m_source.data();
        }
        WriteRow(area.top + i, area.left, width, source, attributes.diffuse);
    }
    return true;
}
