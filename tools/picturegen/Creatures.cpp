// The enemies: the small fast dinosaur, the triceratops, the hanging spider, the spitting plant
// and the fly. Each is a parametric body drawn frame by frame.
#include "Lettering.h"
#include "Noise.h"
#include "Picture.h"
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// A jointed limb: chain of bones from a root, each with its own absolute angle and length, drawn
// as tapered capsules with one outline.
struct Chain
{
    // The root comes first, then the end of each bone, so n bones give n + 1 joints.
    std::vector<Pt> joints;
};

// Each angle is absolute rather than relative to the previous bone. Every joint is placed by Polar
// from the joint before it.
Chain Solve(Pt root, std::initializer_list<std::pair<double, double>> bones)
{
    Chain c;
    c.joints.push_back(root);
    for (const auto& [angle, len] : bones)
        c.joints.push_back(Polar(c.joints.back(), angle, len));
    return c;
}

void DrawChain(cairo_t* cr, const Chain& c, double r0, double r1, const Color& color, double outline)
{
    const size_t n = c.joints.size();
    auto path = [&]
    {
        for (size_t i = 0; i + 1 < n; ++i)
        {
            const double ra = r0 + (r1 - r0) * double(i) / (n - 1);
            const double rb = r0 + (r1 - r0) * double(i + 1) / (n - 1);
            PathCapsule(cr, c.joints[i], ra, c.joints[i + 1], rb);
        }
    };
    path();
    Stroke(cr, Ink(), outline * 2);
    path();
    Shade(cr, color, 0, Ink(), 0.3);
}

// ---- The small fast dinosaur, running right; feet on row 56.
// Warm orange with a pale belly: it must stand out from green jungle and dark rock alike.
const Color kRaptor = Color::Hex(0xf28c36);
const Color kRaptorBelly = Color::Hex(0xfaeac0);

// ph is the gait phase in radians. swing is the positive half of cos(ph) and is zero for half the
// cycle. At ph = 0, swing is 1 and the angles are 0.25, -1.55, 0.05 and about 1.97. At ph = π,
// swing is 0 and they are 0.25, -0.65, 0.45 and about 1.47. The bone lengths are 12, 13, 9 and 7.
Chain RaptorLeg(Pt hip, double ph)
{
    // Stance sweeps the foot back along the ground; the swing tucks it up and brings it forward.
    const double swing = std::max(0.0, std::cos(ph));
    const double thigh = 0.25 + 0.75 * std::sin(ph);
    const double shin = thigh - 0.9 - 0.9 * swing;
    const double meta = shin + 1.1 + 0.5 * swing;
    const double toe = kPi / 2 - 0.1 + 0.5 * swing;
    return Solve(hip, {{thigh, 12}, {shin, 13}, {meta, 9}, {toe, 7}});
}

// Needs the five joints that RaptorLeg makes. The chain from the knee down is drawn first, then
// three claws spreading 3 pixels along the last bone's direction, 1.2 apart in y. The thigh
// ellipse comes last, centred between hip and knee and turned along that line, so it covers the
// top of the lower chain.
void DrawRaptorLeg(cairo_t* cr, const Chain& leg, const Color& color)
{
    const Pt& hip = leg.joints[0];
    const Pt& knee = leg.joints[1];
    // Slim shin, ankle and toes, then the muscled thigh over them.
    Chain lower;
    lower.joints.assign(leg.joints.begin() + 1, leg.joints.end());
    DrawChain(cr, lower, 2.8, 1.6, color, 1.1);
    const Pt toe = leg.joints.back();
    const Pt ankle = leg.joints[3];
    for (int c = -1; c <= 1; ++c)
    {
        const Pt dir = toe - ankle;
        const double len = std::hypot(dir.x, dir.y);
        const Pt tip = toe + Pt{dir.x / len * 3, dir.y / len * 3 + c * 1.2};
        cairo_move_to(cr, toe.x, toe.y);
        cairo_line_to(cr, tip.x, tip.y + 1);
    }
    Stroke(cr, Color::Hex(0xf0e6cc), 1.2);
    const Pt mid = Lerp(hip, knee, 0.5);
    const double angle = std::atan2(knee.y - hip.y, knee.x - hip.x);
    PathEllipse(cr, mid, 9, 6, angle);
    Shade(cr, color, 2.2, Ink(), 0.4);
}

