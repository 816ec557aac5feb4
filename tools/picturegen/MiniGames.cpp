// Pictures of the three mini-games: the jungle run's ground, sky and banana; the pterodactyl
// raid's backdrop, rocks and pterodactyls; the elevator puzzle's backdrop, cage and grass.
#include "Lettering.h"
#include "Noise.h"
#include "Objects.h"
#include "Picture.h"
#include "Scenery.h"
#include "Sprites.h"
#include "TileArt.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// Fractal noise sets the brightness, a cell pattern places stones, and six roots are stroked on
// top; the noise spans 128 / 32 = 4 units across the square and the cells 6.
Picture MakeJungleGround()
{
    // Earth with stones and roots, repeating both ways.
    Picture pic("jhground.png", 128, 128);
    PixelPass(pic.canvas, 0, 0, 128, 128,
              [](int x, int y, Color)
              {
                  const double n = Fbm(x / 32.0, y / 32.0, 5, 1501, 4, 4);
                  Color c = Color::Hex(0x6e4a2c).Scale(0.7 + 0.55 * n);
                  const CellDistances cd = Cells(x * 6.0 / 128, y * 6.0 / 128, 1502, 6, 6);
                  // Stones are the pixels within 0.3 of their cell's point, in cells whose id is a
                  // multiple of four. Comparing with the distance two rows up lights the half
                  // where moving up leads away from the point, and the ring beyond 0.24 is halved
                  // into a rim: a lit rim pixel ends at 1.15 × 0.5 = 0.575 of the stone colour.
                  if (cd.first < 0.3 && cd.id % 4 == 0)
                  {
                      const double up = Cells(x * 6.0 / 128, (y - 2) * 6.0 / 128, 1502, 6, 6).first;
                      c = Color::Hex(0x8e8272).Scale(0.8 + (up > cd.first ? 0.35 : 0.0));
                      if (cd.first > 0.24)
                          c = c.Scale(0.5);
                  }
                  return c.WithAlpha(1);
              });
    cairo_t* cr = pic.canvas.Cr();
    Rng rng(1503);
    // Each root is stroked at all nine ±128 offsets, so a root that runs off one edge comes back
    // in on the opposite one and the square still tiles.
    for (int i = 0; i < 6; ++i)
    {
        const Pt a{rng.Range(0, 128), rng.Range(0, 128)};
        // Roots run 20 to 60 pixels downwards from a, drifting up to 50 pixels sideways.
        const Pt b = a + Pt{rng.Range(-50, 50), rng.Range(20, 60)};
        for (double dx : {-128.0, 0.0, 128.0})
            for (double dy : {-128.0, 0.0, 128.0})
            {
                cairo_move_to(cr, a.x + dx, a.y + dy);
                cairo_curve_to(cr, a.x + dx + 10, a.y + dy + 20, b.x + dx - 10, b.y + dy - 20, b.x + dx,
                               b.y + dy);
                Stroke(cr, Color::Hex(0x3a2414, 0.8), 2.5);
            }
    }
    return pic;
}

