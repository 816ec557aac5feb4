// Level objects: wheel, border, fruit and sparkle, particle blobs, lamp glow and the acid drips.
#include "Objects.h"

#include "Lettering.h"
#include "Noise.h"
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// Shared by the wheel body and the grit of the crumbling frames, so the dust matches the stone.
const Color kWheelStone = Color::Hex(0x9d9080);

// 26 points around the circle. Indices 3, 10, 17 and 24 are pulled in to 0.93 of the radius as
// chips, and the rest are jittered between 0.975 and 1.0. The seeded Rng makes one seed always
// give one outline.
std::vector<Pt> WheelRim(Pt c, double r, uint32_t seed)
{
    Rng rng(seed);
    std::vector<Pt> pts;
    const int n = 26;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * kPi * i / n;
        const double k = (i % 7 == 3) ? 0.93 : rng.Range(0.975, 1.0);
        pts.push_back({c.x + std::cos(a) * r * k, c.y + std::sin(a) * r * k});
    }
    return pts;
}

// The wedges the wheel breaks into: jagged lines from the hub to the rim.
std::vector<std::vector<Pt>> WheelPieces(Pt c, double r)
{
    // The fixed seed 77 ignores the wheel's seed, so the break lines are the same in every use.
    // Each of the 6 spokes gets 5 points from the hub out to 1.15 r, past the rim's largest radius
    // of 1.0 r, so the wedges cover the whole disk.
    const int n = 6;
    Rng rng(77);
    std::vector<std::vector<Pt>> edges(n);
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * kPi * i / n + rng.Range(-0.25, 0.25);
        for (int k = 0; k <= 4; ++k)
        {
            const double t = k / 4.0;
            // No wobble at the ends keeps the first point exactly on the hub and the last on the
            // straight spoke.
            const double wob = k == 0 || k == 4 ? 0 : rng.Range(-0.18, 0.18);
            edges[i].push_back(
                {c.x + std::cos(a + wob) * r * 1.15 * t, c.y + std::sin(a + wob) * r * 1.15 * t});
        }
    }
    std::vector<std::vector<Pt>> pieces;
    for (int i = 0; i < n; ++i)
    {
        // Each piece runs out along spoke i and back along spoke i+1 reversed, giving 10 points
        // with the hub at both ends. Neighbouring pieces share the very same spoke points, so they
        // meet without gaps.
        std::vector<Pt> poly = edges[i];
        const std::vector<Pt>& next = edges[(i + 1) % n];
        poly.insert(poly.end(), next.rbegin(), next.rend());
        pieces.push_back(poly);
    }
    return pieces;
}
} // namespace

// Shade and Stroke consume the current path, so each part builds its own path. The order also sets
// the layering: body, rings, chisel marks, axle hole, notch.
void DrawWheel(cairo_t* cr, Pt c, double r, uint32_t seed)
{
    const std::vector<Pt> rim = WheelRim(c, r, seed);
    PathSmoothClosed(cr, rim, 0.6);
    Shade(cr, kWheelStone, std::max(1.5, r * 0.08), Ink(), 0.5);
    // Worn tread ring, chisel marks and the square axle hole.
    PathCircle(cr, c, r * 0.78);
    Stroke(cr, Ink().WithAlpha(0.3), std::max(1.0, r * 0.05));
    PathCircle(cr, c, r * 0.82);
    Stroke(cr, Color{1, 1, 1, 0.18}, std::max(0.8, r * 0.04));
    // seed + 5 starts a separate stream, so the marks do not reuse the rim's jitter.
    Rng rng(seed + 5);
    for (int i = 0; i < 9; ++i)
    {
        const double a = rng.Range(0, 2 * kPi), d = rng.Range(0.35, 0.7) * r;
        const Pt p{c.x + std::cos(a) * d, c.y + std::sin(a) * d};
        // Each mark is its own subpath, and all nine are stroked together below.
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + std::cos(a + 1.4) * r * 0.12, p.y + std::sin(a + 1.4) * r * 0.12);
    }
    Stroke(cr, Ink().WithAlpha(0.35), std::max(0.8, r * 0.04));
    const double h = r * 0.2;
    // The rotation only places the square hole. The path keeps its shape after restore, and Shade
    // then strokes it with an unrotated line width.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, 0.2);
    PathRoundRect(cr, -h, -h, 2 * h, 2 * h, h * 0.3);
    cairo_restore(cr);
    Shade(cr, Color::Hex(0x2d241c), std::max(1.0, r * 0.06), Ink(), 0.0);
    // A light notch on the rim makes the turning visible.
    PathCircle(cr, {c.x + r * 0.55, c.y - r * 0.5}, r * 0.09);
    Fill(cr, Color{1, 1, 1, 0.35});
}

