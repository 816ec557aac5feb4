// Stone lettering: shadow, thick outline, gradient fill, bevel light and a grainy texture.
#include "Lettering.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace pg
{

// Scales each visible pixel's colour by k = 1 + amount × (1.6n + 0.6g), where n is three-octave
// fractal noise sampled at 1/scale and g is per-pixel hash noise, both centred on zero; alpha
// stays as it was. With amount 0.12, n 0.25 and g −0.5, k = 1 + 0.12 × (0.4 − 0.3) = 1.012.
void Speckle(Canvas& canvas, int x, int y, int w, int h, double amount, uint32_t seed, double scale)
{
    // Clamps the start to the canvas and trims the size so that x + w and y + h never pass the
    // right and bottom edges.
    x = std::max(0, x);
    y = std::max(0, y);
    w = std::min(w, canvas.Width() - x);
    h = std::min(h, canvas.Height() - y);
    PixelPass(canvas, x, y, w, h,
              [&](int px, int py, Color c)
              {
                  // Transparent pixels pass through unchanged, so only drawn shapes get grain.
                  if (c.a <= 0)
                      return c;
                  const double n = Fbm(px / scale, py / scale, 3, seed) - 0.5;
                  const double grain = HashUnit(px, py, seed + 3) - 0.5;
                  const double k = 1 + amount * (n * 1.6 + grain * 0.6);
                  return Color{c.r * k, c.g * k, c.b * k, c.a};
              });
}

void StoneText(Canvas& canvas, const std::string& text, Face face, double size, double cx, double baseline,
               double maxWidth, const StoneStyle& style)
{
    cairo_t* cr = canvas.Cr();
    SetFace(cr, face, size);
    const TextBox box = MeasureText(cr, text);
    // Squeezes only horizontally: a text 500 wide with maxWidth 400 gets sx 0.8 and keeps its
    // height.
    const double sx = box.w > maxWidth ? maxWidth / box.w : 1.0;
    auto path = [&](double dx, double dy)
    {
        // The built path outlives cairo_restore, so it stays squeezed while the line widths set
        // later apply unscaled.
        cairo_save(cr);
        cairo_translate(cr, cx - (box.x + box.w / 2) * sx + dx, baseline + dy);
        cairo_scale(cr, sx, 1);
        PathText(cr, text, 0, 0);
        cairo_restore(cr);
    };
    // Shadow and outline.
    path(style.shadow * 0.6, style.shadow);
    cairo_set_line_width(cr, style.outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, {0, 0, 0, 0.45});
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // The outline is stroked before the fill, which then covers the stroke's inner half.
    path(0, 0);
    SetColor(cr, style.outline);
    cairo_stroke(cr);
    // Gradient fill with a light bevel along the upper edges.
    path(0, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + box.y, 0, baseline + box.y + box.h);
    cairo_pattern_add_color_stop_rgb(g, 0, style.top.r, style.top.g, style.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, style.bottom.r, style.bottom.g, style.bottom.b);
    cairo_set_source(cr, g);
    // Preserving the path lets the clip below keep the bevel strokes inside the letters.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_clip(cr);
    path(size * 0.04, size * 0.05);
    cairo_set_line_width(cr, size * 0.07);
    SetColor(cr, style.bottom.Darker(0.45).WithAlpha(0.7));
    cairo_stroke(cr);
    path(-size * 0.025, -size * 0.03);
    cairo_set_line_width(cr, size * 0.04);
    SetColor(cr, style.top.Lighter(0.6).WithAlpha(0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
    if (style.speckle > 0)
    {
        const int x0 = int(cx - maxWidth / 2 - 10);
        const int y0 = int(baseline + box.y - 10);
        Speckle(canvas, x0, y0, int(std::min(maxWidth, box.w) + 20), int(box.h + 20), style.speckle,
                style.seed);
    }
}

} // namespace pg