// Painted from back to front: gradient, clouds, a volcano, a pale ridge, far palms, a second
// ridge, haze, near palms and the nearest ridge, each layer covering the ones before.
Picture MakeJungleSky()
{
    constexpr int kW = 800, kH = 600;
    Picture pic("jhsky.tga", kW, kH);
    cairo_t* cr = pic.canvas.Cr();
    VerticalGradient(cr, 0, 0, kW, kH, {Color::Hex(0x58b0ec), Color::Hex(0xa8dcf4), Color::Hex(0xf4e8c0)});
    Rng rng(1511);
    for (int i = 0; i < 6; ++i)
    {
        const Pt p{rng.Range(0, kW), rng.Range(40, 220)};
        const double s = rng.Range(30, 60);
        // Each cloud has its own seed, and every call Wrapped makes uses that same seed, so the
        // shifted copies match.
        const uint32_t seed = 1512 + i;
        Wrapped(kW, [&](double dx) { Cloud(cr, p + Pt{dx, 0}, s, Color{1, 1, 1, 0.85}, seed); });
    }
    Wrapped(kW, [&](double dx) { Volcano(cr, {560 + dx, 360}, 300, 160, Color::Hex(0x8a8ab0), true); });
    Ridge(cr, kW, kH, 330, 60, 200, Color::Hex(0x8aa8b8), 1520, true);
    // A far row of small palms in the haze, then the near ones: the jungle goes back a long way.
    Rng far(1525);
    // The far palms draw from their own Rng, so their loop does not change the numbers rng gives
    // the near palms further down.
    for (int i = 0; i < 12; ++i)
    {
        const Pt base{far.Range(0, kW), far.Range(372, 392)};
        const double h = far.Range(50, 85), lean = far.Range(-0.25, 0.25);
        Wrapped(kW, [&](double dx)
                { Palm(cr, base + Pt{dx, 0}, h, lean, Color::Hex(0x7a9e98), Color::Hex(0x84aa98), false); });
    }
    Ridge(cr, kW, kH, 380, 40, 100, Color::Hex(0x6a9a7a), 1521, true);
    // The haze goes from clear at row 300 to 30% at row 460, veiling the far palms and the second
    // ridge but not the near palms drawn after it.
    VerticalGradient(cr, 0, 300, kW, 160, {{0.95, 0.97, 0.9, 0.0}, {0.95, 0.97, 0.9, 0.3}});
    for (int i = 0; i < 14; ++i)
    {
        const Pt base{rng.Range(0, kW), rng.Range(400, 430)};
        const double h = rng.Range(90, 150), lean = rng.Range(-0.2, 0.2);
        Wrapped(kW,
                [&](double dx) {
                    Palm(cr, base + Pt{dx, 0}, h, lean, Color::Hex(0x3e6a44), Color::Hex(0x4a7a4a), false);
                });
    }
    Ridge(cr, kW, kH, 440, 20, 80, Color::Hex(0x3e6a3a), 1522, true);
    return pic;
}

// Two cells in a 64 × 32 atlas. Regions are given as left, top, right and bottom, not width and
// height: the ring piece drawn at 39, 9 with size 16 becomes 39, 9, 55, 25.
Picture MakeBanana()
{
    Picture pic("banana.tga", 64, 32);
    DrawCell(pic, 0, 0, 26, 30,
             [](cairo_t* cr)
             {
                 cairo_move_to(cr, 6, 3);
                 cairo_curve_to(cr, 2, 14, 8, 26, 22, 27);
                 cairo_curve_to(cr, 24, 27, 25, 25, 23, 24);
                 cairo_curve_to(cr, 14, 21, 10, 13, 10, 4);
                 cairo_close_path(cr);
                 Shade(cr, Color::Hex(0xffd83a), 1.8, Ink(), 0.45);
                 cairo_move_to(cr, 7, 8);
                 cairo_curve_to(cr, 7, 16, 11, 22, 18, 24);
                 Stroke(cr, Color::Hex(0xc89a20, 0.8), 1.2);
                 PathRoundRect(cr, 5, 1, 5, 4, 1.5);
                 Shade(cr, Color::Hex(0x6a4a20), 1, Ink(), 0.2);
             });
    pic.regions.push_back({"banana", 0, 0, 26, 30});
    DrawCell(pic, 39, 9, 16, 16,
             [](cairo_t* cr)
             {
                 SoftBlob(cr, {8, 8}, 8, Color::Hex(0xfff6a0, 0.8));
                 std::vector<Pt> star;
                 // Ten points alternate between radius 7 and 2.8 in steps of 36°, starting
                 // straight up, giving a five-pointed star centred in the cell.
                 for (int k = 0; k < 10; ++k)
                 {
                     const double a = -kPi / 2 + k * kPi / 5;
                     const double r = k % 2 ? 2.8 : 7;
                     star.push_back({8 + std::cos(a) * r, 8 + std::sin(a) * r});
                 }
                 PathPolygon(cr, star);
                 Shade(cr, Color::Hex(0xffe040), 1, Ink(), 0.2);
             });
    pic.regions.push_back({"ring piece", 39, 9, 55, 25});
    return pic;
}

