// Backdrops of the game's screens and the loading screen's ground and pushing hero.
#include "Screens.h"

#include "HeroPoses.h"
#include "Lettering.h"
#include "Noise.h"
#include "Objects.h"
#include "Scenery.h"
#include "Sprites.h"

#include <cmath>

namespace pg
{

namespace
{
// Rough earth with grass on top: the ledge the loading screen's hero walks on.
void LedgeBody(Canvas& c, double x0, double x1, double surface, double bottom, uint32_t seed)
{
    // Outlines the ledge as one polygon: the top edge along surface, short drops at both ends, and
    // a ragged underside traced right to left every 14 pixels. The same rng then places the
    // stones, so a change in the underside's point count moves them.
    cairo_t* cr = c.Cr();
    Rng rng(seed);
    std::vector<Pt> pts;
    pts.push_back({x0 + 6, surface});
    pts.push_back({x1 - 2, surface});
    pts.push_back({x1 - 1, surface + 10});
    // Each underside point rises above bottom by up to 45% of the depth, scaled from 1 at the
    // centre to 0.5 at the ends. For the loading ground (depth 31) that is up to about 14 pixels
    // mid-ledge.
    for (double x = x1 - 6; x > x0 + 4; x -= 14)
        pts.push_back({x, bottom - rng.Range(0, (bottom - surface) * 0.45) *
                                       (1 - std::fabs((x - (x0 + x1) / 2) / (x1 - x0)))});
    pts.push_back({x0 + 2, surface + 12});
    PathPolygon(cr, pts);
    Shade(cr, Color::Hex(0x7a5334), 2.5, Ink(), 0.4);
    Speckle(c, int(x0), int(surface), int(x1 - x0), int(bottom - surface + 2), 0.35, seed, 3);
    // Stones in the earth.
    for (int i = 0; i < 14; ++i)
    {
        const Pt p{rng.Range(x0 + 12, x1 - 10), rng.Range(surface + 8, bottom - 12)};
        PathEllipse(cr, p, rng.Range(3, 7), rng.Range(2, 4), rng.Range(0, 3));
        Shade(cr, Color::Hex(0x8f8577), 1.2, Ink(), 0.4);
    }
}

void GrassBlades(cairo_t* cr, double x0, double x1, double y, double height, uint32_t seed,
                 const Color& color)
{
    Rng rng(seed);
    // Blades sit 2.5 to 5 pixels apart. Each is 4 pixels wide at the root and 0.5 to 1 times
    // height tall, leans up to half its height either way, and its two curves meet at the tip (x +
    // lean, y - h).
    for (double x = x0; x < x1; x += rng.Range(2.5, 5))
    {
        const double h = height * rng.Range(0.5, 1.0);
        const double lean = rng.Range(-0.5, 0.5) * h;
        cairo_move_to(cr, x - 2, y);
        cairo_curve_to(cr, x - 1, y - h * 0.5, x + lean * 0.6, y - h * 0.8, x + lean, y - h);
        cairo_curve_to(cr, x + lean * 0.4, y - h * 0.6, x + 1.5, y - h * 0.3, x + 2, y);
        cairo_close_path(cr);
        Shade(cr, color.Mix(Color::Hex(0xa8d860), rng.Uniform() * 0.5), 0.9, Ink(), 0.25);
    }
}

Picture MakeLoadingGround()
{
    // Two 321 × 52 layers are stacked in one picture: rows 0 to 51 go behind the walkers and rows
    // 52 to 103 in front.
    Picture pic("loadingground.tga", 321, 104);
    // Back layer: the ledge behind the walkers; its surface is row 20.
    DrawCell(pic, 0, 0, 321, 52, [&](cairo_t*) {});
    LedgeBody(pic.canvas, 0, 321, 20, 51, 71);
    cairo_t* cr = pic.canvas.Cr();
    // Each layer is drawn under its own clip inside save/restore. Without the restore, the front
    // clip would intersect this one and nothing would show.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 321, 52);
    cairo_clip(cr);
    PathRoundRect(cr, 4, 14, 316, 10, 5);
    Shade(cr, Color::Hex(0x5e9a32), 2, Ink(), 0.35);
    GrassBlades(cr, 8, 316, 18, 10, 72, Color::Hex(0x4f8a2a));
    cairo_restore(cr);
    // Front layer: grass in front of the feet, and the ledge's front lip.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 52, 321, 52);
    cairo_clip(cr);
    // Translating by 52 lets the front layer use the back layer's local rows, so its strip (rows
    // 20 to 27) lines up with the surface at row 20 behind.
    cairo_translate(cr, 0, 52);
    PathRoundRect(cr, 2, 20, 318, 7, 3.5);
    Shade(cr, Color::Hex(0x6fae3a), 1.8, Ink(), 0.3);
    GrassBlades(cr, 4, 318, 25, 13, 73, Color::Hex(0x5f9e30));
    cairo_restore(cr);
    pic.regions.push_back({"back layer", 0, 0, 321, 52});
    pic.regions.push_back({"front layer", 0, 52, 321, 104});
    return pic;
}

Picture MakeLoadingAnim()
{
    // The canvas of 512 × 350 equals 8 × 64 by 5 × 70, the space of 36 cells of 64 × 70 in rows of
    // 8. Guide row 66 is the floorY set below.
    Picture pic = MakeStrip(
        "loadinganim.tga", 64, 70, 8, 36,
        [](cairo_t* cr, int f)
        {
            HeroPose p = PushPose(f, 36);
            p.scale = 0.58;
            p.floorY = 66;
            p.hipX = 21;
            DrawHero(cr, p);
        },
        {66}, {42}, 512, 350);
    // Frames 32 to 35 would fill only x 0 to 255 of the fifth row (y 280 to 349), which leaves
    // room for this 36-pixel wheel cell. Radius 16.5 about (18, 18) keeps 1.5 pixels clear of the
    // cell's edges.
    DrawCell(pic, 270, 297, 36, 36, [](cairo_t* cr) { DrawWheel(cr, {18, 18}, 16.5, 1); });
    pic.regions.push_back({"wheel", 270, 297, 306, 333});
    return pic;
}

void DistantJungle(cairo_t* cr, double w, double baseY, const Color& c, uint32_t seed, int count)
{
    // Trunk and leaves share one colour with no outline, giving a flat silhouette. Bases fall up
    // to 20 pixels below baseY so the palms don't stand in a line.
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        Palm(cr, {rng.Range(0, w), baseY + rng.Range(0, 20)}, rng.Range(60, 120), rng.Range(-0.25, 0.25), c,
             c, false);
}

Picture MakeLoadingBackground()
{
    Picture pic("loadingbg.jpg", 800, 600);
    cairo_t* cr = pic.canvas.Cr();
    // Layers are painted back to front, each over the last: the sky (stops at rows 0, 200, 400,
    // 600), stars in the top 180 rows, the sun, clouds and the volcano. Then come three ridges,
    // each lower and darker, with the jungle between the second and third.
    VerticalGradient(
        cr, 0, 0, 800, 600,
        {Color::Hex(0x1c2a5a), Color::Hex(0x6a4a8a), Color::Hex(0xf08a4a), Color::Hex(0xffc070)});
    Stars(cr, 800, 180, 60, 81);
    SoftBlob(cr, {560, 330}, 120, Color::Hex(0xfff0b0, 0.9));
    PathCircle(cr, {560, 330}, 44);
    Fill(cr, Color::Hex(0xffe6a0));
    Cloud(cr, {180, 150}, 50, Color::Hex(0xffd0b0, 0.35), 82);
    Cloud(cr, {650, 110}, 60, Color::Hex(0xffc0a0, 0.3), 83);
    Volcano(cr, {140, 360}, 320, 190, Color::Hex(0x7a4e6a), true);
    Cloud(cr, {140, 150}, 40, Color::Hex(0x806070, 0.5), 84);
    Ridge(cr, 800, 600, 330, 50, 140, Color::Hex(0x6c4a6c), 85, false);
    Ridge(cr, 800, 600, 380, 40, 90, Color::Hex(0x4e3652), 86, false);
    DistantJungle(cr, 800, 400, Color::Hex(0x3a2840), 87, 12);
    // The last ridge sits at row 440, where the gorge gradient fades from transparent to near
    // black.
    Ridge(cr, 800, 600, 440, 25, 70, Color::Hex(0x2c1e30), 88, false);
    // A dark gorge below, where the wheel falls.
    VerticalGradient(cr, 0, 440, 800, 160, {Color::Hex(0x2c1e30, 0), Color::Hex(0x120a14)});
    return pic;
}

Picture MakeStoryBackground()
{
    Picture pic("begin.jpg", 800, 600);
    cairo_t* cr = pic.canvas.Cr();
    VerticalGradient(cr, 0, 0, 800, 600, {Color::Hex(0x0c1030), Color::Hex(0x1c2450), Color::Hex(0x3a3a62)});
    Stars(cr, 800, 420, 160, 91);
    Moon(cr, {120, 90}, 34);
    Ridge(cr, 800, 600, 420, 60, 160, Color::Hex(0x20223a), 92, false);
    Ridge(cr, 800, 600, 480, 30, 80, Color::Hex(0x171828), 93, false);
    // The cave mouth on the left with a fire, and the wheel propped against a rock.
    const std::vector<Pt> rock = {{0, 250}, {90, 230}, {200, 280}, {250, 380}, {270, 600}, {0, 600}};
    PathSmoothClosed(cr, rock, 0.5);
    Shade(cr, Color::Hex(0x3a3034), 3, Ink(), 0.4);
    Speckle(pic.canvas, 0, 220, 280, 380, 0.3, 94, 5);
    PathEllipse(cr, {120, 470}, 70, 95, 0);
    Fill(cr, Color::Hex(0x0a0608));
    SoftBlob(cr, {330, 520}, 170, Color::Hex(0xff9a40, 0.45));
    Ridge(cr, 800, 600, 555, 8, 60, Color::Hex(0x2a2018), 95, false);
    for (int i = 0; i < 5; ++i)
    {
        // Five logs are rotated about the fire from -0.9 to +0.9 radians. The path is built under
        // the rotation and shaded after cairo_restore. Cairo keeps path points in device space, so
        // each log keeps its rotation while its outline uses the unrotated matrix.
        cairo_save(cr);
        cairo_translate(cr, 330, 548);
        cairo_rotate(cr, -0.9 + i * 0.45);
        PathRoundRect(cr, -26, -3, 52, 6, 3);
        cairo_restore(cr);
        Shade(cr, Color::Hex(0x6a4020), 1.5, Ink(), 0.3);
    }
    for (int i = 0; i < 3; ++i)
    {
        // Each flame tongue is narrower (s = 1, 0.75, 0.5) with a lower tip (rows 470, 484, 498),
        // drawn red to pale yellow so each sits inside the one before.
        const double s = 1 - i * 0.25;
        cairo_move_to(cr, 330 - 24 * s, 548);
        cairo_curve_to(cr, 320 - 30 * s, 520 - 20 * s, 325, 500 - 30 * s, 330 + i * 3, 470 + i * 14);
        cairo_curve_to(cr, 340, 500 - 30 * s, 345 + 30 * s, 520 - 20 * s, 330 + 24 * s, 548);
        cairo_close_path(cr);
        Fill(cr, (i == 0 ? Color::Hex(0xff5a18) : i == 1 ? Color::Hex(0xffa030) : Color::Hex(0xfff0a0)));
    }
    DrawWheel(cr, {470, 512}, 44, 2);
    // The hero beside his invention, lit by the fire, looking back at it.
    HeroPose hero = IdlePose(0, 31);
    hero.hipX = 40;
    hero.floorY = 94;
    hero.tint = 0.85;
    hero.smile = 0.8;
    cairo_save(cr);
    // Scale -1.25 mirrors and enlarges the hero. 560 - 94 × 1.25 puts floorY 94 on row 560, and
    // hipX 40 lands at x 640 - 50 = 590.
    cairo_translate(cr, 640, 560 - 94 * 1.25);
    cairo_scale(cr, -1.25, 1.25);
    DrawHero(cr, hero);
    cairo_restore(cr);
    return pic;
}

Picture MakeGameOverBackground()
{
    Picture pic("gameover.tga", 800, 600);
    cairo_t* cr = pic.canvas.Cr();
    VerticalGradient(cr, 0, 0, 800, 600, {Color::Hex(0x1a0c14), Color::Hex(0x3c1424), Color::Hex(0x5a2030)});
    Cloud(cr, {200, 80}, 90, Color::Hex(0x2a1620, 0.8), 101);
    Cloud(cr, {600, 120}, 110, Color::Hex(0x2a1620, 0.8), 102);
    Volcano(cr, {620, 470}, 420, 260, Color::Hex(0x24121a), true);
    Ridge(cr, 800, 600, 470, 40, 120, Color::Hex(0x1e0e16), 103, false);
    // Rain.
    Rng rng(104);
    for (int i = 0; i < 260; ++i)
    {
        // x runs to 820 because each streak slants 6 pixels left, so the right edge gets rain too.
        // All 260 streaks are stroked in one call.
        const Pt p{rng.Range(0, 820), rng.Range(0, 600)};
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x - 6, p.y + 18);
    }
    Stroke(cr, Color{0.8, 0.75, 0.9, 0.18}, 1.2);
    Ridge(cr, 800, 600, 560, 10, 60, Color::Hex(0x140a0e), 105, false);
    // The wheel, broken, in the mud.
    Canvas wheel(120, 120);
    DrawWheel(wheel.Cr(), {60, 60}, 52, 4);
    for (int i = 0; i < 3; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, 380 + i * 70, 560 - (i == 1 ? 12 : 0));
        cairo_rotate(cr, -0.5 + i * 0.7);
        cairo_move_to(cr, 0, 0);
        // Each wedge spans 2.0 radians starting at multiples of 2.1, so the three pieces come from
        // different parts of the wheel, with 0.1-radian gaps between them.
        cairo_arc(cr, 0, 0, 52, i * 2.1, i * 2.1 + 2.0);
        cairo_close_path(cr);
        cairo_clip(cr);
        // The -60 offset puts the centre of the off-screen wheel on the wedge's apex.
        cairo_set_source_surface(cr, wheel.Surface(), -60, -60);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return pic;
}

Picture MakeVictoryBackground()
{
    Picture pic("wingamebg.tga", 800, 600);
    cairo_t* cr = pic.canvas.Cr();
    VerticalGradient(cr, 0, 0, 800, 600, {Color::Hex(0x4aa8e8), Color::Hex(0x9ad4f4), Color::Hex(0xe8f4d8)});
    // Sun rays from behind the hills.
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen rays fan from -π to 0 in steps of π/15, the upper half since y points down. Each
        // is 0.1 radians wide and 900 pixels long, reaching past every corner from (400, 470).
        const double a = -kPi + i * kPi / 15;
        cairo_move_to(cr, 400, 470);
        cairo_line_to(cr, 400 + std::cos(a - 0.05) * 900, 470 + std::sin(a - 0.05) * 900);
        cairo_line_to(cr, 400 + std::cos(a + 0.05) * 900, 470 + std::sin(a + 0.05) * 900);
        cairo_close_path(cr);
        Fill(cr, Color{1, 1, 0.85, 0.13});
    }
    Cloud(cr, {150, 110}, 50, Color{1, 1, 1, 0.8}, 111);
    Cloud(cr, {640, 80}, 60, Color{1, 1, 1, 0.8}, 112);
    Ridge(cr, 800, 600, 430, 50, 180, Color::Hex(0x88b8a8), 113, false);
    Ridge(cr, 800, 600, 480, 30, 120, Color::Hex(0x6aa84a), 114, false, Color::Hex(0xa8d870));
    // The fair: striped tents and bunting.
    for (int t = 0; t < 3; ++t)
    {
        // Tents stand at x 110, 400 and 690, each made of six panels from an apex 90 above row
        // 500. Panels alternate cream with blue, or with red for the middle tent.
        const double x = 110 + t * 290, y = 500;
        const Color stripe = t == 1 ? Color::Hex(0xd84a3a) : Color::Hex(0x3a7ad8);
        for (int s = 0; s < 6; ++s)
        {
            cairo_move_to(cr, x, y - 90);
            cairo_line_to(cr, x - 70 + s * 23.3, y);
            cairo_line_to(cr, x - 70 + (s + 1) * 23.3, y);
            cairo_close_path(cr);
            Shade(cr, s % 2 ? stripe : Color::Hex(0xf4ecd8), 1.5, Ink(), 0.3);
        }
        cairo_move_to(cr, x, y - 90);
        cairo_line_to(cr, x, y - 110);
        Stroke(cr, Ink(), 2.5);
        PathPolygon(cr, {{x, y - 110}, {x + 18, y - 104}, {x, y - 98}});
        Shade(cr, Color::Hex(0xffd040), 1.5, Ink(), 0.2);
    }
    cairo_move_to(cr, 0, 150);
    cairo_curve_to(cr, 200, 200, 600, 200, 800, 150);
    Stroke(cr, Ink(), 2);
    for (int i = 0; i < 15; ++i)
    {
        const double t = (i + 0.5) / 15;
        const double x = t * 800;
        // 150 + 150 t(1 - t) is the string's Bézier y at parameter t (187.5 mid-way), so the
        // pennants hang along it.
        const double y = 150 + 50 * 4 * t * (1 - t) * 0.75;
        PathPolygon(cr, {{x - 12, y}, {x + 12, y}, {x, y + 24}});
        const Color c[4] = {Color::Hex(0xd84a3a), Color::Hex(0xffd040), Color::Hex(0x3a7ad8),
                            Color::Hex(0x5ab84a)};
        Shade(cr, c[i % 4], 1.5, Ink(), 0.3);
    }
    Ridge(cr, 800, 600, 560, 12, 80, Color::Hex(0x4a8a30), 115, false);
    // The hero cheering in front of the first tent, his wheel beside him.
    DrawWheel(cr, {232, 548}, 40, 1);
    HeroPose hero = WinPose(14);
    hero.hipX = 40;
    hero.floorY = 94;
    cairo_save(cr);
    // 586 - 94 × 1.6 puts floorY 94 on row 586, and hipX 40 lands at x 104.
    cairo_translate(cr, 40, 586 - 94 * 1.6);
    cairo_scale(cr, 1.6, 1.6);
    DrawHero(cr, hero);
    cairo_restore(cr);
    return pic;
}
} // namespace

void AddScreenPictures(Pictures& out)
{
    out.push_back(MakeLoadingBackground());
    out.push_back(MakeLoadingGround());
    out.push_back(MakeLoadingAnim());
    out.push_back(MakeStoryBackground());
    out.push_back(MakeGameOverBackground());
    out.push_back(MakeVictoryBackground());
}

} // namespace pg