// One full stride spans frames, so frame == frames would repeat frame 0 and the strip loops. The
// far leg runs half a cycle behind. sway and headBob run twice per stride. Parts are painted back
// to front, from the far leg to the near arm and leg.
void DrawRaptorBody(cairo_t* cr, int frame, int frames)
{
    const double ph = 2 * kPi * frame / frames;
    const Pt hip0{46, 0};
    const Chain near = RaptorLeg(hip0, ph);
    const Chain far = RaptorLeg(hip0, ph + kPi);
    // Scaled down so the raised head stays inside the cell; DrawOnFloor puts the feet on row 56.
    constexpr double kScale = 0.8;
    cairo_save(cr);
    cairo_translate(cr, 8, 40);
    cairo_scale(cr, kScale, kScale);
    const double bob = 0;
    const double sway = std::sin(ph * 2) * 2.5;
    // Far leg, darker.
    DrawRaptorLeg(cr, far, kRaptor.Darker(0.25));
    // Tail.
    std::vector<Pt> tail = {{38, -8 + bob},   {24, -12 + sway * 0.5}, {10, -16 + sway}, {0, -19 + sway * 1.4},
                            {10, -12 + sway}, {24, -4 + sway * 0.5},  {38, 2 + bob}};
    PathSmoothClosed(cr, tail, 0.7);
    Shade(cr, kRaptor, 2.2, Ink(), 0.35);
    // Body, neck and head.
    PathEllipse(cr, {52, -4 + bob}, 19, 11.5, -0.18);
    Shade(cr, kRaptor, 2.4, Ink(), 0.4);
    PathEllipse(cr, {56, 2 + bob}, 13, 5, -0.2);
    Fill(cr, kRaptorBelly.WithAlpha(0.85));
    for (int i = 0; i < 4; ++i)
    {
        cairo_move_to(cr, 40 + i * 7, -13 + i * -0.8);
        cairo_line_to(cr, 44 + i * 7, -6);
    }
    Stroke(cr, Color::Hex(0x8a2e12), 2.4);
    const double headBob = std::sin(ph * 2 + 0.5) * 1.5;
    PathCapsule(cr, {64, -8}, 7, {80, -22 + headBob}, 5.5);
    Shade(cr, kRaptor, 2.2, Ink(), 0.35);
    // Head with open jaws.
    const double jaw = 0.25 + 0.15 * std::sin(ph * 2);
    cairo_save(cr);
    cairo_translate(cr, 82, -26 + headBob);
    cairo_rotate(cr, jaw);
    cairo_move_to(cr, -3, 3);
    cairo_curve_to(cr, 6, 8, 18, 6, 24, 4);
    cairo_line_to(cr, 22, 1);
    cairo_curve_to(cr, 12, 3, 2, 1, -3, -1);
    cairo_close_path(cr);
    Shade(cr, kRaptor.Darker(0.1), 1.8, Ink(), 0.3);
    // Lower teeth point upwards, with their tips at y = -0.5 above bases at 2.5.
    for (int t = 0; t < 4; ++t)
        PathPolygon(cr, {{6.0 + t * 4, 2.5}, {8.0 + t * 4, 2.5}, {7.0 + t * 4, -0.5}});
    Fill(cr, Color::Hex(0xfffbe8));
    cairo_restore(cr);
    PathSmoothClosed(cr,
                     {{74, -28 + headBob},
                      {82, -35 + headBob},
                      {96, -33 + headBob},
                      {107, -27 + headBob},
                      {106, -23 + headBob},
                      {92, -21 + headBob},
                      {78, -20 + headBob}},
                     0.7);
    Shade(cr, kRaptor, 2.2, Ink(), 0.4);
    // Upper teeth hang down from the head's lower edge, with their tips 3.5 below their bases.
    for (int t = 0; t < 5; ++t)
        PathPolygon(
            cr,
            {{87.0 + t * 4, -22 + headBob}, {89.5 + t * 4, -22 + headBob}, {88.2 + t * 4, -18.5 + headBob}});
    Fill(cr, Color::Hex(0xfffbe8));
    // Yellow eye with a narrow upright pupil, then a dark brow stroke above it.
    PathEllipse(cr, {86, -30 + headBob}, 3.2, 2.6, 0);
    Shade(cr, Color::Hex(0xffd21a), 1, Ink(), 0.1);
    PathEllipse(cr, {86.6, -30 + headBob}, 0.8, 2.2, 0);
    Fill(cr, Ink());
    cairo_move_to(cr, 82, -34 + headBob);
    cairo_line_to(cr, 91, -32 + headBob);
    Stroke(cr, Ink(), 2);
    // A crest of red spines along the neck.
    for (int i = 0; i < 5; ++i)
    {
        // The spines step up and back along the neck. headBob * i / 5 makes the ones nearer the
        // head follow its bob more.
        const Pt b{64.0 + i * 3.6, -13.0 - i * 3.0 + headBob * i / 5};
        PathPolygon(cr, {b, b + Pt{2, -5}, b + Pt{4, 0}});
    }
    Shade(cr, Color::Hex(0x8a2e12), 1.2, Ink(), 0.2);
    // Near arm and leg.
    const double arm = std::sin(ph) * 0.3;
    DrawChain(cr, Solve({64, -2}, {{0.9 + arm, 6}, {0.1 + arm, 6}, {0.9, 3}}), 2.4, 1.4, kRaptor, 1.0);
    DrawRaptorLeg(cr, near, kRaptor);
    cairo_restore(cr);
}