// One rock formation of the canyon: a wide stepped mesa, a butte or a spire, banded with strata
// and shaded on the side away from the low sun on the left.
void Formation(cairo_t* cr, double x, double base, double width, double top, int kind, const Color& rock,
               Rng& rng)
{
    // kind 0 gives a mesa, 1 a butte and anything else a spire; each outline runs from the left
    // foot over the top to the right foot at base. Only the mesa draws from rng here, so kind
    // shifts the numbers the strata below receive.
    std::vector<Pt> outline;
    const double l = x - width / 2, r = x + width / 2;
    if (kind == 0)
    {
        // A mesa whose table top steps down on one side.
        const double step = top + rng.Range(18, 34);
        outline = {{l, base},
                   {l + 6, top + 40},
                   {l + 14, top + 6},
                   {l + 22, top},
                   {x + width * 0.1, top + rng.Range(-3, 3)},
                   {x + width * 0.16, step},
                   {r - 24, step + 2},
                   {r - 12, step + 16},
                   {r - 6, step + 60},
                   {r, base}};
    }
    else if (kind == 1)
        outline = {{l, base},      {l + 8, top + 50},  {l + 12, top + 8}, {l + 20, top},
                   {r - 18, top + 3}, {r - 10, top + 12}, {r - 6, top + 70}, {r, base}};
    else
        outline = {{l, base}, {l + width * 0.3, top + 40}, {x - 5, top + 4}, {x + 3, top},
                   {x + 8, top + 30}, {r - width * 0.25, top + 90}, {r, base}};
    PathPolygon(cr, outline);
    // Copied before Shade so the same outline can be appended twice more: once as the clip and
    // once for the final stroke.
    cairo_path_t* shape = cairo_copy_path(cr);
    Shade(cr, rock, 2, Ink(), 0.25);
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    // Strata of varying thickness and tone.
    for (double y = top + rng.Range(6, 14); y < base; y += rng.Range(10, 26))
    {
        // Bands start 6 to 14 below the top and follow every 10 to 26 pixels, each 3 to 9 thick
        // and, with even odds, lighter or darker by 0.18; the clip keeps them inside the rock.
        cairo_rectangle(cr, l - 2, y, width + 4, rng.Range(3, 9));
        Fill(cr, (rng.Uniform() < 0.5 ? rock.Lighter(0.18) : rock.Darker(0.18)).WithAlpha(0.55));
    }
    // The shadowed side.
    cairo_pattern_t* g = cairo_pattern_create_linear(l, 0, r, 0);
    // Across the formation's width: a warm 18% tint at the left edge, clear at 45%, and a dark 45%
    // shade at the right edge.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.7, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.05, 0.1, 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Restoring before the outline stroke lifts the clip, which would otherwise cut away the
    // stroke's outer half.
    cairo_restore(cr);
    cairo_append_path(cr, shape);
    Stroke(cr, Ink(), 2);
    cairo_path_destroy(shape);
}

