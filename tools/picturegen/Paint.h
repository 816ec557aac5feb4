// Drawing helpers shared by every picture: shapes as cairo paths, cartoon shading with a dark
// outline, smooth curves through points, the lettering font, and per-pixel texture passes.
#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace pg
{

struct Pt
{
    double x = 0, y = 0;
};

inline Pt operator+(Pt a, Pt b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double k)
{
    return {a.x * k, a.y * k};
}
Pt Lerp(Pt a, Pt b, double t);
// Point at distance len from p in direction angle (radians; 0 points down, positive turns
// towards +x), the convention of the skeletons.
Pt Polar(Pt p, double angle, double len);

constexpr double kPi = 3.14159265358979323846;
inline double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// The outline colour of every drawn thing: warm near-black.
Color Ink();

// Paths (they add to the current path; nothing is drawn).
void PathCircle(cairo_t* cr, Pt c, double r);
void PathEllipse(cairo_t* cr, Pt c, double rx, double ry, double angle = 0);
// Two circles joined by their outer tangents: a limb.
void PathCapsule(cairo_t* cr, Pt a, double ra, Pt b, double rb);
// Smooth closed curve through the points (Catmull-Rom).
void PathSmoothClosed(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
// Smooth open curve through the points.
void PathSmoothOpen(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
void PathPolygon(cairo_t* cr, const std::vector<Pt>& pts);
void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Fills the current path with base, shades it (light from the upper left: a lighter top, a darker
// bottom) and strokes it with the outline. The path is consumed.
void Shade(cairo_t* cr, const Color& base, double outlineWidth, const Color& outline = Ink(),
           double shading = 0.35);
// As Shade, with the light coming from the given direction (radians, 0 = from above).
void ShadeDir(cairo_t* cr, const Color& base, double outlineWidth, double lightAngle, const Color& outline,
              double shading);
// Fill only, no outline.
void Fill(cairo_t* cr, const Color& c);
void Stroke(cairo_t* cr, const Color& c, double width);

// A soft round blob: radial gradient from inner colour at the centre to transparent at r.
void SoftBlob(cairo_t* cr, Pt c, double r, const Color& inner, double falloffPower = 1.0);

// Per-pixel pass over a rectangle of the canvas: f gets (x, y, current colour) and returns the
// new colour. Used for textures and lighting that cairo's paths cannot express.
void PixelPass(Canvas& canvas, int x0, int y0, int w, int h, const std::function<Color(int, int, Color)>& f);

// Lettering from the DejaVu faces shipped by fonts-dejavu-core, loaded straight from the file so
// that the result does not depend on the machine's font configuration.
enum class Face
{
    Sans,
    SansBold,
    SerifBold,
    SansCondensedBold,
    MonoBold, // slab-serifed narrow letters that fill a wide cell
};
void SetFace(cairo_t* cr, Face face, double size);
// Adds the text's outline to the current path with its baseline's left end at (x, y).
void PathText(cairo_t* cr, const std::string& text, double x, double y);
// Width of the text's ink box and its left bearing.
struct TextBox
{
    double x, y, w, h, advance;
};
TextBox MeasureText(cairo_t* cr, const std::string& text);

} // namespace pg
