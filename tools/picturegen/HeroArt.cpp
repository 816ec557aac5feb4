// The hero's ten pictures, cut as the hero's animation table cuts them, and the jump hint.
#include "HeroPoses.h"
#include "Picture.h"
#include "Sprites.h"

#include <cmath>

namespace pg
{

namespace
{
void DrawJumpHint(cairo_t* cr)
{
    // A key cap with an up arrow and a dashed arc landing on the wheel to the lower left.
    const Color stone = Color::Hex(0xd8cdb0);
    // Coordinates are cell pixels. The key cap covers x 96 to 142 and y 6 to 50.
    PathRoundRect(cr, 96, 6, 46, 44, 9);
    Shade(cr, Color::Hex(0x8a7b62), 3, Ink(), 0.2);
    PathRoundRect(cr, 100, 8, 38, 34, 7);
    Shade(cr, stone, 1.5, Ink(), 0.45);
    PathPolygon(cr, {{119, 13}, {131, 26}, {124, 26}, {124, 36}, {114, 36}, {114, 26}, {107, 26}});
    Shade(cr, Color::Hex(0x3f8f2f), 2, Ink(), 0.3);
    // The arc from the key over to the wheel.
    cairo_set_dash(cr, nullptr, 0, 0);
    const double dash[] = {7, 5};
    cairo_move_to(cr, 92, 22);
    cairo_curve_to(cr, 60, -6, 22, 8, 14, 54);
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, Ink(), 6);
    cairo_move_to(cr, 92, 22);
    cairo_curve_to(cr, 60, -6, 22, 8, 14, 54);
    Stroke(cr, Color::Hex(0xffe27a), 3.2);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The triangle's top edge straddles the arc's end at (14, 54), so the arc finishes in an
    // arrowhead pointing down at the wheel.
    PathPolygon(cr, {{3, 52}, {25, 52}, {14, 74}});
    Shade(cr, Color::Hex(0xffd34d), 2.2, Ink(), 0.3);
}

void DrawStars(cairo_t* cr, Pt c, double angle, double alpha)
{
    for (int i = 0; i < 3; ++i)
    {
        // Three stars, 120 degrees apart, sit on an ellipse 14 wide and 4.5 high, so a rising
        // angle makes them circle round c. Each star alternates radii 5.2 and 2.2 over ten points,
        // starting at the top.
        const double a = angle + i * 2 * kPi / 3;
        const Pt p{c.x + std::cos(a) * 14, c.y + std::sin(a) * 4.5};
        std::vector<Pt> star;
        for (int k = 0; k < 10; ++k)
        {
            const double r = k % 2 ? 2.2 : 5.2;
            const double b = -kPi / 2 + k * kPi / 5;
            star.push_back({p.x + std::cos(b) * r, p.y + std::sin(b) * r});
        }
        PathPolygon(cr, star);
        Shade(cr, Color::Hex(0xffe14a, alpha), 1.3, Ink().WithAlpha(alpha), 0.2);
    }
}

// Struck: recoil, topple backwards onto his back, bounce once and lie still, seeing stars.
void DrawDying(cairo_t* cr, int frame)
{
    const double f = frame;
    // Frame 16 of the 36-frame walk gives the standing start. Every Keys table below lists frame
    // and value pairs.
    HeroPose p = WalkPose(16, 36);
    p.mouth = Keys(f, {{0, 0.2}, {3, 1}, {18, 0.8}, {24, 0.3}, {42, 0.4}});
    // The eyes are open for frames 0 to 2, shut for 3 to 21, and crossed out from 22.
    p.eye = f < 3 ? 1 : (f < 22 ? 0 : -1);
    p.smile = -1;
    // Arms fly up, then fall beside the head once he lies on his back.
    p.armF = Keys(f, {{0, 0.2}, {4, 2.6}, {14, 2.9}, {22, 3.0}, {28, 2.8}, {42, 2.85}});
    p.foreF = Keys(f, {{0, 0.4}, {4, 3.2}, {14, 3.4}, {22, 3.3}, {28, 3.0}, {42, 3.05}});
    p.armB = Keys(f, {{0, -0.2}, {4, 3.5}, {14, 3.7}, {22, 3.5}, {28, 3.35}, {42, 3.4}});
    p.foreB = Keys(f, {{0, 0.1}, {4, 3.9}, {14, 4.2}, {22, 3.8}, {28, 3.6}, {42, 3.65}});
    p.thighF = Keys(f, {{0, 0.1}, {5, 0.25}, {14, 0.5}, {22, 0.6}, {28, 0.45}, {42, 0.5}});
    p.shinF = Keys(f, {{0, 0.0}, {5, 0.1}, {14, 0.1}, {22, -0.2}, {28, -0.35}, {42, -0.3}});
    p.thighB = Keys(f, {{0, -0.1}, {5, 0.1}, {14, 0.2}, {22, 0.3}, {28, 0.15}, {42, 0.2}});
    p.shinB = Keys(f, {{0, -0.1}, {5, 0.0}, {14, 0.0}, {22, 0.25}, {28, 0.15}, {42, 0.15}});
    p.footF = p.footB = 0;
    p.torso = Keys(f, {{0, 0.05}, {5, -0.35}, {42, -0.35}});
    p.head = Keys(f, {{0, 0}, {5, -0.25}, {22, 0.15}, {42, 0.1}});
    // The whole body turns about the hip until the spine lies flat.
    const double tilt = -Keys(f, {{0, 0}, {6, 0.05}, {20, kPi / 2 - 0.35}, {42, kPi / 2 - 0.35}});
    const double hipX = Keys(f, {{0, 60}, {6, 57}, {20, 70}, {42, 70}});
    // Bounce is rounded to whole pixels: 6 at frame 23 and 2 at frame 28.
    const int bounce =
        int(std::lround(Keys(f, {{0, 0}, {20, 0}, {23, 6}, {26, 0}, {28, 2}, {30, 0}, {42, 0}})));
    // The hip is fixed at the origin because DrawHero's foot-based floor placement ignores the
    // tilt. DrawOnFloor grounds the rotated figure instead.
    p.fixedHip = true;
    p.hipX = 0;
    p.hipY = 0;
    // Whatever the pose, his lowest point rests on the floor at row 105.
    DrawOnFloor(
        cr, 176, 129, 105,
        [&](cairo_t* c)
        {
            cairo_save(c);
            cairo_translate(c, hipX, 60);
            cairo_rotate(c, tilt);
            DrawHero(c, p);
            cairo_restore(c);
            // From frame 24 the stars fade in from alpha 0 to 1 by frame 28, and their ring turns
            // 0.45 rad per frame.
            if (frame >= 24)
                DrawStars(c, {hipX - 52, 44}, frame * 0.45, Keys(f, {{24, 0}, {28, 1}, {42, 1}}));
        },
        bounce);
}

HeroPose SlidePose()
{
    HeroPose p;
    // Both thighs swing well forward, with the torso leaning back and both arms raised past
    // vertical. A floor at row 70 suits the low, seated shape.
    p.floorY = 70;
    p.hipX = 26;
    p.torso = -0.35;
    p.head = 0.25;
    p.thighF = 1.35, p.shinF = 1.05, p.footF = -0.5;
    p.thighB = 1.25, p.shinB = 0.9, p.footB = -0.4;
    p.armF = 2.5, p.foreF = 2.9;
    p.armB = 3.6, p.foreB = 3.3;
    p.mouth = 0.9;
    p.smile = 1;
    p.fists = true;
    return p;
}
} // namespace