// Layers from the back: sky gradient, sun glow, clouds, far ridge, the far row of formations,
// haze, the near row and a front ridge.
Picture MakeCanyon()
{
    constexpr int kW = 1024, kH = 600;
    Picture pic("minigamebg2.tga", kW, kH);
    cairo_t* cr = pic.canvas.Cr();
    // A deep blue sky warming towards a hazy horizon, with the sun low on the left.
    VerticalGradient(cr, 0, 0, kW, kH,
                     {Color::Hex(0x5a8ad0), Color::Hex(0x9ab8e0), Color::Hex(0xf0c8a0), Color::Hex(0xf4d8b0),
                      Color::Hex(0xc08860)});
    Wrapped(kW, [&](double dx) { SoftBlob(cr, {180 + dx, 250}, 220, Color::Hex(0xfff0c0, 0.55)); });
    Rng rng(1531);
    for (int i = 0; i < 5; ++i)
    {
        const Pt p{rng.Range(0, kW), rng.Range(40, 200)};
        const double size = rng.Range(30, 60);
        const uint32_t seed = 1532 + i;
        Wrapped(kW, [&](double dx) { Cloud(cr, p + Pt{dx, 0}, size, Color{1, 0.97, 0.92, 0.75}, seed); });
    }
    // Far range, hazy and pale; then two rows of formations, the nearer darker and larger.
    Ridge(cr, kW, kH, 320, 70, 140, Color::Hex(0xd8a088), 1540, true, Color::Hex(0xf0c0a0, 0.8));
    // The far row holds six formations at scale 0.7 in a paler rock; the near row holds five at
    // full size in a darker rock, with a lower base.
    const struct
    {
        double base, minTop, maxTop, scale;
        Color rock;
        int count;
    } rows[2] = {{430, 250, 320, 0.7, Color::Hex(0xc07a58), 6}, {520, 230, 330, 1.0, Color::Hex(0x9a5236), 5}};
    for (const auto& row : rows)
    {
        std::vector<double> xs;
        // One formation per equal slot of the width, placed within the middle 80% of its slot:
        // with five and a jitter of 0.5, formation 2 stands at 2.5 × 1024 / 5 = 512.
        for (int i = 0; i < row.count; ++i)
            xs.push_back((i + rng.Range(0.1, 0.9)) * kW / row.count);
        for (int i = 0; i < row.count; ++i)
        {
            // Widths by kind are 170–240, 80–120 and 40–60 before scaling. Spires ignore the
            // random top and rise 30 × scale above minTop, higher than any other top in the row:
            // 200 in the near row against 230 to 330.
            const int kind = int(rng.Int(3));
            const double width = (kind == 0 ? rng.Range(170, 240) : kind == 1 ? rng.Range(80, 120) : rng.Range(40, 60)) *
                                 row.scale;
            const double top = kind == 2 ? row.minTop - 30 * row.scale : rng.Range(row.minTop, row.maxTop);
            // Seeds are 1610 to 1615 in the far row and 1600 to 1604 in the near row, so no two
            // formations share one.
            const uint32_t seed = 1550 + uint32_t(i) + uint32_t(row.count) * 10;
            Wrapped(kW,
                    [&](double dx)
                    {
                        // The Rng is made afresh inside the lambda, so every call Wrapped makes
                        // repeats the same strata and mesa steps; drawing from rng here would give
                        // each copy different rock.
                        Rng local(seed);
                        // Feet sit 80 pixels below the row base: at 510 for the far row and at
                        // 600, the bottom edge, for the near one.
                        Formation(cr, xs[size_t(i)] + dx, row.base + 80, width, top, kind, row.rock, local);
                    });
        }
        // Haze in front of the far row.
        if (&row == &rows[0])
            VerticalGradient(cr, 0, 250, kW, 300, {{1, 0.85, 0.7, 0.0}, {1, 0.85, 0.7, 0.35}});
    }
    Ridge(cr, kW, kH, 480, 30, 90, Color::Hex(0x7a4430), 1542, true, Color::Hex(0xb07048, 0.8));
    return pic;
}

