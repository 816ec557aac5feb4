// Primitive setup of the rasterizer: triangle edges with the top-left rule, axis-aligned
// rectangles drawn as one piece, lines and points, and the attribute planes of each primitive.
#include "engine/software/KDxRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Division rounding up or down, for a positive divisor.
int64_t CeilDiv(int64_t a, int64_t b)
{
    // Integer division of -a truncates toward zero, so negating it rounds a / b up: CeilDiv(-5, 4)
    // = -1, while FloorDiv(-5, 4) = -2.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// To 16.16 fixed point, rounding half away from zero.
int64_t Fixed16(double value)
{
    // Clamping before the cast keeps the result within int64, so huge plane values saturate
    // instead of converting out of range.
    constexpr double kLimit = 1e15;
    const double scaled = std::clamp(value * 65536.0, -kLimit, kLimit);
    return static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

// Triangle, Line and Point drop a vertex beyond kDxMaxCoordinate in either axis; Rectangle
// declines it.
bool InRange(const KDxScreenVertex& v)
{
    return std::llabs(v.x) <= kDxMaxCoordinate && std::llabs(v.y) <= kDxMaxCoordinate;
}

double Pixels(int64_t fixed)
{
    return static_cast<double>(fixed) / kDxSubPixel;
}

// Maps the factor pair to one of the special kernels; any pair not matched here goes to
// kDxCombineGeneric.
KDxCombine CombineOf(const KDxDrawSetup& setup)
{
    if (!setup.blend)
        return kDxCombineOpaque;
    const bool invSource = setup.destination == KDxBlend::InverseSourceAlpha;
    // Destination alpha reads as one: back buffers keep no alpha.
    const bool one = setup.destination == KDxBlend::DestinationAlpha || setup.destination == KDxBlend::One;
    if (setup.source == KDxBlend::SourceAlpha && one)
        return kDxCombineAdditive;
    if (setup.source == KDxBlend::SourceAlpha && invSource)
        return kDxCombineNormal;
    if (setup.source == KDxBlend::One && invSource)
        return kDxCombinePremultiplied;
    if (setup.source == KDxBlend::Zero && invSource)
        return kDxCombineShadow;
    return kDxCombineGeneric;
}
} // namespace

void KDxRasterizer::Begin(const KDxDrawSetup& setup)
{
    m_setup = setup;
    // Without fast paths, or without a kernel table, the scalar kernels run.
    if (!m_setup.fastPaths || !m_setup.kernels)
        m_setup.kernels = DxGetKernels(KDxKernelSet::Scalar);
    m_combine = CombineOf(m_setup);
    m_texels = nullptr;
    m_texelsOpaque = -1;
    m_textureWidth = m_textureHeight = m_texelStride = 0;
    if (m_setup.texture && m_setup.texture->GetWidth() > 0 && m_setup.texture->GetHeight() > 0)
    {
        m_texels = m_setup.texture->GetTexels();
        m_textureWidth = m_setup.texture->GetWidth();
        m_textureHeight = m_setup.texture->GetHeight();
        m_texelStride = m_setup.texture->GetTexelStride();
    }
    // Scratch rows only grow, sized for the widest target so far and at least one pixel;
    // m_constant is refilled only when they grow.
    const size_t width = static_cast<size_t>(std::max(m_setup.target->GetWidth(), 1));
    if (m_source.size() < width)
    {
        m_source.resize(width);
        m_expanded.resize(width);
        m_constant.assign(width, m_constantColor);
    }
}

// Fits each attribute as a plane through the three vertices, anchored at a, with u and v scaled to
// texels first. Returns false when the determinant is zero, meaning a degenerate triangle.
bool KDxRasterizer::MakeAttributes(const KDxScreenVertex& a, const KDxScreenVertex& b,
                                   const KDxScreenVertex& c, Attributes& out) const
{
    const double x0 = Pixels(a.x), y0 = Pixels(a.y);
    const double x1 = Pixels(b.x) - x0, y1 = Pixels(b.y) - y0;
    const double x2 = Pixels(c.x) - x0, y2 = Pixels(c.y) - y0;
    const double det = x1 * y2 - x2 * y1;
    if (det == 0)
        return false;
    // Solves dx x1 + dy y1 = d1 and dx x2 + dy y2 = d2 by Cramer's rule for the two gradients.
    auto plane = [&](double value0, double value1, double value2)
    {
        const double d1 = value1 - value0, d2 = value2 - value0;
        return Plane{x0, y0, value0, (d1 * y2 - d2 * y1) / det, (d2 * x1 - d1 * x2) / det};
    };
    out.u = plane(double(a.u) * m_textureWidth, double(b.u) * m_textureWidth, double(c.u) * m_textureWidth);
    out.v =
        plane(double(a.v) * m_textureHeight, double(b.v) * m_textureHeight, double(c.v) * m_textureHeight);
    out.diffuse = a.diffuse;
    // Colour planes, one per channel from blue at shift 0 to alpha at 24, are built only when the
    // vertex colours differ; otherwise the flat diffuse is used.
    out.shaded = a.diffuse != b.diffuse || a.diffuse != c.diffuse;
    if (out.shaded)
        for (int i = 0; i < 4; ++i)
            out.color[i] =
                plane(DxChannel(a.diffuse, i * 8), DxChannel(b.diffuse, i * 8), DxChannel(c.diffuse, i * 8));
    out.filter = m_setup.magFilter;
    if (m_setup.magFilter != m_setup.minFilter)
    {
        // More than one texel a pixel minifies.
        const double area = std::fabs(out.u.dx * out.v.dy - out.u.dy * out.v.dx);
        out.filter = area > 1.0 ? m_setup.minFilter : m_setup.magFilter;
    }
    return true;
}

KDxRasterizer::Span KDxRasterizer::SpanAt(const Attributes& attributes, int32_t x, int32_t y) const
{
    // Values step from column 0 of the row, so a pixel gets the same value whichever span or
    // triangle of a shape reaches it.
    Span span;
    // Linear filtering blends the floor texel and the next one, so half a texel is taken off to
    // centre the weights.
    const double shift = attributes.filter == KDxFilter::Linear ? 0.5 : 0.0;
    span.du = Fixed16(attributes.u.dx);
    span.dv = Fixed16(attributes.v.dx);
    span.u = Fixed16(attributes.u.At(0, y) - shift) + x * span.du;
    span.v = Fixed16(attributes.v.At(0, y) - shift) + x * span.dv;
    if (attributes.shaded)
        for (int i = 0; i < 4; ++i)
        {
            span.dcolor[i] = Fixed16(attributes.color[i].dx);
            span.color[i] = Fixed16(attributes.color[i].At(0, y)) + x * span.dcolor[i];
        }
    return span;
}

void KDxRasterizer::Triangle(const KDxScreenVertex& a, const KDxScreenVertex& b, const KDxScreenVertex& c)
{
    if (!InRange(a) || !InRange(b) || !InRange(c))
        return;
    // Positive area: clockwise on the screen (y down).
    const int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0 || (m_setup.cull == KDxCull::Clockwise && area > 0) ||
        (m_setup.cull == KDxCull::CounterClockwise && area < 0))
        return;
    Attributes attributes;
    if (!MakeAttributes(a, b, c, attributes))
        return;
    const KDxScreenVertex* p[3] = {&a, &b, &c};
    // Negative area is reordered so every edge below sees the inside on the same side.
    if (area < 0)
        std::swap(p[1], p[2]);

    struct Edge
    {
        int64_t ax, ay, dx, dy;
    } edges[3];
    for (int i = 0; i < 3; ++i)
    {
        const KDxScreenVertex& from = *p[i];
        const KDxScreenVertex& to = *p[(i + 1) % 3];
        edges[i] = {from.x, from.y, to.x - from.x, to.y - from.y};
    }
    const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Rows whose centre y = row x kDxSubPixel lies within [minY, maxY], clipped.
    const int64_t firstRow = std::max<int64_t>(CeilDiv(minY, kDxSubPixel), m_setup.clip.top);
    const int64_t lastRow = std::min<int64_t>(FloorDiv(maxY, kDxSubPixel), m_setup.clip.bottom - 1);
    for (int64_t row = firstRow; row <= lastRow; ++row)
    {
        const int64_t py = row * kDxSubPixel;
        int64_t lo = m_setup.clip.left, hi = m_setup.clip.right;
        for (const Edge& e : edges)
        {
            // Inside: (dx, dy) x (p - a) >= 0; a centre on a left or top edge counts as inside.
            if (e.dy == 0)
            {
                // A horizontal edge bounds the whole row: the row is outside when side < 0, and on
                // the edge only a rightward one (dx > 0, a top edge in this winding) keeps its
                // centres; otherwise the row empties.
                const int64_t side = e.dx * (py - e.ay);
                if (side < 0 || (side == 0 && e.dx < 0))
                    hi = lo;
            }
            else if (e.dy < 0) // left edge: a lower bound, inclusive
            {
                const int64_t m = -e.dy;
                // From dx (py - ay) + m (px - ax) >= 0: the first column whose centre px = x
                // kDxSubPixel reaches the edge, rounded up so a centre on it counts.
                lo = std::max(lo, CeilDiv(e.ax * m - e.dx * (py - e.ay), kDxSubPixel * m));
            }
            else // right edge: an upper bound, exclusive
            {
                // For an integer x, x < ceil(X) holds exactly when x < X, so a centre on a right
                // edge is left out.
                hi = std::min(hi, CeilDiv(e.dx * (py - e.ay) + e.dy * e.ax, kDxSubPixel * e.dy));
            }
        }
        if (lo < hi)
        {
            const int32_t x = static_cast<int32_t>(lo), y = static_cast<int32_t>(row);
            DrawSpan(attributes, y, x, static_cast<int32_t>(hi - lo), SpanAt(attributes, x, y));
        }
    }
}