// The cell size 110 x 62 and floor row 56 match the dino1.tga strip in MakeEnemyPictures.
void DrawRaptor(cairo_t* cr, int frame, int frames)
{
    DrawOnFloor(cr, 110, 62, 56, [&](cairo_t* c) { DrawRaptorBody(c, frame, frames); });
}

// ---- The triceratops, walking right; feet on row 63, nothing below row 68.
const Color kTrice = Color::Hex(0xd8ac68);

Chain TriceLeg(Pt hip, double ph, bool front)
{
    const double swing = std::max(0.0, std::cos(ph));
    const double upper = 0.3 * std::sin(ph) * (front ? 1 : 0.9);
    const double lower = upper - (front ? -0.1 : 0.25) - 0.45 * swing;
    return Solve(hip, {{upper, 12}, {lower, 12}});
}

// The leg tapers from r to 0.85r. The foot pad is 1.9r wide, centred on the foot and starting 2
// above it, so r = 7 gives 13.3. Three toenails sit along the pad's bottom.
void DrawTriceLeg(cairo_t* cr, const Chain& c, double r, const Color& color)
{
    DrawChain(cr, c, r, r * 0.85, color, 1.3);
    const Pt foot = c.joints.back();
    PathRoundRect(cr, foot.x - r * 0.95, foot.y - 2, r * 1.9, 6, 2.5);
    Shade(cr, color.Darker(0.2), 1.3, Ink(), 0.2);
    for (int t = -1; t <= 1; ++t)
    {
        PathCircle(cr, {foot.x + t * r * 0.55 + 1, foot.y + 3}, 1.4);
        Fill(cr, Color::Hex(0xf0e0c0));
    }
}