// Four 64-pixel cells: pieces 0, 1 and 2 at top left, top right and bottom left, the whole rock at
// bottom right. Speckle runs last over the whole square at scale 2.5 and, as it skips transparent
// pixels, roughens only the stones.
Picture MakeDebris()
{
    Picture pic("debris.tga", 128, 128);
    const Color stone = Color::Hex(0x8a7e70);
    // Three pieces, each in its own cell, and the whole rock.
    const std::vector<std::vector<Pt>> pieces = {
        {{18, 26}, {34, 18}, {46, 26}, {40, 40}, {22, 40}},
        {{16, 30}, {28, 16}, {44, 22}, {46, 36}, {30, 42}},
        {{20, 22}, {40, 20}, {44, 34}, {30, 44}, {18, 36}},
    };
    const int cx[3] = {0, 64, 0}, cy[3] = {0, 0, 64};
    for (int i = 0; i < 3; ++i)
    {
        DrawCell(pic, cx[i], cy[i], 64, 64,
                 [&](cairo_t* cr)
                 {
                     PathSmoothClosed(cr, pieces[i], 0.4);
                     Shade(cr, stone, 2.2, Ink(), 0.5);
                 });
        // Region corners follow the cell: piece 1 covers 64, 0 to 128, 64.
        pic.regions.push_back({"piece " + std::to_string(i), cx[i], cy[i], cx[i] + 64, cy[i] + 64});
    }
    DrawCell(
        pic, 64, 64, 64, 64,
        [&](cairo_t* cr)
        {
            PathSmoothClosed(cr, {{10, 28}, {22, 8}, {42, 4}, {56, 18}, {56, 38}, {40, 48}, {18, 46}}, 0.7);
            Shade(cr, stone, 2.6, Ink(), 0.55);
            cairo_move_to(cr, 24, 16);
            cairo_line_to(cr, 30, 26);
            cairo_line_to(cr, 26, 36);
            Stroke(cr, Ink().WithAlpha(0.5), 1.4);
        });
    pic.regions.push_back({"rock", 64, 64, 128, 128});
    Speckle(pic.canvas, 0, 0, 128, 128, 0.25, 1550, 2.5);
    return pic;
}

// The pterodactyl, flying left; frame f of 15 with the body raised or lowered by the wing offset.
const int kWingOffset[15] = {0, 0, 1, 2, 3, 3, 3, 2, -2, -5, -5, -5, -5, -3, -2};

