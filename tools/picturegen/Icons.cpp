// The game's icon: the caveman's head peering over his stone wheel. Drawn at every size the
// desktop asks for (the small ones redrawn bolder, so they still read at 16 pixels) and as SVG.
#include "Icons.h"

#include "Figure.h"
#include "Objects.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
const Color kStone = Color::Hex(0x9d9080);
const Color kSkin = Color::Hex(0xeaa56c);
const Color kHair = Color::Hex(0x3b2113);

// On a 64-unit square. Detailed: the game's own wheel and head.
void DrawDetailedIcon(cairo_t* cr)
{
    // Soft ground shadow under the wheel.
    PathEllipse(cr, {38, 61}, 21, 2.6);
    Fill(cr, Ink().WithAlpha(0.35));
    DrawWheel(cr, {38, 38}, 23.5, 1);
    // The hero behind the wheel, his hand on its rim.
    DrawHeroHead(cr, {19, 21}, 1.05, 0.0, 0.8, 1);
    PathEllipse(cr, {16.5, 42}, 5, 4.2, -0.4);
    Shade(cr, kSkin, 1.6, Ink(), 0.3);
}

// The same picture in a few bold shapes for 16 and 32 pixels: a wheel with its axle hole, a head
// with hair and an eye, outlines about one pixel wide at the size drawn.
void DrawSmallIcon(cairo_t* cr, double pixel)
{
    const double line = pixel * 1.1;
    PathCircle(cr, {38, 39}, 23);
    Shade(cr, kStone, line, Ink(), 0.45);
    PathCircle(cr, {38, 39}, 15);
    Stroke(cr, Ink().WithAlpha(0.45), line * 0.7);
    cairo_save(cr);
    cairo_translate(cr, 38, 39);
    cairo_rotate(cr, 0.2);
    PathRoundRect(cr, -5.5, -5.5, 11, 11, 2);
    cairo_restore(cr);
    Fill(cr, Color::Hex(0x2d241c));
    // Head: skin, a shock of hair over its top and back, a big nose and a dark eye looking at
    // the wheel.
    const Pt head{19, 22};
    PathCircle(cr, head, 14);
    Shade(cr, kSkin, line, Ink(), 0.25);
    cairo_save(cr);
    PathCircle(cr, head, 14);
    cairo_clip(cr);
    cairo_move_to(cr, 3, 34);
    cairo_curve_to(cr, 8, 22, 18, 16, 35, 17);
    cairo_line_to(cr, 35, 0);
    cairo_line_to(cr, 3, 0);
    cairo_close_path(cr);
    Fill(cr, kHair);
    cairo_restore(cr);
    // Tufts above the outline.
    PathPolygon(cr, {{7, 14}, {4, 6}, {12, 10}, {15, 2}, {20, 9}, {27, 4}, {27, 13}});
    Fill(cr, kHair);
    PathCircle(cr, head, 14);
    Stroke(cr, Ink(), line);
    PathCircle(cr, {32, 26}, 4.5);
    Shade(cr, kSkin, line, Ink(), 0.2);
    if (pixel < 3)
    {
        PathCircle(cr, {25.5, 21.5}, 3.4);
        Fill(cr, Color::Hex(0xfffbf0));
    }
    PathCircle(cr, {26, 21.5}, pixel < 3 ? 2.0 : 3.0);
    Fill(cr, Ink());
    // The hand on the rim.
    PathCircle(cr, {16, 43}, 5);
    Shade(cr, kSkin, line, Ink(), 0.2);
}

void DrawIcon(cairo_t* cr, int size)
{
    cairo_save(cr);
    cairo_scale(cr, size / 64.0, size / 64.0);
    if (size <= 32)
        DrawSmallIcon(cr, 64.0 / size);
    else
        DrawDetailedIcon(cr);
    cairo_restore(cr);
}
} // namespace

Pictures MakeIconPictures()
{
    Pictures pictures;
    for (int size : kIconSizes)
    {
        pictures.emplace_back("gravolith-" + std::to_string(size) + ".png", size, size);
        DrawIcon(pictures.back().canvas.Cr(), size);
    }
    return pictures;
}

bool WriteIconSvg(const std::string& path)
{
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 256, 256);
    cairo_t* cr = cairo_create(surface);
    DrawIcon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace pg