// Ten 64-pixel frames. The pitch of 66 leaves a 2-pixel gap, and 5 × 66 by 2 × 66 is the 330 × 132
// picture.
Picture MakeWheelPicture()
{
    Picture pic("wheel.tga", 330, 132);
    constexpr double kR = 27;
    // The whole wheel, drawn once and broken into pieces for the crumbling frames.
    Canvas whole(64, 64);
    // Drawn once offscreen with seed 1. Every piece clips its pixels from this same image, so the
    // frames stay consistent.
    DrawWheel(whole.Cr(), {32, 32}, kR, 1);
    const auto pieces = WheelPieces({32, 32}, kR);
    CellGrid g = Grid(64, 64, 5, 10);
    g.x0 = 1;
    g.y0 = 1;
    g.pitchX = 66;
    g.pitchY = 66;
    g.guideColumns = {32};
    g.guideRows = {32, 59};
    for (int f = 0; f < 10; ++f)
    {
        DrawCell(
            pic, g.CellX(f), g.CellY(f), 64, 64,
            [&](cairo_t* cr)
            {
                if (f == 0)
                {
                    cairo_set_source_surface(cr, whole.Surface(), 0, 0);
                    cairo_paint(cr);
                    return;
                }
                // 1 to 4: cracks spread; 5 to 9: the pieces part, sink and crumble.
                const double crack = std::min(1.0, f / 4.0);
                const double apart = std::max(0.0, (f - 4) / 5.0);
                // Reseeded in every frame, so each piece turns the same way throughout and only
                // the angle grows with apart. The first dust specks also keep their places from
                // frame to frame.
                Rng rng(300);
                for (size_t i = 0; i < pieces.size(); ++i)
                {
                    const auto& poly = pieces[i];
                    // poly[2] is the middle of spoke i and poly[size - 3] = poly[7] the middle of
                    // spoke i + 1. Their midpoint points from the hub into the wedge, giving the
                    // direction the piece moves apart.
                    const Pt mid = Lerp(poly[2], poly[poly.size() - 3], 0.5);
                    const Pt dir = mid - Pt{32, 32};
                    // At least 1 avoids dividing by zero if mid lands on the hub.
                    const double len = std::max(1.0, std::hypot(dir.x, dir.y));
                    const double spread = apart * 9;
                    // Sinking grows with the square of apart, and i % 3 sets rates of 0.7, 1.0 and
                    // 1.3. At f = 9 the pieces have sunk 9.8, 14 and 18.2 pixels.
                    const double sink = apart * apart * 14 * (0.7 + 0.3 * (i % 3));
                    const double turn = apart * rng.Range(-0.8, 0.8);
                    const double shrink = 1 - apart * apart * 0.45;
                    // Moves the hub, rotates and scales about it, then shifts back, so turning and
                    // shrinking centre on (32, 32) while the piece drifts and sinks.
                    cairo_save(cr);
                    cairo_translate(cr, 32 + dir.x / len * spread, 32 + dir.y / len * spread + sink);
                    cairo_rotate(cr, turn);
                    cairo_scale(cr, shrink, shrink);
                    cairo_translate(cr, -32, -32);
                    PathPolygon(cr, poly);
                    cairo_clip(cr);
                    cairo_set_source_surface(cr, whole.Surface(), 0, 0);
                    // Fully opaque until apart passes 0.7, then fading: at apart = 1 the alpha is
                    // 1 - 0.3 × 1.5 = 0.55.
                    cairo_paint_with_alpha(cr, 1 - std::max(0.0, apart - 0.7) * 1.5);
                    cairo_restore(cr);
                }
                // Cracks along the piece edges, growing from the hub.
                if (apart == 0)
                    for (const auto& poly : pieces)
                    {
                        // Walks out along spoke i, whose points are poly[0] to poly[4]. f = 1
                        // draws 1 segment and f = 4 all 4, from the hub outward.
                        const int n = std::max(1, int(std::round(crack * 4)));
                        cairo_move_to(cr, poly[0].x, poly[0].y);
                        for (int k = 1; k <= n; ++k)
                            cairo_line_to(cr, poly[k].x, poly[k].y);
                        Stroke(cr, Ink(), 1.4);
                    }
                // Dust and grit.
                for (int k = 0; k < int(apart * 14); ++k)
                {
                    PathCircle(cr, {rng.Range(8, 56), 58 - rng.Range(0, 10) * apart}, rng.Range(0.8, 2.0));
                    Fill(cr, kWheelStone.Darker(rng.Range(0, 0.4)).WithAlpha(0.8));
                }
            });
    }
    // The grid's layout is recorded with the picture after all the cells are drawn.
    pic.grids.push_back(g);
    return pic;
}

