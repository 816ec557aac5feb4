// Canvas: the cairo surface every picture is drawn on, and the conversion to straight RGBA.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pg
{

// Creates a premultiplied ARGB32 surface, where each pixel is one native 32-bit word with alpha in
// the top byte. A failed creation shows in the surface status rather than as a null pointer, so
// the check throws before any drawing context is made on it.
Canvas::Canvas(int width, int height) : m_width(width), m_height(height)
{
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture surface");
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
}

// Both pointers are null after a move, so a moved-from canvas frees nothing here.
Canvas::~Canvas()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

// Takes over the surface and context and leaves the source with nulls, so only one destructor ever
// releases them.
Canvas::Canvas(Canvas&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_surface(other.m_surface), m_cr(other.m_cr)
{
    other.m_surface = nullptr;
    other.m_cr = nullptr;
}

// Swapping hands this canvas's old surface and context to other, and other's destructor releases
// them later.
Canvas& Canvas::operator=(Canvas&& other) noexcept
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_surface, other.m_surface);
    std::swap(m_cr, other.m_cr);
    return *this;
}

// Call this before Get or Set so that pending cairo drawing is written to memory first. Call
// EndPixels afterwards so cairo rereads memory that was changed behind its back.
void Canvas::BeginPixels()
{
    cairo_surface_flush(m_surface);
}

void Canvas::EndPixels()
{
    cairo_surface_mark_dirty(m_surface);
}

// Anything outside the canvas reads as transparent black. Rows are stride bytes apart, which can
// be more than width * 4. Dividing by alpha gives straight colour: the word 0x80400000 has a =
// 128/255 ≈ 0.502, so r = (64/255) / 0.502 ≈ 0.5.
Color Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const double a = (p >> 24) / 255.0;
    // A fully transparent pixel returns zero instead of dividing by zero.
    if (a <= 0)
        return {0, 0, 0, 0};
    return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

// Writes outside the canvas are ignored. The colour is premultiplied by the clamped alpha and
// rounded to bytes, so {1, 0.5, 0, 0.5} gives a = 128, r = 128, g = lround(63.75) = 64 and b = 0,
// which is 0x80804000.
void Canvas::Set(int x, int y, const Color& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    // Clamping before scaling keeps each channel within 0..255, so a value cannot spill into the
    // neighbouring byte of the packed word.
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    const double a = std::clamp(c.a, 0.0, 1.0);
    const uint32_t p = (byte(a) << 24) | (byte(c.r * a) << 16) | (byte(c.g * a) << 8) | byte(c.b * a);
    *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = p;
}

// Translating and then scaling puts other's top-left at (x, y), with its pixels grown by scale.
// Save and restore keep the transform and source local to this call. Nearest filtering at scale 1
// copies pixels exactly, and any other scale is smoothed.
void Canvas::Draw(const Canvas& other, double x, double y, double scale, double alpha)
{
    cairo_save(m_cr);
    cairo_translate(m_cr, x, y);
    cairo_scale(m_cr, scale, scale);
    cairo_set_source_surface(m_cr, other.m_surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), scale == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
}

// The clip is set in the destination's own coordinates, before any transform. Unflipped,
// offsetting the source by (dx - sx, dy - sy) lands source pixel (sx, sy) on (dx, dy). Flipped,
// the origin moves to the clip's right edge and x is mirrored, so column sx lands in the rightmost
// column: with w = 10 it lands at dx + 9.
void Canvas::DrawPart(const Canvas& other, int sx, int sy, int w, int h, double dx, double dy, bool flipX)
{
    cairo_save(m_cr);
    cairo_rectangle(m_cr, dx, dy, w, h);
    cairo_clip(m_cr);
    if (flipX)
    {
        cairo_translate(m_cr, dx + w, dy);
        cairo_scale(m_cr, -1, 1);
        cairo_set_source_surface(m_cr, other.m_surface, -sx, -sy);
    }
    else
        cairo_set_source_surface(m_cr, other.m_surface, dx - sx, dy - sy);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

// Output rows are tightly packed at width * 4 bytes, in R, G, B, A order. Flushing first makes
// earlier cairo drawing visible in memory.
std::vector<uint8_t> Canvas::ToRgba() const
{
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint8_t> out(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
    {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* o = &out[size_t(y) * m_width * 4];
        for (int x = 0; x < m_width; ++x, o += 4)
        {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0)
            {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Un-premultiply with rounding.
            o[0] = uint8_t(std::min<uint32_t>(255, (((p >> 16) & 255) * 255 + a / 2) / a));
            o[1] = uint8_t(std::min<uint32_t>(255, (((p >> 8) & 255) * 255 + a / 2) / a));
            o[2] = uint8_t(std::min<uint32_t>(255, ((p & 255) * 255 + a / 2) / a));
            o[3] = uint8_t(a);
        }
    }
    return out;
}

// cairo_set_source_rgba takes straight components, so Color is passed unchanged.
void SetColor(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Keeping the path through the fill lets the stroke outline exactly the filled shape, painted over
// the fill's edge. The width, round join and round cap stay set on cr after this returns.
void FillPreserveStroke(cairo_t* cr, const Color& fill, const Color& line, double width)
{
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace pg
