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
    for (int i = 0; i < 6; ++i)
    {
        const Pt a{rng.Range(0, 128), rng.Range(0, 128)};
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
        const uint32_t seed = 1512 + i;
        Wrapped(kW, [&](double dx) { Cloud(cr, p + Pt{dx, 0}, s, Color{1, 1, 1, 0.85}, seed); });
    }
    Wrapped(kW, [&](double dx) { Volcano(cr, {560 + dx, 360}, 300, 160, Color::Hex(0x8a8ab0), true); });
    Ridge(cr, kW, kH, 330, 60, 200, Color::Hex(0x8aa8b8), 1520, true);
    Ridge(cr, kW, kH, 380, 40, 100, Color::Hex(0x6a9a7a), 1521, true);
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

Picture MakeCanyon()
{
    constexpr int kW = 1024, kH = 600;
    Picture pic("minigamebg2.tga", kW, kH);
    cairo_t* cr = pic.canvas.Cr();
    VerticalGradient(cr, 0, 0, kW, kH, {Color::Hex(0xe8a070), Color::Hex(0xf4d0a0), Color::Hex(0xc08860)});
    Rng rng(1531);
    for (int i = 0; i < 5; ++i)
    {
        const Pt p{rng.Range(0, kW), rng.Range(40, 200)};
        const uint32_t seed = 1532 + i;
        Wrapped(kW, [&](double dx) { Cloud(cr, p + Pt{dx, 0}, 50, Color{1, 0.95, 0.9, 0.7}, seed); });
    }
    Ridge(cr, kW, kH, 300, 90, 160, Color::Hex(0xb87a5a), 1540, true, Color::Hex(0xe0a080, 0.8));
    Ridge(cr, kW, kH, 380, 70, 110, Color::Hex(0x9a5a40), 1541, true, Color::Hex(0xc8805a, 0.8));
    // Mesas with flat tops.
    for (int i = 0; i < 4; ++i)
    {
        const double x = 100 + i * 256 + rng.Range(-40, 40), w = rng.Range(90, 160),
                     top = rng.Range(260, 330);
        Wrapped(kW,
                [&](double dx)
                {
                    PathPolygon(cr, {{x + dx - w / 2, 600},
                                     {x + dx - w / 2 + 14, top + 10},
                                     {x + dx - w / 2 + 24, top},
                                     {x + dx + w / 2 - 20, top},
                                     {x + dx + w / 2 - 8, top + 16},
                                     {x + dx + w / 2, 600}});
                    Shade(cr, Color::Hex(0x8a4e36), 2, Ink(), 0.4);
                    for (int k = 1; k < 5; ++k)
                    {
                        cairo_move_to(cr, x + dx - w / 2 + 10, top + k * 40);
                        cairo_line_to(cr, x + dx + w / 2 - 6, top + k * 40 + 4);
                    }
                    Stroke(cr, Color::Hex(0x6a3424, 0.6), 2);
                });
    }
    Ridge(cr, kW, kH, 470, 40, 90, Color::Hex(0x6a3a2a), 1542, true);
    return pic;
}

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
    cairo_scale(cr, 1.15, 1.15);
    cairo_translate(cr, -78, -92);
    const double off = kWingOffset[f];
    // Wing tip height: highest around frame 5, lowest around frame 11.
    const double flap = std::cos(2 * kPi * (f - 5) / 15.0);
    const Color body = Color::Hex(0xa85a3a);
    const Color membrane = Color::Hex(0xd8905e);
    const Pt shoulder{66, 58 + off};
    auto wing = [&](double spread, const Color& c, double dx)
    {
        // Up or down the wing shows its full span; level, it is seen edge-on, swept back.
        const double level = 1 - std::fabs(flap);
        const Pt wrist{shoulder.x - 6 + 14 * level + dx, shoulder.y - 32 * flap * spread};
        const Pt tip{shoulder.x + 16 + 22 * level + dx, shoulder.y - 60 * flap * spread - 4 * level};
        const Pt ankle{88 + dx * 0.5, 72 + off};
        // A wide membrane: leading edge along the arm, a scalloped trailing edge back to the ankle.
        const Pt m1 = Lerp(tip, ankle, 0.35) + Pt{5, 0};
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
        for (const Pt& m : {m1, m2})
        {
            cairo_move_to(cr, wrist.x, wrist.y);
            cairo_line_to(cr, m.x, m.y);
        }
        Stroke(cr, c.Darker(0.35).WithAlpha(0.7), 1.2);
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
    wing(0.85, membrane.Darker(0.3), 6);
    // Legs with claws reaching down to the rock's top at row 93.
    for (int k = 0; k < 2; ++k)
    {
        const Pt hip{78 + k * 5.0, 70 + off};
        const Pt claw{76 + k * 8.0, 92 + off};
        PathCapsule(cr, hip, 3.2, claw, 2);
        Shade(cr, body.Darker(0.15 * (1 - k)), 1.4, Ink(), 0.3);
        for (int c = -1; c <= 1; ++c)
        {
            cairo_move_to(cr, claw.x, claw.y);
            cairo_line_to(cr, claw.x + c * 4, claw.y + 5);
        }
        Stroke(cr, Ink(), 1.6);
    }
    // Body, neck, head with a long beak to the left and a crest back to the right.
    PathEllipse(cr, {72, 64 + off}, 17, 10, 0.25);
    Shade(cr, body, 2.4, Ink(), 0.45);
    PathCapsule(cr, {60, 58 + off}, 5.5, {44, 48 + off}, 4.5);
    Shade(cr, body, 2.2, Ink(), 0.35);
    PathSmoothClosed(cr, {{34, 44 + off}, {46, 40 + off}, {54, 44 + off}, {50, 52 + off}, {36, 52 + off}},
                     0.7);
    Shade(cr, body.Lighter(0.08), 2.2, Ink(), 0.35);
    PathPolygon(cr, {{38, 45 + off}, {20, 50 + off}, {38, 52 + off}});
    Shade(cr, Color::Hex(0xefe2c0), 1.8, Ink(), 0.35);
    PathPolygon(cr, {{48, 42 + off}, {74, 30 + off}, {52, 46 + off}});
    Shade(cr, Color::Hex(0xd8402a), 1.8, Ink(), 0.35);
    PathCircle(cr, {43, 45.5 + off}, 2.4);
    Shade(cr, Color::Hex(0xffe04a), 1, Ink(), 0.1);
    PathCircle(cr, {42.6, 45.5 + off}, 1.1);
    Fill(cr, Ink());
    wing(1.0, membrane, 0);
}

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
                  const double e = cd.second - cd.first;
                  const double show = Fbm(x / 64.0, y / 64.0, 2, 1563, 8, 8);
                  if (e < 0.035 && show > 0.5)
                      c = show > 0.62 ? c.Mix(w.accent, 0.5 * (1 - e / 0.035)) : c.Scale(0.75);
                  return c.WithAlpha(1);
              });
    cairo_t* cr = pic.canvas.Cr();
    Rng rng(1562);
    for (int i = 0; i < 12; ++i)
    {
        const Pt p{rng.Range(0, 512), rng.Range(0, 512)};
        for (double dx : {-512.0, 0.0, 512.0})
            for (double dy : {-512.0, 0.0, 512.0})
                SoftBlob(cr, p + Pt{dx, dy}, rng.Range(20, 50), Color::Hex(0xff6a20, 0.12));
    }
    return pic;
}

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
        const double x = 14 + i * 21.5;
        PathRoundRect(cr, x - 3, 22, 6, 150, 3);
        Shade(cr, Color::Hex(0x8a8a92), 1.6, Ink(), 0.45);
    }
    PathCircle(cr, {99, 8}, 7);
    Shade(cr, Color::Hex(0x7a7a82), 2, Ink(), 0.45);
    for (const Pt p : {Pt{20, 186}, Pt{99, 186}, Pt{178, 186}})
    {
        PathPolygon(cr, {p + Pt{-10, 0}, p + Pt{10, 0}, p + Pt{4, 8}, p + Pt{-4, 8}});
        Shade(cr, wood.Darker(0.2), 1.6, Ink(), 0.3);
    }
    pic.regions.push_back({"cage", 0, 0, 195, 195});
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