// The far legs are shifted by (5, -2), darkened and drawn first. The near legs are drawn last,
// over the body. bob repeats twice per stride.
void DrawTriceratops(cairo_t* cr, int frame, int frames)
{
    const double ph = 2 * kPi * frame / frames;
    // Diagonal pairs move together: near back with far front.
    const Pt backHip{40, 41}, frontHip{78, 42};
    const Chain farBack = TriceLeg(backHip + Pt{5, -2}, ph + kPi, false);
    const Chain farFront = TriceLeg(frontHip + Pt{5, -2}, ph, true);
    const Chain nearBack = TriceLeg(backHip, ph, false);
    const Chain nearFront = TriceLeg(frontHip, ph + kPi, true);
    const double bob = std::cos(2 * ph) * 0.8;
    // Scaled so that tail, frill and horns keep clear of the cell's edges.
    cairo_save(cr);
    // Translating, scaling and translating back shrinks everything about (64, 60), which stays in
    // place.
    cairo_translate(cr, 64, 60);
    cairo_scale(cr, 0.86, 0.86);
    cairo_translate(cr, -64, -60);
    DrawTriceLeg(cr, farBack, 7, kTrice.Darker(0.3));
    DrawTriceLeg(cr, farFront, 6.5, kTrice.Darker(0.3));
    // Tail.
    const double sway = std::sin(ph) * 1.5;
    PathSmoothClosed(cr, {{30, 28 + bob}, {14, 34 + sway}, {2, 42 + sway}, {14, 42 + sway}, {32, 44 + bob}},
                     0.7);
    Shade(cr, kTrice, 2.2, Ink(), 0.35);
    // Body with bands.
    PathEllipse(cr, {58, 33 + bob}, 34, 19, -0.05);
    // The copy is made before Shade uses up the path. It becomes a clip so that bands and belly
    // stay inside the body, and it must be freed with cairo_path_destroy after the restore.
    cairo_path_t* body = cairo_copy_path(cr);
    Shade(cr, kTrice, 2.6, Ink(), 0.45);
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i)
    {
        PathEllipse(cr, {34 + i * 9.0, 19 + bob}, 3.2, 8, 0.15);
        Fill(cr, Color::Hex(0x9a5a26, 0.6));
    }
    PathEllipse(cr, {60, 47 + bob}, 28, 6, 0);
    Fill(cr, Color::Hex(0xf6e2b8, 0.7));
    cairo_restore(cr);
    cairo_path_destroy(body);
    // Head: frill, face, horns and beak.
    const double nod = std::sin(2 * ph + 0.8) * 1.2;
    const Pt h{100, 30 + bob + nod};
    // Frill ellipse. Seven spots run round it on a 12 x 15 ellipse, from -2.6 to 0.1 radians in
    // steps of 0.45.
    PathEllipse(cr, h + Pt{-6, -8}, 15, 19, -0.35);
    Shade(cr, Color::Hex(0xd8542e), 2.4, Ink(), 0.35);
    for (int i = 0; i < 7; ++i)
    {
        const double a = -2.6 + i * 0.45;
        PathCircle(cr, h + Pt{-6 + std::cos(a) * 12, -8 + std::sin(a) * 15}, 2.2);
        Fill(cr, Color::Hex(0xf6d070, 0.9));
    }
    PathSmoothClosed(cr,
                     {h + Pt{-8, -4}, h + Pt{6, -8}, h + Pt{20, -2}, h + Pt{26, 8}, h + Pt{20, 13},
                      h + Pt{6, 12}, h + Pt{-6, 8}},
                     0.7);
    Shade(cr, kTrice.Lighter(0.05), 2.2, Ink(), 0.4);
    // Beak.
    PathPolygon(cr, {h + Pt{22, 2}, h + Pt{28, 8}, h + Pt{21, 12}});
    Shade(cr, Color::Hex(0x5a4030), 1.4, Ink(), 0.2);
    const Color horn = Color::Hex(0xf2e6c8);
    // Two brow horns, the second darker, then the short nose horn.
    PathPolygon(cr, {h + Pt{4, -7}, h + Pt{26, -19}, h + Pt{9, -3}});
    Shade(cr, horn, 1.5, Ink(), 0.35);
    PathPolygon(cr, {h + Pt{0, -8}, h + Pt{20, -22}, h + Pt{5, -4}});
    Shade(cr, horn.Darker(0.15), 1.5, Ink(), 0.35);
    PathPolygon(cr, {h + Pt{17, -1}, h + Pt{23, -9}, h + Pt{21, 1}});
    Shade(cr, horn, 1.2, Ink(), 0.3);
    PathCircle(cr, h + Pt{8, 0}, 2.4);
    Shade(cr, Color::Hex(0xffe04a), 1, Ink(), 0.1);
    PathCircle(cr, h + Pt{8.6, 0.2}, 1.1);
    Fill(cr, Ink());
    DrawTriceLeg(cr, nearBack, 7.5, kTrice);
    DrawTriceLeg(cr, nearFront, 7, kTrice);
    cairo_restore(cr);
}