void DrawPtero(cairo_t* cr, int f)
{
    // Drawn large about the claws, which stay on the rock's top at row 93.
    cairo_translate(cr, 78, 92);
    // Scaling about 78, 92 leaves that point fixed, so the claws keep their row while the rest
    // grows: the shoulder at 66, 58 moves to 64.2, 52.9.
    cairo_scale(cr, 1.15, 1.15);
    cairo_translate(cr, -78, -92);
    // kWingOffset has 15 entries, so f must lie in 0 to 14; the two strips made at the end cover
    // 0–7 and 8–14 between them.
    const double off = kWingOffset[f];
    // Wing tip height: highest around frame 5, lowest around frame 11.
    const double flap = std::cos(2 * kPi * (f - 5) / 15.0);
    // flap runs from 1 at frame 5 to −1 half a cycle later; as y grows downwards, positive values
    // lift the wrist and tip and negative ones lower them.
    const Color body = Color::Hex(0x8a5a4a);
    const Color membrane = Color::Hex(0xc88a6a);
    const Pt shoulder{66, 58 + off};
    auto wing = [&](double spread, const Color& c, double dx)
    {
        // Up or down the wing shows its full span; level, it is seen edge-on, swept back.
        const double level = 1 - std::fabs(flap);
        // The arm reaches forward to the wrist and the long wing finger sweeps back to the tip,
        // so the membrane spans wide between them and the ankle, as a bat's does.
        const Pt wrist{shoulder.x - 16 + 20 * level + dx, shoulder.y - 28 * flap * spread};
        const Pt tip{shoulder.x + 26 + 18 * level + dx, shoulder.y - 50 * flap * spread - 4 * level};
        const Pt ankle{92 + dx * 0.5, 72 + off};
        // A wide membrane: leading edge along the arm, a scalloped trailing edge back to the ankle.
        const Pt m1 = Lerp(tip, ankle, 0.35) + Pt{5, 0};
        // m1 and m2 sit at 35% and 70% of the way from tip to ankle, nudged right; each curve
        // between them gives one control point pulled left twice, so the trailing edge bows
        // inwards between the points.
        const Pt m2 = Lerp(tip, ankle, 0.7) + Pt{7, 0};
        cairo_move_to(cr, shoulder.x, shoulder.y);
        cairo_line_to(cr, wrist.x, wrist.y);
        cairo_line_to(cr, tip.x, tip.y);
        const Pt in1 = Lerp(tip, m1, 0.5) + Pt{-4, 0};
        const Pt in2 = Lerp(m1, m2, 0.5) + Pt{-4, 0};
        const Pt in3 = Lerp(m2, ankle, 0.5) + Pt{-3, 0};
        cairo_curve_to(cr, in1.x, in1.y, in1.x, in1.y, m1.x, m1.y);
        cairo_curve_to(cr, in2.x, in2.y, in2.x, in2.y, m2.x, m2.y);
        cairo_curve_to(cr, in3.x, in3.y, in3.x, in3.y, ankle.x, ankle.y);
        cairo_close_path(cr);
        Shade(cr, c, 2.2, Ink(), 0.4);
        // Two ribs run from the wrist to the trailing-edge points.
        for (const Pt& m : {m1, m2})
        {
            cairo_move_to(cr, wrist.x, wrist.y);
            cairo_line_to(cr, m.x, m.y);
        }
        Stroke(cr, c.Darker(0.45).WithAlpha(0.8), 1.5);
        PathCapsule(cr, shoulder, 3, wrist, 2.5);
        PathCapsule(cr, wrist, 2.5, tip, 1.2);
        Shade(cr, body, 1.4, Ink(), 0.2);
        // Finger claws at the wrist.
        for (int k = 0; k < 3; ++k)
        {
            cairo_move_to(cr, wrist.x, wrist.y);
            cairo_line_to(cr, wrist.x - 4 - k, wrist.y - 2 + k * 2);
        }
        Stroke(cr, Ink(), 1.2);
    };
    // The far wing comes first, darker, with 0.85 of the spread and shifted 6 right, so legs, body
    // and head cover its root; the near wing is drawn last, over everything.
    wing(0.85, membrane.Darker(0.3), 6);
    // Legs with claws reaching down to the rock's top at row 93.
    for (int k = 0; k < 2; ++k)
    {
        // Claws end at 92 + off, so in frames with offset 0 they touch the fixed row of the
        // scaling.
        const Pt hip{74 + k * 5.0, 68 + off};
        const Pt claw{84 + k * 8.0, 92 + off};
        PathCapsule(cr, hip, 3.2, claw, 2);
        Shade(cr, body.Darker(0.15 * (1 - k)), 1.4, Ink(), 0.3);
        for (int c = -1; c <= 1; ++c)
        {
            cairo_move_to(cr, claw.x, claw.y);
            cairo_line_to(cr, claw.x + c * 4, claw.y + 5);
        }
        Stroke(cr, Ink(), 1.6);
    }
    // Body, a short neck and the big head: a long toothless beak to the left and a long bony
    // crest sweeping back to the right, the shape that says pterodactyl at a glance.
    PathEllipse(cr, {72, 64 + off}, 16, 9, 0.2);
    Shade(cr, body, 2.4, Ink(), 0.45);
    PathCapsule(cr, {62, 58 + off}, 5.5, {50, 50 + off}, 4.8);
    Shade(cr, body, 2.2, Ink(), 0.35);
    // The crest is drawn before the head, so the head hides its base.
    PathPolygon(cr, {{52, 41 + off}, {93, 22 + off}, {88, 28 + off}, {56, 48 + off}});
    Shade(cr, Color::Hex(0xd8402a), 1.8, Ink(), 0.35);
    PathSmoothClosed(cr, {{36, 43 + off}, {48, 38 + off}, {58, 42 + off}, {56, 51 + off}, {38, 52 + off}}, 0.7);
    Shade(cr, body.Lighter(0.08), 2.2, Ink(), 0.35);
    // Upper and lower jaw, slightly apart.
    PathPolygon(cr, {{40, 43.5 + off}, {13, 47.5 + off}, {40, 48.5 + off}});
    Shade(cr, Color::Hex(0xefe2c0), 1.6, Ink(), 0.35);
    PathPolygon(cr, {{40, 49.5 + off}, {17, 50.5 + off}, {40, 52.5 + off}});
    Shade(cr, Color::Hex(0xd8c8a0), 1.4, Ink(), 0.35);
    // A yellow iris with the pupil set slightly towards the beak.
    PathCircle(cr, {46, 44.5 + off}, 2.6);
    Shade(cr, Color::Hex(0xffe04a), 1, Ink(), 0.1);
    PathCircle(cr, {45.4, 44.5 + off}, 1.2);
    Fill(cr, Ink());
    wing(1.0, membrane, 0);
}