Pictures MakeHeroPictures()
{
    Pictures out;
    out.push_back(MakeStrip("herowalk.tga", 80, 102, 6, 36,
                            [](cairo_t* cr, int f) { DrawHero(cr, WalkPose(f, 36)); }, {94}, {4, 40, 76}));
    out.push_back(MakeStrip("heropush.tga", 92, 100, 5, 36,
                            [](cairo_t* cr, int f) { DrawHero(cr, PushPose(f, 36)); }, {93, 66}, {78}));
    Picture jump = MakeStrip("herojump.tga", 96, 109, 5, 26,
                             [](cairo_t* cr, int f) { DrawHero(cr, JumpPose(f)); }, {99}, {48});
    // The hint cell starts at (179, 569) and is 149 by 77, so its region ends at 179 + 149 = 328
    // and 569 + 77 = 646. The two must agree.
    DrawCell(jump, 179, 569, 149, 77, DrawJumpHint);
    jump.regions.push_back({"jump hint", 179, 569, 328, 646});
    out.push_back(std::move(jump));
    out.push_back(MakeStrip("heroclimb.tga", 53, 112, 9, 26,
                            [](cairo_t* cr, int f) { DrawHero(cr, ClimbPose(f, 26)); }, {102}, {23}));
    out.push_back(MakeStrip("herocrouch1.tga", 85, 87, 6, 30,
                            [](cairo_t* cr, int f) { DrawHero(cr, CrouchPose(f, 36)); }, {79}, {40}));
    // herocrouch1 draws frames 0 to 29 of the 36-frame crouch cycle and this strip draws frames 30
    // to 35. firstFrame records that offset for the strip's only grid.
    out.push_back(MakeStrip("herocrouch2.tga", 85, 87, 3, 6,
                            [](cairo_t* cr, int f) { DrawHero(cr, CrouchPose(30 + f, 36)); }, {79}, {40}));
    out.back().grids[0].firstFrame = 30;
    out.push_back(MakeStrip("heroslide.tga", 74, 80, 1, 1,
                            [](cairo_t* cr, int) { DrawHero(cr, SlidePose()); }, {70}, {40}));
    // DrawDying takes (cairo_t*, int) directly, so it needs no wrapping lambda.
    out.push_back(MakeStrip("herodie.tga", 176, 129, 3, 43, DrawDying, {105}, {60}));
    out.push_back(MakeStrip("heroidle.tga", 34, 105, 15, 31,
                            [](cairo_t* cr, int f) { DrawHero(cr, IdlePose(f, 31)); }, {97}, {17}));
    out.push_back(MakeStrip("herowin.tga", 85, 110, 6, 46,
                            [](cairo_t* cr, int f) { DrawHero(cr, WinPose(f)); }, {100}, {40}));
    return out;
}

} // namespace pg