// ---- The spider, hanging on its thread at column 64, body below it.
// Orange legs and a golden abdomen banded in black: a warning that shows on every dark wall.
const Color kSpider = Color::Hex(0xd4762e);
const Color kSpiderAbdomen = Color::Hex(0xf0b838);

// The motion repeats every 20 frames, matching the 20-frame spider strip. Legs are drawn first so
// the body covers their roots.
void DrawSpider(cairo_t* cr, int frame)
{
    const double t = 2 * kPi * frame / 20;
    const Pt abdomen{64, 56};
    const Pt head{64, 77 + std::sin(t) * 0.8};
    // Legs: four a side from the head, knees up and out, tips down and out.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 4; ++k)
        {
            // Each leg and side gets its own phase, so the legs don't move in step.
            const double wiggle = std::sin(t * (frame == 0 ? 0 : 1) + k * 1.3 + (side > 0 ? 0.7 : 0)) * 0.18;
            const Pt root = head + Pt{side * 6.0, -6.0 + k * 3.2};
            // Legs further back have both bones angled more. Without wiggle, k = 0 gives 0.75 and
            // 0.25, and k = 3 gives 1.71 and 1.0. The two middle legs are longer.
            const double up = side * (0.75 + 0.32 * k) - side * wiggle;
            const double down = side * (0.25 + 0.25 * k) + side * wiggle * 1.4;
            const double len1 = 19 + (k == 1 || k == 2 ? 4 : 0);
            const double len2 = 20 + (k == 1 || k == 2 ? 3 : 0) - k * 2;
            const Chain leg = Solve(root, {{kPi - up, len1}, {down, len2}});
            DrawChain(cr, leg, 2.6, 1.4, kSpider.Lighter(k % 2 ? 0.06 : 0), 1.1);
        }
    // Abdomen with a red mark, head with eyes and fangs.
    PathEllipse(cr, abdomen, 17, 21, 0);
    Shade(cr, kSpiderAbdomen, 2.4, Ink(), 0.45);
    cairo_save(cr);
    // The path is rebuilt because Shade used it up. The clip keeps hairs and bands inside the
    // abdomen.
    PathEllipse(cr, abdomen, 17, 21, 0);
    cairo_clip(cr);
    // A fixed seed gives the same hairs in every frame. Each hair starts on a 16 x 20 ellipse just
    // inside the outline and points 3 pixels outwards, where the clip trims it.
    Rng rng(7);
    for (int i = 0; i < 40; ++i)
    {
        const double a = rng.Range(0, 2 * kPi);
        const Pt p = abdomen + Pt{std::cos(a) * 16, std::sin(a) * 20};
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + std::cos(a) * 3, p.y + std::sin(a) * 3);
    }
    Stroke(cr, Color::Hex(0xfff4c8, 0.6), 1);
    for (int band = 0; band < 3; ++band)
    {
        // Bands sit at -12, -3 and 6; the middle one is 15 wide and the outer ones 12.5.
        PathEllipse(cr, abdomen + Pt{0, -12.0 + band * 9}, 15 - std::abs(band - 1) * 2.5, 2.2, 0);
        Fill(cr, Ink().WithAlpha(0.85));
    }
    cairo_restore(cr);
    // An hourglass whose outline passes through the centre twice.
    PathPolygon(cr, {abdomen + Pt{0, -9}, abdomen + Pt{5, -2}, abdomen + Pt{0, 0}, abdomen + Pt{5, 6},
                     abdomen + Pt{0, 12}, abdomen + Pt{-5, 6}, abdomen + Pt{0, 0}, abdomen + Pt{-5, -2}});
    Shade(cr, Color::Hex(0xc8241c), 1.2, Ink(), 0.2);
    PathEllipse(cr, head, 11, 9, 0);
    Shade(cr, kSpider.Lighter(0.08), 2.2, Ink(), 0.4);
    // The fangs open between 0.3 and 0.6 radians, twice per cycle, turning opposite ways on each
    // side. The path is kept through the restore, so Shade fills it where it was built, inside the
    // rotation.
    const double fang = 0.3 + 0.3 * std::sin(t * 2);
    for (int s = -1; s <= 1; s += 2)
    {
        cairo_save(cr);
        cairo_translate(cr, head.x + s * 4, head.y + 6);
        cairo_rotate(cr, -s * fang);
        PathPolygon(cr, {{-2, 0}, {2, 0}, {s * 1.0, 8}});
        cairo_restore(cr);
        Shade(cr, Color::Hex(0xe8e0d0), 1, Ink(), 0.3);
    }
    for (const Pt e : {Pt{-4, -1}, Pt{4, -1}, Pt{-7, -4}, Pt{7, -4}, Pt{-2, -4.5}, Pt{2, -4.5}})
    {
        // The central pair at (±4, -1) are the large eyes, with radius 2.6; the other four are
        // 1.6. Each gets a small highlight up and to the left.
        const double r = std::fabs(e.x) < 5 && e.y > -2 ? 2.6 : 1.6;
        PathCircle(cr, head + e, r);
        Shade(cr, Color::Hex(0xff3a2a), 0.8, Ink(), 0.2);
        PathCircle(cr, head + e + Pt{-0.5, -0.6}, r * 0.35);
        Fill(cr, {1, 1, 1, 0.9});
    }
}

