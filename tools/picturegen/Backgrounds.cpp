// The level backgrounds of the three worlds, one of each kind the level settings can ask for:
// parallax (near strip over far strip, each repeating every 510 rows), tiled (repeating across
// and down) and plain scrolling (one tall picture).
#include "Lettering.h"
#include "Noise.h"
#include "Picture.h"
#include "Scenery.h"
#include "TileArt.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// Height of each parallax strip: near in rows 0 to 509, far in rows 512 to 1021, with two blank
// rows between.
constexpr int kStrip = 510;

// A few leaves hanging from a creeper, for the far jungle strip.
void HangingLeaves(cairo_t* cr, double x, double y, Rng& rng)
{
    // Four leaves per call, each taking two draws, so a copied generator reproduces the same
    // leaves.
    for (int i = 0; i < 4; ++i)
    {
        const double a = rng.Range(-2.6, -0.5);
        const double l = rng.Range(10, 22);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, l * 0.3, -l * 0.3, l * 0.8, -l * 0.2, l, 0);
        cairo_curve_to(cr, l * 0.7, l * 0.2, l * 0.3, l * 0.2, 0, 0);
        cairo_close_path(cr);
        // The path was built under the rotation; restoring before the fill keeps its shape and
        // only resets the transform.
        cairo_restore(cr);
        Fill(cr, Color::Hex(0x3a5a2c, 0.85));
    }
}

// Rock-like texture that repeats every w x h pixels: fbm with integer periods.
Color WallTexture(const World& w, int x, int y, int period_w, int period_h, double cell, uint32_t seed,
                  double light)
{
    // Cells per period, at least 1: 768 / 96 gives 8 and 510 / 96 rounds to 5, so one period spans
    // exactly px by py noise cells and the texture repeats every period_w by period_h pixels.
    const int px = std::max(1, int(std::lround(period_w / cell)));
    const int py = std::max(1, int(std::lround(period_h / cell)));
    const double u = x * double(px) / period_w, v = y * double(py) / period_h;
    const double n = Fbm(u, v, 5, seed, px, py);
    const CellDistances cd = Cells(u, v, seed + 9, px, py);
    Color c = w.wall.Scale((0.55 + 0.7 * n) * light);
    // Gap between the nearest and second nearest cell distance; it nears 0 on the boundary between
    // two cells, where joints are drawn.
    const double e = cd.second - cd.first;
    // Only some joints show, and in the volcano only some of them glow.
    const double show = Fbm(u, v, 2, seed + 17, px, py);
    // A joint lies within 0.04 of a boundary where the second noise is above 0.45; above 0.6 in a
    // glowing world it mixes in up to 0.7 of the accent at e = 0, otherwise it darkens to between
    // 0.75 and 0.91.
    if (e < 0.04 && show > 0.45)
        c = w.glowCracks && show > 0.6 ? c.Mix(w.accent, 0.7 * (1 - e / 0.04)) : c.Scale(0.75 + e * 4);
    // Opaque whatever the noise gives.
    return c.WithAlpha(1);
}

// Draws f three times, one period above and below, for pictures that repeat downwards.
void WrappedY(double height, const std::function<void(double dy)>& f)
{
    // One period above and below: a shape crossing the top edge reappears at the bottom and the
    // reverse, as long as it is shorter than a period.
    f(-height);
    f(0);
    f(height);
}