// The lambda turns the strip's own frame index into an absolute one by adding first, and
// firstFrame records the same offset on the picture's first grid.
Picture MakePtero(const std::string& name, int first, int count)
{
    Picture pic =
        MakeStrip(name, 122, 170, 4, count, [first](cairo_t* cr, int f) { DrawPtero(cr, first + f); }, {93});
    pic.grids[0].firstFrame = first;
    return pic;
}

Picture MakeCaveWall()
{
    // The elevator puzzle's backdrop, drawn in four copies: a volcanic cave wall.
    Picture pic("fond2.tga", 512, 512);
    const World w = WorldLook(3);
    PixelPass(pic.canvas, 0, 0, 512, 512,
              [&](int x, int y, Color)
              {
                  const double n = Fbm(x / 64.0, y / 64.0, 5, 1560, 8, 8);
                  const CellDistances cd = Cells(x / 64.0, y / 64.0, 1561, 8, 8);
                  Color c = Color::Hex(0x4a3430).Scale(0.55 + 0.7 * n);
                  // Cracks follow cell borders, where e, the gap between nearest and
                  // second-nearest distance, is under 0.035. A second noise picks which show:
                  // between 0.5 and 0.62 they darken, above that they blend in WorldLook(3)'s
                  // accent, most strongly on the border, so e = 0.0175 gives a 25% mix.
                  const double e = cd.second - cd.first;
                  const double show = Fbm(x / 64.0, y / 64.0, 2, 1563, 8, 8);
                  if (e < 0.035 && show > 0.5)
                      c = show > 0.62 ? c.Mix(w.accent, 0.5 * (1 - e / 0.035)) : c.Scale(0.75);
                  return c.WithAlpha(1);
              });
    cairo_t* cr = pic.canvas.Cr();
    Rng rng(1562);
    // Twelve faint orange glows, each placed at nine ±512 offsets so that those near an edge also
    // appear across the opposite one.
    for (int i = 0; i < 12; ++i)
    {
        const Pt p{rng.Range(0, 512), rng.Range(0, 512)};
        for (double dx : {-512.0, 0.0, 512.0})
            for (double dy : {-512.0, 0.0, 512.0})
                SoftBlob(cr, p + Pt{dx, dy}, rng.Range(20, 50), Color::Hex(0xff6a20, 0.12));
    }
    return pic;
}

