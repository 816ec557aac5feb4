// Landscape pieces for the backdrops.
#include "Scenery.h"

#include "Noise.h"

#include <cmath>

namespace pg
{

// Builds a vertical linear gradient spanning exactly y to y + h, with the stops spaced evenly:
// stop i sits at offset i / (n - 1), so three stops land at 0, 0.5 and 1. cairo_set_source takes
// its own reference, so releasing the pattern after the fill is fine.
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, std::initializer_list<Color> stops)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    int i = 0;
    const int n = int(stops.size());
    for (const Color& c : stops)
        cairo_pattern_add_color_stop_rgba(g, n > 1 ? double(i++) / (n - 1) : 0, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Each star takes four draws in a fixed order (x, y, radius, alpha). The blob radius is 2.5 times
// the drawn radius, which gives 1 to 3.5 pixels.
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
    {
        const Pt p{rng.Range(0, w), rng.Range(0, h)};
        const double r = rng.Range(0.4, 1.4);
        SoftBlob(cr, p, r * 2.5, Color{1, 1, 0.9, rng.Range(0.4, 0.95)});
    }
}

// Splits the width into a whole number of noise cells of about featureSize pixels, with at least
// one: 800 wide with featureSize 140 gives round(5.71) = 6. The filled shape runs from the
// bottom-left corner, along the ridge sampled every 2 pixels, to the bottom-right corner.
void Ridge(cairo_t* cr, double width, double height, double baseY, double amplitude, double featureSize,
           const Color& fill, uint32_t seed, bool periodic, const Color& crest)
{
    const int cells = std::max(1, int(std::lround(width / featureSize)));
    auto ridgeY = [&](double x)
    {
        // u reaches exactly cells at x = width, and cells is the period handed to Fbm when
        // periodic is set.
        const double u = x / width * cells;
        // Centres the noise on 0.5, where the ridge sits at baseY. A noise of 0.75 with amplitude
        // 50 raises it to baseY - 25.
        return baseY - amplitude * (Fbm(u, 0.5, 4, seed, periodic ? cells : 0, 0) - 0.5) * 2;
    };
    cairo_move_to(cr, 0, height);
    for (double x = 0; x <= width; x += 2)
        cairo_line_to(cr, x, ridgeY(x));
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    Fill(cr, fill);
    // The default crest is fully transparent, so the crest line is drawn only for a visible
    // colour. It retraces the ridge 1 pixel lower in a 2-pixel stroke.
    if (crest.a > 0)
    {
        cairo_move_to(cr, 0, ridgeY(0) + 1);
        for (double x = 0; x <= width; x += 2)
            cairo_line_to(cr, x, ridgeY(x) + 1);
        Stroke(cr, crest, 2);
    }
}

// Seven overlapping soft blobs spread up to 1.2 × size sideways but only -0.3 to 0.2 × size
// vertically, so the cloud is wide and flat and bulges upwards.
void Cloud(cairo_t* cr, Pt c, double size, const Color& color, uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 7; ++i)
    {
        const Pt p{c.x + rng.Range(-1.2, 1.2) * size, c.y + rng.Range(-0.3, 0.2) * size};
        SoftBlob(cr, p, size * rng.Range(0.6, 1.0), color, 0.8);
    }
}

// The top is shifted sideways by lean × height, and w is 5% of the height. For height 100 and lean
// 0.2, the top is 20 right of the base, and the trunk is 14 pixels wide at the foot and 5 at the
// top.
void Palm(cairo_t* cr, Pt base, double height, double lean, const Color& trunk, const Color& leaves,
          bool outline)
{
    const Pt top{base.x + lean * height, base.y - height};
    const Pt mid{base.x + lean * height * 0.2, base.y - height * 0.55};
    const double w = height * 0.05;
    cairo_move_to(cr, base.x - w * 1.4, base.y);
    cairo_curve_to(cr, mid.x - w, mid.y, top.x - w * 0.6, top.y + height * 0.1, top.x - w * 0.5, top.y);
    cairo_line_to(cr, top.x + w * 0.5, top.y);
    cairo_curve_to(cr, top.x + w * 0.6, top.y + height * 0.1, mid.x + w, mid.y, base.x + w * 1.4, base.y);
    cairo_close_path(cr);
    if (outline)
        Shade(cr, trunk, 2, Ink(), 0.35);
    else
        Fill(cr, trunk);
    // Rings on the trunk.
    if (outline)
    {
        // Eight rings at t = 1/9 to 8/9 of the height drift sideways by t², roughly following the
        // trunk's curve. Each slants 2 pixels up to the right, and all are stroked in one
        // translucent pass.
        for (int i = 1; i < 9; ++i)
        {
            const double t = i / 9.0;
            const Pt p{base.x + (top.x - base.x) * t * t * 0.8 + lean * 0, base.y - height * t};
            cairo_move_to(cr, p.x - w * 1.2, p.y);
            cairo_line_to(cr, p.x + w * 1.2, p.y - 2);
        }
        Stroke(cr, Ink().WithAlpha(0.35), 1.2);
    }
    for (int i = 0; i < 7; ++i)
    {
        // Seven fronds fan out in 0.5-radian steps, from 1.5 radians left to 1.5 right of straight
        // up (-π/2, since cairo's y points down), tilted by half the lean.
        const double a = -kPi / 2 + (i - 3) * 0.5 + lean * 0.5;
        // (i * 7) % 3 cycles 0, 1, 2, giving lengths of 0.45, 0.53 and 0.61 of the height in turn.
        const double len = height * (0.45 + 0.08 * ((i * 7) % 3));
        // The len * 0.35 term pulls every tip down so the fronds droop.
        const Pt end{top.x + std::cos(a) * len, top.y + std::sin(a) * len * 0.6 + len * 0.35};
        const Pt ctrl{top.x + std::cos(a) * len * 0.5, top.y + std::sin(a) * len * 0.5 - len * 0.15};
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, ctrl.x, ctrl.y - len * 0.1, end.x, end.y - len * 0.2, end.x, end.y);
        cairo_curve_to(cr, end.x - std::cos(a) * len * 0.2, end.y - len * 0.05, ctrl.x, ctrl.y + len * 0.12,
                       top.x, top.y + 3);
        cairo_close_path(cr);
        if (outline)
            Shade(cr, leaves, 1.8, Ink(), 0.35);
        else
            Fill(cr, leaves);
    }
}