void FarStrip(Picture& pic, const World& w)
{
    Canvas& c = pic.canvas;
    PixelPass(c, 0, 512, 768, kStrip,
              [&](int x, int y, Color)
              {
                  // Light falls off to the sides: depth runs from 0.45 at the edges to 0.7 at x =
                  // 384, then is scaled by 0.9.
                  const double depth = 0.45 + 0.25 * std::sin(kPi * x / 768.0);
                  // y - 512 starts the texture's period at the strip's top row.
                  return WallTexture(w, x, y - 512, 768, kStrip, 96, 500 + w.number, depth * 0.9);
              });
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 512, 768, kStrip);
    cairo_clip(cr);
    // Clipped to the far strip and shifted, so the drawing below uses rows 0 to 509 of the strip.
    cairo_translate(cr, 0, 512);
    // Seeded per world, so each world differs and every run gives the same picture.
    Rng rng(600 + w.number);
    if (w.number == 1)
    {
        // Distant trunks, rounded by their shading, with creepers and clumps of leaves, in green haze.
        for (int i = 0; i < 9; ++i)
        {
            const double x = 40 + i * 85 + rng.Range(-20, 20);
            const double wd = rng.Range(22, 44);
            // Horizontal gradient across the trunk, lightest at 35 percent of its width.
            cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + wd, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.16, 0.10, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 0.35, 0.30, 0.36, 0.22, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.10, 0.13, 0.08, 0.9);
            // Ten rows over each end, so the clip and not the rectangle bounds the trunk.
            cairo_rectangle(cr, x, -10, wd, kStrip + 20);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            for (int k = 0; k < 7; ++k)
            {
                const double y = rng.Range(0, kStrip);
                const double len = rng.Range(20, 60);
                WrappedY(kStrip,
                         [&](double dy)
                         {
                             cairo_move_to(cr, x + wd * 0.3, y + dy);
                             cairo_line_to(cr, x + wd * 0.7, y + dy + len * 0.1);
                             Stroke(cr, Color::Hex(0x0c1008, 0.5), 1.5);
                         });
            }
        }
        for (int i = 0; i < 40; ++i)
        {
            const double x = rng.Range(0, 768), y = rng.Range(0, kStrip);
            const double len = rng.Range(40, 140);
            // One draw seeds the leaves, so all three wrapped copies draw the same ones and the
            // main generator advances the same amount however many draws the leaves take.
            const uint64_t leaves = rng.Next();
            // Every wrapped copy draws the same leaves, so the strip repeats without a seam.
            WrappedY(kStrip,
                     [&](double dy)
                     {
                         cairo_move_to(cr, x, y + dy);
                         cairo_curve_to(cr, x + 8, y + dy + len * 0.3, x - 8, y + dy + len * 0.6, x + 3,
                                        y + dy + len);
                         Stroke(cr, Color::Hex(0x2e4a22, 0.8), 2);
                         Rng copy(leaves);
                         for (int k = 0; k < 3; ++k)
                             HangingLeaves(cr, x, y + dy + len * (0.3 + 0.3 * k), copy);
                     });
        }
        for (int i = 0; i < 14; ++i)
        {
            const Pt p{rng.Range(0, 768), rng.Range(0, kStrip)};
            const double r = rng.Range(30, 60);
            WrappedY(kStrip,
                     [&](double dy) {
                         SoftBlob(cr, p + Pt{0, dy}, r, Color::Hex(0x3a6a2c, 0.55), 0.7);
                     });
        }
        // A faint green haze over the whole strip, laid on after the details.
        cairo_rectangle(cr, 0, 0, 768, kStrip);
        Fill(cr, Color::Hex(0x9ad090, 0.14));
    }
    else if (w.number == 2)
    {
        for (int i = 0; i < 26; ++i)
        {
            const Pt p{rng.Range(20, 748), rng.Range(0, kStrip)};
            const double glow = rng.Range(18, 40);
            WrappedY(kStrip,
                     [&](double dy)
                     {
                         SoftBlob(cr, p + Pt{0, dy}, glow, w.accent.WithAlpha(0.25));
                         // A small spike pointing 14 rows up, over its glow.
                         PathPolygon(cr, {p + Pt{-4, dy}, p + Pt{0, dy - 14}, p + Pt{4, dy}});
                         Fill(cr, w.accent.WithAlpha(0.7));
                     });
        }
    }
    else
    {
        // Falls of lava far away.
        for (int i = 0; i < 4; ++i)
        {
            // A wavering fall of lava in a wide red glow.
            const double x = 90 + i * 190 + rng.Range(-30, 30);
            const double phase = rng.Range(0, 2 * kPi);
            cairo_pattern_t* g = cairo_pattern_create_linear(x - 50, 0, x + 50, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0.2, 0.05, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.5, 0.9, 0.3, 0.05, 0.3);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.2, 0.05, 0);
            cairo_rectangle(cr, x - 50, 0, 100, kStrip);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            for (int pass = 0; pass < 2; ++pass)
            {
                cairo_move_to(cr, x, 0);
                for (int y = 0; y <= kStrip; y += 10)
                    cairo_line_to(cr, x + 5 * std::sin(2 * kPi * y / kStrip * 3 + phase), y);
                // First a wide orange stroke, then a thin yellow core over it.
                Stroke(cr, pass == 0 ? Color::Hex(0xff7a20, 0.85) : Color::Hex(0xffd070, 0.9),
                       pass == 0 ? 12 : 4);
            }
        }
        cairo_rectangle(cr, 0, 0, 768, kStrip);
        Fill(cr, Color::Hex(0x801a08, 0.12));
    }
    cairo_restore(cr);
}