// The floor spans rows 170–186 and the top beam rows 10–24, and the nine bars run from row 22 to
// 172, overlapping both.
Picture MakeElevatorCage()
{
    Picture pic("elevator.tga", 200, 260);
    cairo_t* cr = pic.canvas.Cr();
    const Color wood = Color::Hex(0x6a4a30);
    // Cage of bars on a floor; the wheel rests inside at rows 111 to 175, centred on column 102.
    PathRoundRect(cr, 6, 170, 184, 16, 4);
    Shade(cr, wood.Lighter(0.1), 2.4, Ink(), 0.45);
    PathRoundRect(cr, 6, 10, 184, 14, 5);
    Shade(cr, wood, 2.4, Ink(), 0.45);
    for (int i = 0; i < 9; ++i)
    {
        // Bars are 21.5 apart, so the ninth centre lands at 14 + 8 × 21.5 = 186, inside the
        // floor's right end at 190.
        const double x = 14 + i * 21.5;
        PathRoundRect(cr, x - 3, 22, 6, 150, 3);
        Shade(cr, Color::Hex(0x8a8a92), 1.6, Ink(), 0.45);
    }
    PathCircle(cr, {99, 8}, 7);
    Shade(cr, Color::Hex(0x7a7a82), 2, Ink(), 0.45);
    // Three feet hang below the floor down to row 194, which the 195-pixel cage region still
    // covers.
    for (const Pt p : {Pt{20, 186}, Pt{99, 186}, Pt{178, 186}})
    {
        PathPolygon(cr, {p + Pt{-10, 0}, p + Pt{10, 0}, p + Pt{4, 8}, p + Pt{-4, 8}});
        Shade(cr, wood.Darker(0.2), 1.6, Ink(), 0.3);
    }
    pic.regions.push_back({"cage", 0, 0, 195, 195});
    // The rope, 8 by 64, sits below the cage region; its diagonal marks repeat every 8 rows, so
    // the strip joins up when stacked.
    DrawCell(pic, 95, 195, 8, 64,
             [](cairo_t* c)
             {
                 cairo_rectangle(c, 0.5, 0, 7, 64);
                 Fill(c, Ink());
                 cairo_rectangle(c, 2, 0, 4, 64);
                 Fill(c, Color::Hex(0xc8a868));
                 for (int i = 0; i < 8; ++i)
                 {
                     cairo_move_to(c, 2, i * 8);
                     cairo_line_to(c, 6, i * 8 + 5);
                 }
                 Stroke(c, Color::Hex(0x6a5030), 1);
             });
    pic.regions.push_back({"rope", 95, 195, 103, 259});
    return pic;
}

Picture MakeGrass()
{
    Picture pic("mmgrass.tga", 64, 64);
    cairo_t* cr = pic.canvas.Cr();
    Rng rng(1570);
    // Tufts rooted at row 58, repeating every 64 pixels across.
    for (double x = 0; x < 64; x += rng.Range(2.5, 4))
    {
        // Tufts start at x 0 and step 2.5 to 4 pixels until 64; each is a closed blade about 4
        // pixels wide at its foot on row 60, 12 to 30 tall, leaning up to 6 either way, and tinted
        // up to halfway towards the lighter green.
        const double h = rng.Range(12, 30), lean = rng.Range(-6, 6);
        const Color c = Color::Hex(0x5e9e32).Mix(Color::Hex(0xb0e070), rng.Uniform() * 0.5);
        Wrapped(64,
                [&](double dx)
                {
                    cairo_move_to(cr, x + dx - 2, 60);
                    cairo_curve_to(cr, x + dx - 1, 60 - h * 0.5, x + dx + lean * 0.6, 60 - h * 0.8,
                                   x + dx + lean, 60 - h);
                    cairo_curve_to(cr, x + dx + lean * 0.4, 60 - h * 0.6, x + dx + 1.5, 60 - h * 0.3,
                                   x + dx + 2.2, 60);
                    cairo_close_path(cr);
                    Shade(cr, c, 0.9, Ink(), 0.25);
                });
    }
    return pic;
}
} // namespace

// Each name here must be one the game's list holds, which main checks after drawing; the
// pterodactyl frames are split between ptero1 with 0–7 and ptero2 with 8–14.
Pictures MakeMiniGamePictures()
{
    Pictures out;
    out.push_back(MakeJungleGround());
    out.push_back(MakeJungleSky());
    out.push_back(MakeBanana());
    out.push_back(MakeCanyon());
    out.push_back(MakeDebris());
    out.push_back(MakePtero("ptero1.tga", 0, 8));
    out.push_back(MakePtero("ptero2.tga", 8, 7));
    out.push_back(MakeCaveWall());
    out.push_back(MakeElevatorCage());
    out.push_back(MakeGrass());
    return out;
}

} // namespace pg