// ---- The spitting plant, facing left; base on row 104, mouth at the top left.
Picture MakePlant()
{
    // DrawCell takes a width and height, while Region holds corner coordinates, so cell (0, 0,
    // 103, 128) and region {0, 0, 103, 128} coincide only because the cell starts at the origin.
    Picture pic("plant.tga", 128, 128);
    const Color stem = Color::Hex(0x74b43a);
    DrawCell(pic, 0, 0, 103, 128,
             [&](cairo_t* cr)
             {
                 // Leaves at the base, lying on the floor.
                 for (int s = -1; s <= 1; s += 2)
                     for (int k = 0; k < 2; ++k)
                     {
                         // Two leaves a side, 30 and 22 long. They spread from the base outwards,
                         // and the left ones are mirrored by adding π to the angle.
                         const double len = 30 - k * 8;
                         cairo_save(cr);
                         cairo_translate(cr, 62 + s * 2, 98.5);
                         cairo_rotate(cr, s > 0 ? -0.25 - k * 0.5 : kPi + 0.25 + k * 0.5);
                         cairo_move_to(cr, 0, 0);
                         cairo_curve_to(cr, len * 0.3, -len * 0.4, len * 0.8, -len * 0.3, len, 0);
                         cairo_curve_to(cr, len * 0.7, len * 0.12, len * 0.3, len * 0.15, 0, 0);
                         cairo_close_path(cr);
                         cairo_restore(cr);
                         Shade(cr, stem.Lighter(0.1 * k), 1.8, Ink(), 0.35);
                     }
                 // The stem curving up to the head.
                 const std::vector<Pt> spine = {{62, 100}, {66, 80}, {58, 58}, {42, 42}, {32, 30}};
                 // An ink stroke of 11 under a green stroke of 7 leaves a two-pixel outline on
                 // each side.
                 for (int pass = 0; pass < 2; ++pass)
                 {
                     PathSmoothOpen(cr, spine, 1.0);
                     Stroke(cr, pass == 0 ? Ink() : stem, pass == 0 ? 11 : 7);
                 }
                 // Leaflets on the stem.
                 for (const auto& [p, a] :
                      {std::pair{Pt{65, 82}, 0.4}, std::pair{Pt{60, 62}, -2.6}, std::pair{Pt{50, 48}, 0.9}})
                 {
                     cairo_save(cr);
                     cairo_translate(cr, p.x, p.y);
                     cairo_rotate(cr, a);
                     cairo_move_to(cr, 0, 0);
                     cairo_curve_to(cr, 5, -7, 14, -6, 18, 0);
                     cairo_curve_to(cr, 13, 4, 5, 4, 0, 0);
                     cairo_close_path(cr);
                     cairo_restore(cr);
                     Shade(cr, stem.Lighter(0.15), 1.5, Ink(), 0.3);
                 }
                 // Head: a bulb opening to the left, lips at (5, 20).
                 PathSmoothClosed(
                     cr, {{14, 8}, {30, 2}, {46, 10}, {50, 26}, {42, 40}, {24, 40}, {12, 32}, {8, 22}}, 0.8);
                 Shade(cr, Color::Hex(0xa2d048), 2.6, Ink(), 0.45);
                 for (int i = 0; i < 6; ++i)
                 {
                     PathCircle(cr, {22.0 + (i % 3) * 9, 12.0 + (i / 3) * 16}, 2.4);
                     Fill(cr, Color::Hex(0xd83a5a, 0.85));
                 }
                 // Open mouth: upper and lower lips with teeth around a red throat.
                 PathSmoothClosed(cr, {{3, 20}, {12, 13}, {22, 17}, {22, 24}, {12, 28}}, 0.8);
                 Shade(cr, Color::Hex(0x7a1024), 1.8, Ink(), 0.2);
                 cairo_move_to(cr, 1, 17);
                 cairo_curve_to(cr, 6, 9, 16, 8, 24, 14);
                 Stroke(cr, Ink(), 6);
                 cairo_move_to(cr, 1, 17);
                 cairo_curve_to(cr, 6, 9, 16, 8, 24, 14);
                 Stroke(cr, Color::Hex(0xe84a6a), 3.5);
                 cairo_move_to(cr, 1, 24);
                 cairo_curve_to(cr, 6, 31, 16, 32, 24, 27);
                 Stroke(cr, Ink(), 6);
                 cairo_move_to(cr, 1, 24);
                 cairo_curve_to(cr, 6, 31, 16, 32, 24, 27);
                 Stroke(cr, Color::Hex(0xe84a6a), 3.5);
                 // Upper teeth point down from the upper lip and lower teeth point up, and all
                 // eight are shaded in one pass.
                 for (int i = 0; i < 4; ++i)
                 {
                     PathPolygon(cr, {{5.0 + i * 4.5, 14.0 - i * 0.6},
                                      {8.0 + i * 4.5, 14.5 - i * 0.6},
                                      {6.5 + i * 4.5, 18.5}});
                     PathPolygon(cr, {{5.0 + i * 4.5, 27.0 + i * 0.3},
                                      {8.0 + i * 4.5, 27.0 + i * 0.3},
                                      {6.5 + i * 4.5, 23.0}});
                 }
                 Shade(cr, Color::Hex(0xfffbe8), 0.8, Ink(), 0.1);
             });
    pic.regions.push_back({"plant", 0, 0, 103, 128});
    // The shot: a seed flying left with a short green trail.
    DrawCell(pic, 104, 113, 22, 8,
             [](cairo_t* cr)
             {
                 SoftBlob(cr, {12, 4}, 8, Color::Hex(0xa8e060, 0.6));
                 PathEllipse(cr, {6, 4}, 5, 3.2, 0);
                 Shade(cr, Color::Hex(0x8a5a2a), 1.2, Ink(), 0.35);
                 PathCircle(cr, {4.5, 3}, 1);
                 Fill(cr, {1, 1, 1, 0.7});
             });
    pic.regions.push_back({"shot", 104, 113, 126, 121});
    pic.grids.push_back(Grid(128, 128, 1, 1));
    // Guide rows mark the base at 104 and the mouth at 20, and the column marks the mouth at x =
    // 5.
    pic.grids.back().guideRows = {104, 20};
    pic.grids.back().guideColumns = {5};
    return pic;
}