bool KDxRasterizer::Rectangle(const KDxScreenVertex& a, const KDxScreenVertex& b, const KDxScreenVertex& c,
                              const KDxScreenVertex& d)
{
    // false means the quad was not drawn here; true means it was handled, even when it covers
    // nothing. Winding is not checked, so only the no-cull state qualifies.
    if (!m_setup.fastPaths || m_setup.cull != KDxCull::None)
        return false;
    // a and b share y, c and d share y, a and c share x, b and d share x, with nonzero width and
    // height.
    if (a.y != b.y || c.y != d.y || a.x != c.x || b.x != d.x || a.x == b.x || a.y == c.y)
        return false;
    if (!InRange(a) || !InRange(d))
        return false;
    // One affine mapping over both triangles: d's attributes follow from a, b and c.
    if (double(b.u) + double(c.u) - double(a.u) != double(d.u) ||
        double(b.v) + double(c.v) - double(a.v) != double(d.v))
        return false;
    if (a.diffuse != b.diffuse || a.diffuse != c.diffuse || a.diffuse != d.diffuse)
        return false;
    Attributes attributes;
    if (!MakeAttributes(a, b, c, attributes))
        return false;
    // The half-open rectangle of pixel centres: what the two triangles cover under the fill rule.
    KDxRect area;
    // CeilDiv on both ends makes [ceil(min), ceil(max)) the centres with min <= centre < max,
    // which is the top-left rule applied to the two triangles.
    area.left =
        static_cast<int32_t>(std::max<int64_t>(CeilDiv(std::min(a.x, b.x), kDxSubPixel), m_setup.clip.left));
    area.right =
        static_cast<int32_t>(std::min<int64_t>(CeilDiv(std::max(a.x, b.x), kDxSubPixel), m_setup.clip.right));
    area.top =
        static_cast<int32_t>(std::max<int64_t>(CeilDiv(std::min(a.y, c.y), kDxSubPixel), m_setup.clip.top));
    area.bottom = static_cast<int32_t>(
        std::min<int64_t>(CeilDiv(std::max(a.y, c.y), kDxSubPixel), m_setup.clip.bottom));
    if (area.left >= area.right || area.top >= area.bottom)
        return true;
    // The fast and scaled drawers each decline what they cannot draw; the rows then go span by
    // span.
    if (DrawRectangleFast(attributes, area) || DrawRectangleScaled(attributes, area))
        return true;
    for (int32_t y = area.top; y < area.bottom; ++y)
        DrawSpan(attributes, y, area.left, area.right - area.left, SpanAt(attributes, area.left, y));
    return true;
}