namespace
{
void Leaf(cairo_t* cr, Pt base, double angle, double len, const Color& c)
{
    // The leaf is built along the local x axis from base to tip and placed by the transform.
    // Restoring before Shade keeps the path but uses an untransformed outline width.
    cairo_save(cr);
    cairo_translate(cr, base.x, base.y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.8, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.7, len * 0.25, len * 0.3, len * 0.25, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    Shade(cr, c, 1.5, Ink(), 0.3);
}

void Stem(cairo_t* cr, Pt a, Pt b)
{
    // The same curve is stroked twice, dark and wide, then brown and narrow, so the stem gets an
    // outline. The path is rebuilt because Stroke consumes it.
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x, a.y - 3, b.x - 2, b.y + 2, b.x, b.y);
    Stroke(cr, Ink(), 3.5);
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x, a.y - 3, b.x - 2, b.y + 2, b.x, b.y);
    Stroke(cr, Color::Hex(0x6b4a22), 1.8);
}
} // namespace

void DrawFruit(cairo_t* cr, int kind, double x, double y)
{
    // The translation makes every kind draw in cell-local 0 to 64 coordinates. Any kind outside 0
    // to 4 falls to the default and draws cherries.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (kind)
    {
    case 0: // Frost berries: freeze the dinosaurs.
        // Each berry is shaded and highlighted before the next one, so later berries overlap
        // earlier ones.
        for (const Pt p : {Pt{24, 36}, Pt{40, 36}, Pt{32, 24}, Pt{32, 44}})
        {
            PathCircle(cr, p, 10);
            Shade(cr, Color::Hex(0x7fd4f4), 2.2, Ink(), 0.5);
            PathCircle(cr, p + Pt{-3, -4}, 2.6);
            Fill(cr, {1, 1, 1, 0.8});
        }
        // Six spokes 60 degrees apart make the frost star. They are built as separate subpaths and
        // stroked once.
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * kPi / 3;
            cairo_move_to(cr, 32, 34);
            cairo_line_to(cr, 32 + std::cos(a) * 7, 34 + std::sin(a) * 7);
        }
        Stroke(cr, Color{1, 1, 1, 0.9}, 1.6);
        Stem(cr, {32, 15}, {36, 7});
        Leaf(cr, {34, 11}, -0.4, 14, Color::Hex(0x6fb0c0));
        break;
    case 1: // A joint of meat on the bone: an extra life.
        // The nested transform lays the bone along the local x axis, tilted by -0.6 rad. The shaft
        // and four knuckle circles are shaded in one call, then the meat is shaded over them.
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, -0.6);
        PathCapsule(cr, {-22, 0}, 4, {20, 0}, 4);
        PathCircle(cr, {-24, -4}, 5);
        PathCircle(cr, {-24, 4}, 5);
        PathCircle(cr, {24, -4}, 5);
        PathCircle(cr, {24, 4}, 5);
        Shade(cr, Color::Hex(0xf4ead2), 2.2, Ink(), 0.4);
        PathEllipse(cr, {0, 0}, 17, 13, 0);
        Shade(cr, Color::Hex(0xb8452a), 2.4, Ink(), 0.5);
        PathEllipse(cr, {-3, -4}, 10, 5, 0);
        Fill(cr, Color::Hex(0xe07a52, 0.8));
        cairo_restore(cr);
        break;
    case 2: // Apple.
        // Ten points through a closed smooth curve. The inward dips at (32, 20) and (32, 50) shape
        // the top and the bottom of the apple.
        PathSmoothClosed(cr, {{32, 20},
                              {44, 16},
                              {54, 28},
                              {50, 46},
                              {38, 54},
                              {32, 50},
                              {26, 54},
                              {14, 46},
                              {10, 28},
                              {20, 16}});
        Shade(cr, Color::Hex(0xe0392b), 2.4, Ink(), 0.5);
        PathEllipse(cr, {21, 28}, 4, 6, 0.4);
        Fill(cr, {1, 1, 1, 0.55});
        Stem(cr, {32, 20}, {35, 9});
        Leaf(cr, {34, 13}, -0.5, 15, Color::Hex(0x5ea83a));
        break;
    case 3: // Pear.
        PathSmoothClosed(cr, {{32, 14},
                              {38, 18},
                              {40, 30},
                              {50, 42},
                              {44, 54},
                              {32, 56},
                              {20, 54},
                              {14, 42},
                              {24, 30},
                              {26, 18}});
        Shade(cr, Color::Hex(0xb9d14a), 2.4, Ink(), 0.5);
        PathEllipse(cr, {24, 42}, 3.5, 6, 0.3);
        Fill(cr, {1, 1, 1, 0.5});
        Stem(cr, {32, 15}, {30, 6});
        break;
    case 4: // Grapes.
        // The grapes are drawn top row first, so lower grapes overlap the ones above them.
        for (const Pt p :
             {Pt{26, 22}, Pt{38, 22}, Pt{20, 32}, Pt{32, 32}, Pt{44, 32}, Pt{26, 42}, Pt{38, 42}, Pt{32, 51}})
        {
            PathCircle(cr, p, 7);
            Shade(cr, Color::Hex(0x8a3fb0), 1.8, Ink(), 0.5);
            PathCircle(cr, p + Pt{-2, -2.5}, 1.8);
            Fill(cr, {1, 1, 1, 0.6});
        }
        Stem(cr, {32, 16}, {33, 6});
        Leaf(cr, {33, 11}, 0.2, 16, Color::Hex(0x5ea83a));
        break;
    default: // Cherries.
        // The two stems meet at (38, 10). Like Stem, they are drawn dark and wide, then green and
        // narrow, and the curves are rebuilt because Stroke consumes the path.
        cairo_move_to(cr, 22, 44);
        cairo_curve_to(cr, 24, 30, 30, 16, 38, 10);
        cairo_move_to(cr, 42, 40);
        cairo_curve_to(cr, 40, 28, 38, 18, 38, 10);
        Stroke(cr, Ink(), 3.4);
        cairo_move_to(cr, 22, 44);
        cairo_curve_to(cr, 24, 30, 30, 16, 38, 10);
        cairo_move_to(cr, 42, 40);
        cairo_curve_to(cr, 40, 28, 38, 18, 38, 10);
        Stroke(cr, Color::Hex(0x5e8a2a), 1.8);
        for (const Pt p : {Pt{21, 46}, Pt{43, 42}})
        {
            PathCircle(cr, p, 10);
            Shade(cr, Color::Hex(0xc8182e), 2.2, Ink(), 0.5);
            PathCircle(cr, p + Pt{-3, -4}, 2.6);
            Fill(cr, {1, 1, 1, 0.6});
        }
        Leaf(cr, {38, 11}, -0.3, 15, Color::Hex(0x5ea83a));
        break;
    }
    cairo_restore(cr);
}