void NearStrip(Picture& pic, const World& w)
{
    cairo_t* cr = pic.canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 768, kStrip);
    cairo_clip(cr);
    Rng rng(700 + w.number);
    // Rock columns down both sides, repeating every strip, open in the middle.
    for (int side = 0; side < 2; ++side)
    {
        std::vector<Pt> edge;
        const int n = 12;
        for (int i = 0; i <= n; ++i)
        {
            const double y = kStrip * double(i) / n;
            // Two full waves over the 13 points, reaching 25 to 115 before jitter; the first and
            // last points take no jitter, so the edge at y = 0 equals the one at y = 510 and the
            // columns join.
            const double reach =
                70 + 45 * std::sin(2 * kPi * i / n * 2 + side * 1.7) + (i % n == 0 ? 0 : rng.Range(-18, 18));
            edge.push_back({side == 0 ? reach : 768 - reach, y});
        }
        WrappedY(kStrip,
                 [&](double dy)
                 {
                     // The shape closes 5 pixels beyond the picture's left or right edge.
                     cairo_move_to(cr, side == 0 ? -5 : 773, edge.front().y + dy);
                     for (const Pt& p : edge)
                         cairo_line_to(cr, p.x, p.y + dy);
                     cairo_line_to(cr, side == 0 ? -5 : 773, edge.back().y + dy);
                     cairo_close_path(cr);
                     Shade(cr, w.wall.Scale(0.8), 3, Ink(), 0.35);
                 });
    }
    cairo_restore(cr);
    // Texture the columns.
    PixelPass(pic.canvas, 0, 0, 768, kStrip,
              [&](int x, int y, Color c)
              {
                  // Transparent pixels stay as they are, so only the columns drawn so far get
                  // texture.
                  if (c.a <= 0)
                      return c;
                  // y * 17 / kStrip with period 17 in y repeats the noise once per strip;
                  // brightness is scaled by 0.7 to 1.3.
                  const double n = Fbm(x / 24.0, y * 17.0 / kStrip, 4, 800 + w.number, 0, 17);
                  return Color{c.r * (0.7 + 0.6 * n), c.g * (0.7 + 0.6 * n), c.b * (0.7 + 0.6 * n), c.a};
              });
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 768, kStrip);
    cairo_clip(cr);
    for (int i = 0; i < 10; ++i)
    {
        // Even details go on the left edge and odd ones on the right, 30 to 100 pixels in.
        const double side = i % 2;
        const double x = side ? 768 - rng.Range(30, 100) : rng.Range(30, 100);
        const double y = rng.Range(0, kStrip);
        const uint64_t detail = rng.Next();
        WrappedY(
            kStrip,
            [&](double dy)
            {
                // A fresh generator per copy from the one stored seed keeps the three copies
                // identical.
                Rng local(detail);
                if (w.number == 1)
                {
                    for (int k = 0; k < 3; ++k)
                    {
                        const double len = local.Range(60, 140);
                        cairo_move_to(cr, x, y + dy);
                        cairo_curve_to(cr, x + 10, y + dy + len * 0.3, x - 10, y + dy + len * 0.6, x + 4,
                                       y + dy + len);
                        // A dark stroke 4 wide with a 2-wide foliage stroke over it gives each
                        // vine an outline.
                        Stroke(cr, Ink(), 4);
                        cairo_move_to(cr, x, y + dy);
                        cairo_curve_to(cr, x + 10, y + dy + len * 0.3, x - 10, y + dy + len * 0.6, x + 4,
                                       y + dy + len);
                        Stroke(cr, w.foliage.Darker(0.2), 2);
                    }
                }
                else if (w.number == 2)
                {
                    // A downward spike 24 wide and 40 to 80 long.
                    PathPolygon(cr, {{x - 12, y + dy}, {x + 12, y + dy}, {x, y + dy + local.Range(40, 80)}});
                    Shade(cr, w.wall.Lighter(0.15), 2, Ink(), 0.4);
                }
                else
                {
                    SoftBlob(cr, {x, y + dy}, 30, w.accent.WithAlpha(0.35));
                    PathCircle(cr, {x, y + dy}, 2.5);
                    Fill(cr, Color::Hex(0xffd080));
                }
            });
    }
    cairo_restore(cr);
}

Picture MakeParallax(const World& w)
{
    Picture pic("bg" + std::to_string(w.number) + "parallax.tga", 768, 1022);
    FarStrip(pic, w);
    NearStrip(pic, w);
    // The far region's last values are 768 and 1022, the picture's width and height, so these read
    // as corners.
    pic.regions.push_back({"near", 0, 0, 768, 510});
    pic.regions.push_back({"far", 0, 512, 768, 1022});
    return pic;
}