// ---- The fly, facing left: frames 0 wings up, 1 wings down, 2 level.
void DrawFly(cairo_t* cr, int frame)
{
    // Drawn a little small so wings and legs keep inside the 32 x 24 cell.
    cairo_translate(cr, 16, 12);
    cairo_scale(cr, 0.82, 0.82);
    cairo_translate(cr, -16, -11);
    // Wing angle per frame: -0.9 up, 0.5 down and -0.2 level. The second wing sits 3 further back
    // and is turned 0.25 more.
    const double wing = frame == 0 ? -0.9 : (frame == 1 ? 0.5 : -0.2);
    for (int w = 0; w < 2; ++w)
    {
        cairo_save(cr);
        cairo_translate(cr, 17 + w * 3, 10);
        cairo_rotate(cr, wing + w * 0.25);
        PathEllipse(cr, {5, -4}, 7, 3.4, -0.3);
        cairo_restore(cr);
        // The path was built under the rotation and kept through the restore, so Shade paints the
        // rotated wing.
        Shade(cr, Color{0.85, 0.95, 1.0, 0.55}, 1.0, Ink().WithAlpha(0.7), 0.2);
    }
    for (int l = 0; l < 3; ++l)
    {
        cairo_move_to(cr, 14 + l * 4, 16);
        cairo_line_to(cr, 12 + l * 4, 21);
    }
    Stroke(cr, Ink(), 1.1);
    PathEllipse(cr, {19, 14}, 8, 5, 0.15);
    Shade(cr, Color::Hex(0xe8c23a), 1.6, Ink(), 0.45);
    for (int s = 0; s < 3; ++s)
    {
        cairo_move_to(cr, 17 + s * 3, 10);
        cairo_line_to(cr, 16 + s * 3, 18);
    }
    Stroke(cr, Ink().WithAlpha(0.85), 1.4);
    PathCircle(cr, {9, 13}, 4.6);
    Shade(cr, Color::Hex(0x5a4a30), 1.4, Ink(), 0.3);
    PathCircle(cr, {7.5, 11.5}, 3.2);
    Shade(cr, Color::Hex(0xd8302a), 0.8, Ink(), 0.3);
    PathCircle(cr, {6.8, 10.8}, 1);
    Fill(cr, {1, 1, 1, 0.8});
}
} // namespace