namespace
{
void Sparkle(cairo_t* cr, Pt c, double r)
{
    // The soft glow goes under the star. The star's 8 points alternate between 0.95 r and 0.28 r
    // every 45 degrees, giving four long rays.
    SoftBlob(cr, c, r, Color::Hex(0xfff6c0, 0.8));
    std::vector<Pt> star;
    for (int k = 0; k < 8; ++k)
    {
        const double a = k * kPi / 4;
        const double rr = k % 2 ? r * 0.28 : r * 0.95;
        star.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    PathPolygon(cr, star);
    Fill(cr, Color::Hex(0xfffbe8));
}

Picture MakeBonus()
{
    Picture pic("bonus.tga", 448, 64);
    // Six 64-pixel fruit cells fill x = 0 to 384. Each region lists left, top, right, bottom, and
    // the sparkle sits alone at x = 423 in the spare width.
    for (int k = 0; k < 6; ++k)
    {
        DrawCell(pic, 64 * k, 0, 64, 64, [&](cairo_t* cr) { DrawFruit(cr, k, 0, 0); });
        pic.regions.push_back({"kind " + std::to_string(k), 64 * k, 0, 64 * k + 64, 64});
    }
    DrawCell(pic, 423, 9, 16, 16, [](cairo_t* cr) { Sparkle(cr, {8, 8}, 8); });
    pic.regions.push_back({"sparkle", 423, 9, 439, 25});
    return pic;
}

Picture MakeBorder()
{
    Picture pic("border.tga", 16, 64);
    // A column of stacked stones, seamless from one 64-pixel copy to the next.
    PixelPass(pic.canvas, 0, 0, 16, 64,
              [](int x, int y, Color)
              {
                  // The noise is periodic only along y.
                  const double n = Fbm(x / 5.0, y / 5.0, 3, 61, 0, 13);
                  // The two left columns are darkened to 0.55 and the two right ones to 0.7. shade
                  // falls from 1.1 at x = 0 to about 0.77 at x = 15.
                  const double edge = x < 2 ? 0.55 : (x > 13 ? 0.7 : 1.0);
                  const double shade = 0.75 + 0.35 * (1 - x / 16.0);
                  Color c = Color::Hex(0x6a5745).Scale((0.8 + 0.4 * n) * edge * shade);
                  // Every 32 rows a stone ends: rows 0 and 31 form a dark joint and row 1 a bright
                  // lip below it.
                  const int joint = y % 32;
                  if (joint == 0 || joint == 31)
                      c = c.Scale(0.45);
                  if (joint == 1)
                      c = c.Scale(1.25);
                  return c.WithAlpha(1);
              });
    cairo_t* cr = pic.canvas.Cr();
    // Drawn after the pixel pass, so the dark line lies over the noise on the right edge.
    cairo_move_to(cr, 15.5, 0);
    cairo_line_to(cr, 15.5, 64);
    Stroke(cr, Ink(), 1);
    return pic;
}

// A soft particle, hot in the middle.
Picture MakeBlob(const std::string& name, const Color& core, const Color& rim)
{
    Picture pic(name, 64, 64);
    PixelPass(pic.canvas, 0, 0, 64, 64,
              [&](int x, int y, Color)
              {
                  // d is the distance from the pixel centre to the middle, scaled so 1 is 31
                  // pixels out. Everything from there on is transparent.
                  const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 31;
                  if (d >= 1)
                      return Color{0, 0, 0, 0};
                  // The colour weight (1 - d)^2.5 falls faster than the alpha (1 - d)^1.6. At d =
                  // 0.5 they are about 0.18 and 0.33, so the core colour stays near the centre.
                  const double a = std::pow(1 - d, 1.6);
                  Color c = rim.Mix(core, std::pow(1 - d, 2.5));
                  return c.WithAlpha(a);
              });
    return pic;
}

// One drop of the geyser's jet: a narrow upright streak with a white core and a blue-white rim.
// The game draws a hundred of them along the jet, so together they read as one bright column.
Picture MakeJetDrop()
{
    Picture pic("geyser.tga", 64, 64);
    PixelPass(pic.canvas, 0, 0, 64, 64,
              [](int x, int y, Color)
              {
                  // Widest near the bottom, tapering to a point at the top.
                  const double v = (y + 0.5 - 2) / 60;
                  if (v <= 0 || v >= 1)
                      return Color{0, 0, 0, 0};
                  // The half width grows as v^0.6, about 4.9 at v = 0.5. The last sixth is pinched
                  // by (1 - v) × 6 so the bottom closes.
                  const double half = 7.5 * std::pow(v, 0.6) * std::min(1.0, (1 - v) * 6);
                  // The 0.01 floor avoids dividing by zero where the half width is 0.
                  const double u = std::fabs(x + 0.5 - 32) / std::max(half, 0.01);
                  if (u >= 1)
                      return Color{0, 0, 0, 0};
                  // Alpha ramps in over the outer third of the width and over the top fifth of the
                  // height.
                  const double a = std::min(1.0, (1 - u) * 3.5) * std::min(1.0, v * 5);
                  const Color rim = Color::Hex(0x9ad8ff), core = Color::Hex(0xffffff);
                  return rim.Mix(core, std::clamp((1 - u) * 1.8, 0.0, 1.0)).WithAlpha(a);
              });
    return pic;
}

Picture MakeLight()
{
    // Premultiplied warm glow: usable both added and blended as pre-multiplied colour.
    Picture pic("light.tga", 256, 256);
    PixelPass(pic.canvas, 0, 0, 256, 256,
              [](int x, int y, Color)
              {
                  // Radius 127 around the centre of the 256-pixel square.
                  const double d = std::hypot(x + 0.5 - 128, y + 0.5 - 128) / 127;
                  if (d >= 1)
                      return Color{0, 0, 0, 0};
                  // The alpha falls as (1 - d)^2. The colour turns white only very near the
                  // centre, where (1 - d)^6 is large.
                  const double f = std::pow(1 - d, 2.0);
                  const Color warm = Color::Hex(0xffd890).Mix(Color::Hex(0xffffff), std::pow(1 - d, 6));
                  return Color{warm.r, warm.g, warm.b, f};
              });
    return pic;
}

const Color kAcid = Color::Hex(0x9be22c);

// Starts at the tip, swells to a bulb of width w, and closes back at the tip. The bulb's lowest
// point is about 0.93 h below the tip: with the tip at 0.8 and h = 14 that is about 13.8, inside
// the 15-row drop picture.
void AcidDropShape(cairo_t* cr, Pt tip, double w, double h)
{
    cairo_move_to(cr, tip.x, tip.y);
    cairo_curve_to(cr, tip.x + w * 0.15, tip.y + h * 0.35, tip.x + w * 0.5, tip.y + h * 0.5, tip.x + w * 0.5,
                   tip.y + h * 0.72);
    cairo_curve_to(cr, tip.x + w * 0.5, tip.y + h * 1.0, tip.x - w * 0.5, tip.y + h * 1.0, tip.x - w * 0.5,
                   tip.y + h * 0.72);
    cairo_curve_to(cr, tip.x - w * 0.5, tip.y + h * 0.5, tip.x - w * 0.15, tip.y + h * 0.35, tip.x, tip.y);
    cairo_close_path(cr);
}

// The caller must have built the drop's path first. Shade consumes it, and the highlight is then
// drawn on top.
void AcidShade(cairo_t* cr, Pt highlight, double r)
{
    Shade(cr, kAcid, 1.4, Color::Hex(0x1f3a08), 0.4);
    PathCircle(cr, highlight, r);
    Fill(cr, Color{1, 1, 0.9, 0.75});
}

Picture MakeAcidDrop()
{
    Picture pic("aciddrop.tga", 13, 15);
    cairo_t* cr = pic.canvas.Cr();
    AcidDropShape(cr, {6.5, 0.8}, 10.5, 14);
    AcidShade(cr, {4.8, 9}, 1.3);
    return pic;
}

Picture MakeAcidDrip()
{
    // The drop swells from the ceiling (row 0) until it hangs at rows 24 to 39, centred on column 30.
    return MakeStrip("aciddrip.tga", 60, 41, 4, 9,
                     [](cairo_t* cr, int f)
                     {
                         // t shifts the ceiling goo down by up to 1 pixel as the drop swells.
                         const double t = f / 8.0;
                         // Goo along the ceiling.
                         cairo_move_to(cr, 10, 0);
                         cairo_curve_to(cr, 18, 4 + t, 42, 4 + t, 50, 0);
                         cairo_close_path(cr);
                         Shade(cr, kAcid.Darker(0.15), 1.2, Color::Hex(0x1f3a08), 0.3);
                         if (f < 6)
                         {
                             // While growing, the drop hangs from the ceiling down to row h: 6 at
                             // f = 0 and 22.25 at f = 5.
                             const double h = 6 + t * 26;
                             const double w = 6 + t * 5;
                             cairo_move_to(cr, 30 - w * 0.4, 0);
                             cairo_curve_to(cr, 30 - w * 0.5, h * 0.5, 30 - w * 0.6, h, 30, h);
                             cairo_curve_to(cr, 30 + w * 0.6, h, 30 + w * 0.5, h * 0.5, 30 + w * 0.4, 0);
                             cairo_close_path(cr);
                             AcidShade(cr, {28.5, h * 0.7}, 1.2);
                         }
                         else
                         {
                             // Necking, then the drop hangs free at rows 24 to 39.
                             const double neck = (f - 5) / 3.0;
                             cairo_move_to(cr, 27, 0);
                             cairo_curve_to(cr, 29 - neck, 10, 30 - neck * 0.5, 18, 30, 24);
                             cairo_curve_to(cr, 30 + neck * 0.5, 18, 31 + neck, 10, 33, 0);
                             cairo_close_path(cr);
                             Fill(cr, kAcid.WithAlpha(1 - neck * 0.3));
                             AcidDropShape(cr, {30, 24 - (1 - neck) * 3}, 10.5, 15 + (1 - neck) * 2);
                             AcidShade(cr, {28.3, 33}, 1.3);
                         }
                     },
                     {0, 24, 39}, {30});
}

Picture MakeAcidSplash()
{
    return MakeStrip("acidsplash.tga", 32, 16, 2, 5,
                     [](cairo_t* cr, int f)
                     {
                         // The puddle widens from 5 to 13.5 and flattens from 1.6 to 1.1 as t goes
                         // from 0 to 1.
                         const double t = f / 4.0;
                         // A flattening puddle and droplets flying out and falling back.
                         PathEllipse(cr, {16, 13.5}, 5 + t * 8.5, 1.6 - t * 0.5, 0);
                         Fill(cr, kAcid.WithAlpha(0.9 - t * 0.5));
                         for (int i = 0; i < 5; ++i)
                         {
                             const double side = i - 2;
                             const double x = 16 + side * (2 + t * 4.5);
                             // Five droplets with side -2 to 2. The middle one rises up to 10
                             // pixels, side ±1 up to 7 and side ±2 up to 6. The sine starts at
                             // sin(0.15π) ≈ 0.45 and is 0 at t = 1, so the droplets land back on
                             // row 13.
                             const double y = 13 - (std::abs(side) < 1 ? 10 : 8 - std::abs(side)) *
                                                       std::sin(kPi * (0.15 + t * 0.85));
                             PathCircle(cr, {x, y}, 1.9 - t * 0.6);
                             Shade(cr, kAcid, 0.8, Color::Hex(0x1f3a08), 0.2);
                         }
                     },
                     {15}, {16});
}
} // namespace

Pictures MakeObjectPictures()
{
    // Each picture is built on its own, and this order is the order of the returned list.
    Pictures out;
    out.push_back(MakeBorder());
    out.push_back(MakeBonus());
    out.push_back(MakeBlob("fire.tga", Color::Hex(0xfff0a0), Color::Hex(0xff5a10)));
    out.push_back(MakeJetDrop());
    out.push_back(MakeLight());
    out.push_back(MakeAcidDrop());
    out.push_back(MakeAcidDrip());
    out.push_back(MakeAcidSplash());
    return out;
}

} // namespace pg