Picture MakeTiled(const World& w)
{
    constexpr int kW = 384, kH = 512;
    Picture pic("bg" + std::to_string(w.number) + "tiled.jpg", kW, kH);
    PixelPass(pic.canvas, 0, 0, kW, kH,
              [&](int x, int y, Color) { return WallTexture(w, x, y, kW, kH, 64, 900 + w.number, 0.8); });
    cairo_t* cr = pic.canvas.Cr();
    Rng rng(950 + w.number);
    // Details drawn wrapped both ways.
    // Many small details rather than a few big ones, so that no landmark marks the repeat.
    const int details = w.number == 1 ? 40 : 14;
    for (int i = 0; i < details; ++i)
    {
        const Pt p{rng.Range(0, kW), rng.Range(0, kH)};
        const double s = w.number == 1 ? rng.Range(0.35, 0.7) : rng.Range(0.6, 1.2);
        // Nine copies, each shifted by a whole picture, so details over an edge or a corner wrap
        // onto the opposite side.
        for (double dx : {-double(kW), 0.0, double(kW)})
            for (double dy : {-double(kH), 0.0, double(kH)})
            {
                const Pt q = p + Pt{dx, dy};
                if (w.number == 1)
                    Fern(cr, q, 40 * s, 0.3 * (i % 3 - 1), Color::Hex(0x2e4a26), false);
                else if (w.number == 2)
                {
                    SoftBlob(cr, q, 16 * s, w.accent.WithAlpha(0.3));
                    PathPolygon(cr, {q + Pt{-5 * s, 0}, q + Pt{0, -16 * s}, q + Pt{5 * s, 0}});
                    Fill(cr, w.accent.WithAlpha(0.6));
                }
                else
                    SoftBlob(cr, q, 22 * s, w.accent.WithAlpha(0.22));
            }
    }
    return pic;
}

Picture MakeScrolling(const World& w)
{
    constexpr int kW = 768, kH = 1536;
    Picture pic("bg" + std::to_string(w.number) + "scroll.jpg", kW, kH);
    cairo_t* cr = pic.canvas.Cr();
    if (w.number == 1)
    {
        VerticalGradient(cr, 0, 0, kW, kH,
                         {Color::Hex(0x7ec8f0), Color::Hex(0xc8ecd0), Color::Hex(0x4a7a40),
                          Color::Hex(0x1e3018), Color::Hex(0x120c08)});
        Cloud(cr, {180, 120}, 60, Color{1, 1, 1, 0.8}, 1);
        Cloud(cr, {560, 200}, 70, Color{1, 1, 1, 0.7}, 2);
        Ridge(cr, kW, kH, 420, 60, 160, Color::Hex(0x6a9a8a), 3, false);
        Rng rng(4);
        for (int layer = 0; layer < 3; ++layer)
        {
            const Color c = Color::Hex(0x3e6a34).Scale(1 - layer * 0.25);
            for (int i = 0; i < 10; ++i)
                Palm(cr, {rng.Range(-20, kW + 20), 520.0 + layer * 90 + rng.Range(0, 40)},
                     rng.Range(120, 200), rng.Range(-0.2, 0.2), c.Darker(0.2), c, false);
            Ridge(cr, kW, kH, 560 + layer * 100, 30, 90, c.Darker(0.3), 5 + layer, false);
        }
        // Underground: earth and roots.
        PixelPass(pic.canvas, 0, 900, kW, kH - 900,
                  [&](int x, int y, Color c)
                  {
                      const double t = std::clamp((y - 900) / 200.0, 0.0, 1.0);
                      const Color rock = WallTexture(w, x, y, kW, kH, 96, 1100, 0.75);
                      return c.Mix(rock, t);
                  });
        for (int i = 0; i < 30; ++i)
        {
            // Roots start between rows 880 and 1000 and reach 200 to 400 rows down.
            const double x = rng.Range(0, kW), y = rng.Range(880, 1000);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + rng.Range(-40, 40), y + 80, x + rng.Range(-40, 40), y + 160,
                           x + rng.Range(-60, 60), y + rng.Range(200, 400));
            Stroke(cr, Color::Hex(0x2a1a10, 0.7), rng.Range(1.5, 4));
        }
    }
    else if (w.number == 2)
    {
        PixelPass(pic.canvas, 0, 0, kW, kH,
                  [&](int x, int y, Color)
                  {
                      // Brighter towards the top: light is 1.2 at row 0, about 0.76 at row 400 and
                      // near 0.5 at the bottom.
                      const double light = 0.5 + 0.7 * std::exp(-y / 400.0);
                      return WallTexture(w, x, y, kW, kH, 96, 1200, light);
                  });
        // A pale blob centred above the top edge lights the top.
        SoftBlob(cr, {384, -40}, 360, Color::Hex(0xd0e8ff, 0.5));
        Rng rng(12);
        for (int i = 0; i < 40; ++i)
        {
            const Pt p{rng.Range(0, kW), rng.Range(300, kH)};
            SoftBlob(cr, p, rng.Range(20, 50), w.accent.WithAlpha(0.25));
            PathPolygon(cr, {p + Pt{-6, 0}, p + Pt{0, -rng.Range(14, 30)}, p + Pt{6, 0}});
            Fill(cr, w.accent.WithAlpha(0.6));
        }
        for (int i = 0; i < 20; ++i)
        {
            const double x = rng.Range(0, kW), y = rng.Range(0, kH);
            PathPolygon(cr, {{x - 14, y}, {x + 14, y}, {x, y + rng.Range(40, 120)}});
            Fill(cr, w.wall.Darker(0.3).WithAlpha(0.8));
        }
    }
    else
    {
        VerticalGradient(
            cr, 0, 0, kW, kH,
            {Color::Hex(0x3a1a2a), Color::Hex(0xa8402a), Color::Hex(0x401818), Color::Hex(0x1a0a0a)});
        Volcano(cr, {420, 480}, 600, 330, Color::Hex(0x2a1414), true);
        Cloud(cr, {420, 110}, 90, Color::Hex(0x3a2020, 0.85), 13);
        Ridge(cr, kW, kH, 520, 50, 120, Color::Hex(0x221010), 14, false);
        PixelPass(pic.canvas, 0, 600, kW, kH - 600,
                  [&](int x, int y, Color c)
                  {
                      // Blends into rock from row 600 and is fully rock from row 800.
                      const double t = std::clamp((y - 600) / 200.0, 0.0, 1.0);
                      return c.Mix(WallTexture(w, x, y, kW, kH, 96, 1300, 0.8), t);
                  });
        Rng rng(15);
        for (int i = 0; i < 60; ++i)
            SoftBlob(cr, {rng.Range(0, kW), rng.Range(0, kH)}, rng.Range(2, 5), Color::Hex(0xffb040, 0.9));
    }
    return pic;
}