// Each creature's cycle length matches its frame count, so the strips loop. The triceratops's
// 35-frame walk is split across two files: trice2 draws frames 20 to 34, and firstFrame = 20
// carries on its sheet numbering. Its drawing is limited to 128 x 69 inside a 96-row cell, with
// guides at the feet, 63, and at 69.
Pictures MakeEnemyPictures()
{
    Pictures out;
    out.push_back(
        MakeStrip("dino1.tga", 110, 62, 4, 31, [](cairo_t* cr, int f) { DrawRaptor(cr, f, 31); }, {56}));
    // Feet on row 63; rows 69 to 95 are never drawn by the game, so they stay empty.
    auto trice = [](cairo_t* cr, int f)
    { DrawOnFloor(cr, 128, 69, 63, [&](cairo_t* c) { DrawTriceratops(c, f, 35); }); };
    out.push_back(
        MakeStrip("trice1.tga", 128, 96, 4, 20, [&](cairo_t* cr, int f) { trice(cr, f); }, {63, 69}));
    out.push_back(
        MakeStrip("trice2.tga", 128, 96, 4, 15, [&](cairo_t* cr, int f) { trice(cr, 20 + f); }, {63, 69}));
    out.back().grids[0].firstFrame = 20;
    out.push_back(MakeStrip("spider.tga", 123, 96, 4, 20, DrawSpider, {48}, {64}));
    out.push_back(MakePlant());
    out.push_back(MakeStrip("fly.tga", 32, 24, 2, 3, DrawFly));
    return out;
}

} // namespace pg