void KDxRasterizer::Line(const KDxScreenVertex& a, const KDxScreenVertex& b)
{
    if (!InRange(a) || !InRange(b) || (a.x == b.x && a.y == b.y))
        return;
    // Along the major axis, from the first end (included) to the second (excluded); across it,
    // the pixel whose centre lies in [c - 1/2, c + 1/2), as for points.
    const bool xMajor = std::llabs(b.x - a.x) >= std::llabs(b.y - a.y);
    const int64_t a0 = xMajor ? a.x : a.y, b0 = xMajor ? b.x : b.y;
    const int64_t a1 = xMajor ? a.y : a.x, b1 = xMajor ? b.y : b.x;
    const int64_t step = b0 > a0 ? 1 : -1;
    // For a forward line the centres taken satisfy a0 <= c < b0; going backwards, b0 < c <= a0.
    const int64_t first = step > 0 ? CeilDiv(a0, kDxSubPixel) : FloorDiv(a0, kDxSubPixel);
    const int64_t end = step > 0 ? CeilDiv(b0, kDxSubPixel) : FloorDiv(b0, kDxSubPixel);
    // Never zero, because the major-axis difference is at least the minor one and the ends differ.
    const int64_t den = (b0 - a0) * step;
    Attributes attributes;
    attributes.filter = m_setup.magFilter;
    attributes.diffuse = a.diffuse;
    attributes.shaded = a.diffuse != b.diffuse;
    for (int64_t major = first; major != end; major += step)
    {
        const int64_t along = (major * kDxSubPixel - a0) * step; // 0..den
        // The minor coordinate here is a1 + along (b1 - a1) / den; taking the ceiling of it minus
        // half a pixel picks the centre in [c - 1/2, c + 1/2).
        const int64_t minor =
            CeilDiv(a1 * den + along * (b1 - a1) - den * kDxSubPixel / 2, den * kDxSubPixel);
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x < m_setup.clip.left || x >= m_setup.clip.right || y < m_setup.clip.top ||
            y >= m_setup.clip.bottom)
            continue;
        // Each pixel gets u, v and colour from its own fraction t along the line instead of
        // stepping a span.
        const double t = double(along) / double(den);
        const double shift = attributes.filter == KDxFilter::Linear ? 0.5 : 0.0;
        Span span;
        span.u = Fixed16((a.u + (b.u - a.u) * t) * m_textureWidth - shift);
        span.v = Fixed16((a.v + (b.v - a.v) * t) * m_textureHeight - shift);
        for (int i = 0; i < 4; ++i)
        {
            const double from = DxChannel(a.diffuse, i * 8), to = DxChannel(b.diffuse, i * 8);
            span.color[i] = Fixed16(from + (to - from) * t);
        }
        DrawSpan(attributes, static_cast<int32_t>(y), static_cast<int32_t>(x), 1, span);
    }
}

void KDxRasterizer::Point(const KDxScreenVertex& a)
{
    if (!InRange(a))
        return;
    // A one-pixel square about the point, under the fill rule: the pixel whose centre lies in
    // [x - 1/2, x + 1/2) by [y - 1/2, y + 1/2).
    const int64_t x = CeilDiv(a.x - kDxSubPixel / 2, kDxSubPixel);
    const int64_t y = CeilDiv(a.y - kDxSubPixel / 2, kDxSubPixel);
    if (x < m_setup.clip.left || x >= m_setup.clip.right || y < m_setup.clip.top || y >= m_setup.clip.bottom)
        return;
    Attributes attributes;
    attributes.filter = m_setup.magFilter;
    attributes.diffuse = a.diffuse;
    const double shift = attributes.filter == KDxFilter::Linear ? 0.5 : 0.0;
    Span span;
    // A one-pixel span needs no steps, only its starting u and v.
    span.u = Fixed16(double(a.u) * m_textureWidth - shift);
    span.v = Fixed16(double(a.v) * m_textureHeight - shift);
    DrawSpan(attributes, static_cast<int32_t>(y), static_cast<int32_t>(x), 1, span);
}
