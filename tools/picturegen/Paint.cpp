// Shapes, shading, curves, lettering and pixel passes for the picture generator.
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace pg
{

Pt Lerp(Pt a, Pt b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Pt Polar(Pt p, double angle, double len)
{
    // The angle is measured from the +y axis, so Polar(p, 0, len) is (p.x, p.y + len), straight
    // down on cairo's y-down canvas.
    return {p.x + std::sin(angle) * len, p.y + std::cos(angle) * len};
}

Color Ink()
{
    return Color::Hex(0x24160c);
}

void PathCircle(cairo_t* cr, Pt c, double r)
{
    // A new subpath keeps the circle from joining the previous point, so several circles can share
    // one path and one fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void PathEllipse(cairo_t* cr, Pt c, double rx, double ry, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle);
    // The scale only shapes the arc. The path keeps its shape after restore, and later strokes are
    // not stretched.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void PathCapsule(cairo_t* cr, Pt a, double ra, Pt b, double rb)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    // If the centres coincide or one circle lies inside the other, only the larger circle is
    // drawn.
    if (d < 1e-6 || d <= std::fabs(ra - rb))
    {
        PathCircle(cr, d < 1e-6 || ra >= rb ? a : b, std::max(ra, rb));
        return;
    }
    const double base = std::atan2(dy, dx);
    // off is the angle of the tangent points from the centre line. For equal radii it is π/2, so
    // each end contributes a half circle.
    const double off = std::acos((ra - rb) / d);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x, b.y, rb, base - off, base + off);
    cairo_arc(cr, a.x, a.y, ra, base + off, base + 2 * kPi - off);
    cairo_close_path(cr);
}

namespace
{
void CatmullSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3, double t)
{
    // The endpoint tangents are scaled by t/6. Tension 0 puts the control points on the ends and
    // gives straight segments.
    const Pt c1 = p1 + (p2 - p0) * (t / 6.0);
    const Pt c2 = p2 - (p3 - p1) * (t / 6.0);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}
} // namespace

void PathSmoothClosed(cairo_t* cr, const std::vector<Pt>& pts, double tension)
{
    const size_t n = pts.size();
    if (n < 3)
        return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // Indices wrap, so the segment from the last point back to pts[0] is smoothed too. Fewer than
    // 3 points draw nothing.
    for (size_t i = 0; i < n; ++i)
        CatmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], tension);
    cairo_close_path(cr);
}

void PathSmoothOpen(cairo_t* cr, const std::vector<Pt>& pts, double tension)
{
    const size_t n = pts.size();
    if (n < 2)
        return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // At the ends the endpoint stands in for the missing neighbour.
        const Pt p0 = i == 0 ? pts[0] : pts[i - 1];
        const Pt p3 = i + 2 < n ? pts[i + 2] : pts[n - 1];
        CatmullSegment(cr, p0, pts[i], pts[i + 1], p3, tension);
    }
}

void PathPolygon(cairo_t* cr, const std::vector<Pt>& pts)
{
    if (pts.empty())
        return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Limiting r to half the shorter side keeps the corner arcs from overlapping.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ShadeDir(cairo_t* cr, const Color& base, double outlineWidth, double lightAngle, const Color& outline,
              double shading)
{
    // The path is copied because filling and clipping use it up, and the outline needs it again
    // afterwards.
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    SetColor(cr, base);
    cairo_fill_preserve(cr);
    // Skipped when the extents have no area, which would give a zero-length gradient.
    if (shading > 0 && x2 > x1 && y2 > y1)
    {
        cairo_save(cr);
        cairo_clip(cr);
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const double r = std::hypot(x2 - x1, y2 - y1) / 2;
        // The light vector points toward the light. With Shade's -30 degrees it is (0.5, -0.866),
        // upper right, so the highlight stop at 0 lands there and the dark stop at 1 falls to the
        // lower left.
        const double lx = -std::sin(lightAngle), ly = -std::cos(lightAngle);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx + lx * r, cy + ly * r, cx - lx * r, cy - ly * r);
        cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 0.97, 0.85, shading * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.55, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 1.0, 0.1, 0.02, 0.08, shading * 1.2);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // The restore above has removed the clip. The copied path is redrawn so the outline lies on
    // top of the shading. The function ends with an empty path, so callers build a new one after
    // each call.
    cairo_new_path(cr);
    if (outlineWidth > 0)
    {
        cairo_append_path(cr, path);
        Stroke(cr, outline, outlineWidth);
    }
    cairo_path_destroy(path);
    cairo_new_path(cr);
}

void Shade(cairo_t* cr, const Color& base, double outlineWidth, const Color& outline, double shading)
{
    ShadeDir(cr, base, outlineWidth, Rad(-30), outline, shading);
}

void Fill(cairo_t* cr, const Color& c)
{
    SetColor(cr, c);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, const Color& c, double width)
{
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    // Joins and caps are set on every call because they persist on the context.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void SoftBlob(cairo_t* cr, Pt c, double r, const Color& inner, double falloffPower)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
    // Nine stops with alpha inner.a × (1 - t)^falloffPower. The last stop is 0, so the edge
    // vanishes.
    for (int i = 0; i <= 8; ++i)
    {
        const double t = i / 8.0;
        const double a = inner.a * std::pow(1 - t, falloffPower);
        cairo_pattern_add_color_stop_rgba(g, t, inner.r, inner.g, inner.b, a);
    }
    cairo_set_source(cr, g);
    PathCircle(cr, c, r);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void PixelPass(Canvas& canvas, int x0, int y0, int w, int h, const std::function<Color(int, int, Color)>& f)
{
    // Writes are bracketed by BeginPixels and EndPixels. Each pixel is read just before it is
    // replaced, so f sees the existing value.
    canvas.BeginPixels();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            canvas.Set(x, y, f(x, y, canvas.Get(x, y)));
    canvas.EndPixels();
}

namespace
{
struct Faces
{
    FT_Library library = nullptr;
    // Indexed by int(Face), in the order of the file list below.
    cairo_font_face_t* faces[5] = {};
};

Faces& LoadedFaces()
{
    static Faces faces;
    static std::once_flag once;
    // std::call_once loads the fonts once, even with several threads. If the lambda throws, the
    // flag stays unset and a later call tries again.
    std::call_once(
        once,
        []
        {
            if (FT_Init_FreeType(&faces.library))
                throw std::runtime_error("cannot start FreeType");
            const char* files[5] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf",
                                    "DejaVuSansCondensed-Bold.ttf", "DejaVuSansMono-Bold.ttf"};
            for (int i = 0; i < 5; ++i)
            {
                const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + files[i];
                FT_Face face = nullptr;
                if (FT_New_Face(faces.library, path.c_str(), 0, &face))
                    throw std::runtime_error("missing font " + path + " (package fonts-dejavu-core)");
                faces.faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
            }
        });
    return faces;
}
} // namespace

void SetFace(cairo_t* cr, Face face, double size)
{
    cairo_set_font_face(cr, LoadedFaces().faces[int(face)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off and antialiasing is grey, so glyph shapes are not snapped to the pixel grid.
    // cairo keeps its own copy of the options, so they can be destroyed here.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void PathText(cairo_t* cr, const std::string& text, double x, double y)
{
    cairo_move_to(cr, x, y);
    // Adds the glyph outlines to the current path with the baseline starting at (x, y), ready for
    // Shade or Fill.
    cairo_text_path(cr, text.c_str());
}

TextBox MeasureText(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Uses the face and size currently set on cr. y_bearing is negative for ink above the
    // baseline.
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

} // namespace pg