// Angle 0 points straight up. The control point is pushed sideways by f × 0.1 × size, so the outer
// fronds bend outwards.
void Fern(cairo_t* cr, Pt base, double size, double angle, const Color& color, bool outline)
{
    for (int f = -2; f <= 2; ++f)
    {
        const double a = angle + f * 0.45;
        const Pt tip{base.x + std::sin(a) * size, base.y - std::cos(a) * size};
        const Pt ctrl{base.x + std::sin(a) * size * 0.6 + f * size * 0.1, base.y - std::cos(a) * size * 0.8};
        // Leaflets along the frond.
        for (int k = 1; k < 8; ++k)
        {
            const double t = k / 8.0;
            const Pt p = Lerp(Lerp(base, ctrl, t), Lerp(ctrl, tip, t), t);
            // Leaflets shrink towards the tip: 0.146 × size at t = 1/8 and 0.062 × size at t =
            // 7/8.
            const double l = size * 0.16 * (1 - t * 0.7);
            for (int s = -1; s <= 1; s += 2)
            {
                // (cos a, sin a) is perpendicular to the frond's direction (sin a, -cos a), so s =
                // -1 and +1 put one leaflet on each side.
                PathEllipse(cr, {p.x + std::cos(a) * s * l * 0.6, p.y + std::sin(a) * s * l * 0.6}, l * 0.65,
                            l * 0.28, a + s * 0.5);
                if (outline)
                    Shade(cr, color, 1, Ink(), 0.3);
                else
                    Fill(cr, color);
            }
        }
        cairo_move_to(cr, base.x, base.y);
        cairo_curve_to(cr, ctrl.x, ctrl.y, ctrl.x, ctrl.y, tip.x, tip.y);
        Stroke(cr, outline ? Ink() : color, outline ? 1.6 : 1.2);
    }
}

void Volcano(cairo_t* cr, Pt base, double width, double height, const Color& body, bool glowing)
{
    const double top = base.y - height;
    cairo_move_to(cr, base.x - width / 2, base.y);
    cairo_curve_to(cr, base.x - width * 0.3, base.y - height * 0.3, base.x - width * 0.12, top + height * 0.1,
                   base.x - width * 0.08, top);
    cairo_line_to(cr, base.x + width * 0.08, top);
    cairo_curve_to(cr, base.x + width * 0.12, top + height * 0.1, base.x + width * 0.3, base.y - height * 0.3,
                   base.x + width / 2, base.y);
    cairo_close_path(cr);
    Fill(cr, body);
    if (glowing)
    {
        // Three lava streaks run from the crater down to 0.6 of the height. Their ends spread from
        // 0.14 × width left of centre to 0.1 right, and they thin from 2.5 to 1.5 pixels.
        SoftBlob(cr, {base.x, top}, width * 0.2, Color::Hex(0xff7a20, 0.8));
        for (int i = 0; i < 3; ++i)
        {
            cairo_move_to(cr, base.x - width * 0.03 + i * width * 0.03, top + 2);
            cairo_curve_to(cr, base.x - width * 0.05 + i * width * 0.04, top + height * 0.25,
                           base.x - width * 0.1 + i * width * 0.08, top + height * 0.45,
                           base.x - width * 0.14 + i * width * 0.12, top + height * 0.6);
            Stroke(cr, Color::Hex(0xff6a18, 0.8), 2.5 - i * 0.5);
        }
    }
}

void Moon(cairo_t* cr, Pt c, double r)
{
    SoftBlob(cr, c, r * 3, Color{1, 0.95, 0.8, 0.25});
    PathCircle(cr, c, r);
    Fill(cr, Color::Hex(0xfff4d6));
    // Both craters go into one path, so a single fill darkens them together.
    PathCircle(cr, {c.x - r * 0.3, c.y + r * 0.2}, r * 0.2);
    PathCircle(cr, {c.x + r * 0.35, c.y - r * 0.25}, r * 0.13);
    Fill(cr, Color::Hex(0xe8d8b0));
}

void Wrapped(double width, const std::function<void(double dx)>& f)
{
    // A shape crossing either edge also appears at the opposite side. Later copies paint over
    // earlier ones.
    f(-width);
    f(0);
    f(width);
}

} // namespace pg