// Pushes a finished backdrop back behind the playfield: less colour and less contrast than the
// tiles and actors, around a level of brightness that leaves the enemies standing out.
void Recede(Picture& pic, double saturation, double contrast, double level)
{
    PixelPass(pic.canvas, 0, 0, pic.canvas.Width(), pic.canvas.Height(),
              [&](int, int, Color c)
              {
                  if (c.a <= 0)
                      return c;
                  // Brightness as 0.3 red, 0.59 green and 0.11 blue.
                  const double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                  // Brightness moves towards level by contrast: with level 0.16 and contrast 0.55,
                  // 0.5 becomes 0.347 and 0.05 becomes 0.0995.
                  const double target = level + (y - level) * contrast;
                  const double k = y > 1e-4 ? target / y : 0.0;
                  // Saturation mixes each channel towards the grey of the same brightness, which
                  // keeps that brightness, so scaling by k then brings it to target.
                  Color out{y + (c.r - y) * saturation, y + (c.g - y) * saturation, y + (c.b - y) * saturation, c.a};
                  // Near-black pixels, where target / y is not taken, become plain grey at target.
                  out = y > 1e-4 ? out.Scale(k) : Color{target, target, target, c.a};
                  // Clamped, since scaling a colour up can push a channel past 1.
                  return Color{std::clamp(out.r, 0.0, 1.0), std::clamp(out.g, 0.0, 1.0), std::clamp(out.b, 0.0, 1.0),
                               c.a};
              });
}
} // namespace

Pictures MakeBackgroundPictures()
{
    // Per world: how much colour and contrast the backdrops keep, and the grey they gather round.
    struct Depth
    {
        double saturation, contrast, level;
    };
    // Indexed by world number; entry 0 is never read.
    const Depth depth[4] = {{}, {0.55, 0.55, 0.16}, {0.6, 0.65, 0.1}, {0.6, 0.6, 0.08}};
    Pictures out;
    for (int world = 1; world <= 3; ++world)
    {
        const World w = WorldLook(world);
        // Each world adds its parallax, tiled and scrolling pictures in that order, nine pictures
        // in all.
        out.push_back(MakeParallax(w));
        out.push_back(MakeTiled(w));
        out.push_back(MakeScrolling(w));
        // The three pictures just added for this world.
        for (size_t i = out.size() - 3; i < out.size(); ++i)
            Recede(out[i], depth[world].saturation, depth[world].contrast, depth[world].level);
    }
    return out;
}

} // namespace pg
