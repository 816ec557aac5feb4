// The caveman's skeleton solver and drawing: limbs, fur tunic, hair and face.
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// Palette for the figure; Tinted scales the skin and cuff colours per limb so the far side reads
// darker.
const Color kSkin = Color::Hex(0xeaa56c);
const Color kTunic = Color::Hex(0xcf7a2c);
const Color kSpots = Color::Hex(0x7a3d15);
const Color kHair = Color::Hex(0x3b2113);
const Color kBelt = Color::Hex(0x5b3a1c);

// Joint positions in hip-local units with the hip at the origin and y growing downward. up and fwd
// are unit vectors along and across the spine, so at torso 0 up is (0, -1) and fwd is (1, 0).
struct Solved
{
    Pt hip, shoulder, neck, headC;
    Pt kneeB, ankleB, kneeF, ankleF;
    Pt elbowB, wristB, elbowF, wristF;
    Pt up, fwd;
};

using B = HeroBones;

// Chains outward from the hip: each joint is placed from its parent with Polar, using the pose's
// absolute angle and a HeroBones length. In the side view both hips and both shoulders share one
// point; in the back view they spread 5.5 and 10 units to each side. DrawHero repeats these
// offsets, so the two must stay in step.
Solved Solve(const HeroPose& p)
{
    Solved s;
    s.hip = {0, 0};
    s.up = {std::sin(p.torso), -std::cos(p.torso)};
    s.fwd = {std::cos(p.torso), std::sin(p.torso)};
    const double side = p.backView ? 5.5 : 0;
    const Pt hipB = s.hip - Pt{side, 0};
    const Pt hipF = s.hip + Pt{side, 0};
    // thighLength shortens only the thigh, e.g. 0.5 gives 15 * 0.5 = 7.5 units.
    s.kneeB = Polar(hipB, p.thighB, B::kThigh * p.thighLengthB);
    s.ankleB = Polar(s.kneeB, p.shinB, B::kShin);
    s.kneeF = Polar(hipF, p.thighF, B::kThigh * p.thighLengthF);
    s.ankleF = Polar(s.kneeF, p.shinF, B::kShin);
    // The shoulder sits 20 units up the spine and the neck at 23.
    s.shoulder = s.hip + s.up * (B::kSpine - 3);
    s.neck = s.hip + s.up * B::kSpine;
    const double headAngle = p.torso + p.head;
    // The head centre lies 2 + 11 - 1 = 12 units from the neck along the tilted head axis, so the
    // head circle of radius kHead stops 1 unit short of the neck. The neck capsule in DrawHero
    // bridges that gap.
    s.headC = s.neck + Pt{std::sin(headAngle), -std::cos(headAngle)} * (B::kNeck + B::kHead - 1);
    const double shoulderSide = p.backView ? 10 : 0;
    const Pt shB = s.shoulder - Pt{shoulderSide, 0};
    const Pt shF = s.shoulder + Pt{shoulderSide, 0};
    s.elbowB = Polar(shB, p.armB, B::kUpperArm);
    s.wristB = Polar(s.elbowB, p.foreB, B::kForearm);
    s.elbowF = Polar(shF, p.armF, B::kUpperArm);
    s.wristF = Polar(s.elbowF, p.foreF, B::kForearm);
    return s;
}

// Returns a closed outline that is used both to draw the foot and to find the floor contact in
// DrawHero. In the back view the sole is an eight-point oval, 4.2 by 3.2, centred 4 units below
// the ankle. In the side view the points are given along d and across n of the foot angle: at
// angle 0 the toe reaches 12 units forward and the sole lies 4.4 units below the ankle.
std::vector<Pt> FootShape(Pt ankle, double angle, bool backView)
{
    if (backView)
    {
        std::vector<Pt> pts;
        for (int i = 0; i < 8; ++i)
        {
            const double a = i * kPi / 4;
            pts.push_back(ankle + Pt{std::cos(a) * 4.2, 4 + std::sin(a) * 3.2});
        }
        return pts;
    }
    const Pt d{std::cos(angle), std::sin(angle)};
    const Pt n{-std::sin(angle), std::cos(angle)};
    auto at = [&](double along, double down) { return ankle + d * along + n * down; };
    return {at(-4, -1.5), at(-4.5, 2.5), at(-1, 4.3), at(6, 4.4),
            at(11, 3.6),  at(12, 1.2),   at(9, -0.8), at(3, -2.2)};
}

// Returns the largest y, which is the lowest point on screen because y grows downward. An empty
// list returns -1e9.
double Lowest(const std::vector<Pt>& pts)
{
    double y = -1e9;
    for (const Pt& p : pts)
        y = std::max(y, p.y);
    return y;
}

Color Tinted(const Color& c, double k)
{
    return c.Scale(k);
}

void DrawLeg(cairo_t* cr, Pt hip, Pt knee, Pt ankle, double footAngle, bool backView, double tint)
{
    const Color skin = Tinted(kSkin, tint);
    // Outline pass for the whole leg, then the fills, so that joints read as one shape.
    auto path = [&]
    {
        // The lambda rebuilds the same path for the outline pass and again for the fill pass.
        PathCapsule(cr, hip, 5.4, knee, 4.4);
        PathCapsule(cr, knee, 4.4, ankle, 3.3);
        PathSmoothClosed(cr, FootShape(ankle, footAngle, backView));
    };
    path();
    Stroke(cr, Ink(), 2.6);
    path();
    // WINDING fill rule makes the overlapping capsules and the foot fill as one union instead of
    // leaving holes where they cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Shade(cr, skin, 0, Ink(), 0.3);
    // A fur cuff above the ankle.
    const Pt a = Lerp(knee, ankle, 0.72), b = Lerp(knee, ankle, 0.9);
    // The cuff spans 72% to 90% of the way from knee to ankle, e.g. 10.8 to 13.5 units along a
    // straight 15-unit shin.
    PathCapsule(cr, a, 3.9, b, 3.7);
    Shade(cr, Tinted(kTunic.Darker(0.15), tint), 1.2, Ink(), 0.3);
}

void DrawArm(cairo_t* cr, Pt shoulder, Pt elbow, Pt wrist, bool fist, double tint)
{
    const Color skin = Tinted(kSkin, tint);
    const Pt dir = wrist - elbow;
    // len is floored at 1e-6 so that an elbow lying on the wrist does not divide by zero. The hand
    // centre then sits 2.2 units past the wrist along the forearm.
    const double len = std::max(1e-6, std::hypot(dir.x, dir.y));
    const Pt hand = wrist + dir * (2.2 / len);
    auto path = [&]
    {
        PathCapsule(cr, shoulder, 4.4, elbow, 3.7);
        PathCapsule(cr, elbow, 3.7, wrist, 3.0);
        PathCircle(cr, hand, fist ? 4.2 : 3.8);
    };
    path();
    Stroke(cr, Ink(), 2.6);
    path();
    Shade(cr, skin, 0, Ink(), 0.3);
    // Knuckle line on the hand.
    const Pt n{-dir.y / len, dir.x / len};
    // n is the unit normal to the forearm. The knuckle line runs from 1.5 along n plus 1.5 along
    // the forearm, to 2.8 along n, measured from the hand centre.
    cairo_move_to(cr, hand.x + n.x * 1.5 + dir.x / len * 1.5, hand.y + n.y * 1.5 + dir.y / len * 1.5);
    cairo_line_to(cr, hand.x + n.x * 2.8, hand.y + n.y * 2.8);
    Stroke(cr, Ink().WithAlpha(0.6), 0.8);
}

void DrawTorso(cairo_t* cr, const Solved& s, const HeroPose& p)
{
    // at(u, v) maps torso coordinates: u is along the spine from the hip and v is across it. In
    // the back view v is fixed horizontal. For example, with torso 0, at(23, 0) is (0, -23), the
    // neck.
    auto at = [&](double u, double v)
    {
        const Pt fwd = p.backView ? Pt{1, 0} : s.fwd;
        return s.hip + s.up * u + fwd * v;
    };
    // Bare chest and shoulder under the one-shouldered tunic.
    PathCapsule(cr, at(0, 0), 9, at(B::kSpine - 2, p.backView ? 0 : 1), 8.5);
    if (p.backView)
    {
        // In the back view a bar across both shoulders at u = 20 joins the spread arm roots.
        PathCapsule(cr, at(B::kSpine - 3, -9), 4.5, at(B::kSpine - 3, 9), 4.5);
    }
    Shade(cr, kSkin, 2.4, Ink(), 0.3);

    std::vector<Pt> tunic;
    // Sixteen outline points. Those with negative u hang below the hip and alternate in depth to
    // form a ragged fur hem.
    if (p.backView)
        tunic = {at(22, -9),  at(17, -10.5), at(7, -10), at(-3, -10), at(-9, -9), at(-6, -6),
                 at(-10, -3), at(-7, 0),     at(-10, 3), at(-6, 6),   at(-9, 9),  at(-3, 10),
                 at(7, 10),   at(17, 10.5),  at(22, 9),  at(16, 2)};
    else
        tunic = {at(23, -6.5),  at(17, -9.5), at(6, -9.8),    at(-3, -9.5), at(-9, -8.5),  at(-6, -5.5),
                 at(-10, -2.5), at(-7, 0.5),  at(-10.5, 3.5), at(-7, 6),    at(-9.5, 9.5), at(-2, 10.5),
                 at(6, 10.5),   at(12, 9.5),  at(19, 2.5),    at(24, -1)};
    PathSmoothClosed(cr, tunic, 0.6);
    // The tunic outline is copied before Shade so that it can be appended again as the clip for
    // the spots and the belt. The copy is freed after the restore.
    cairo_path_t* tunicPath = cairo_copy_path(cr);
    Shade(cr, kTunic, 2.4, Ink(), 0.4);
    // Spots of the hide, clipped to the tunic.
    cairo_save(cr);
    cairo_append_path(cr, tunicPath);
    cairo_clip(cr);
    // Each spot is {u, v, r}, drawn as an ellipse r*1.2 by r turned with the torso. The first
    // spot, for example, is 3.12 by 2.6 at u 14, v -4.
    const double spots[][3] = {{14, -4, 2.6}, {6, 4, 2.2},  {-4, -3, 2.4},
                               {17, 5, 1.8},  {3, -7, 1.8}, {-5, 6, 1.7}};
    for (const auto& sp : spots)
    {
        PathEllipse(cr, at(sp[0], sp[1]), sp[2] * 1.2, sp[2], p.torso + 0.4);
        Fill(cr, kSpots.WithAlpha(0.75));
    }
    // Belt of rope.
    cairo_move_to(cr, at(3, -12).x, at(3, -12).y);
    // The belt runs from v -12 to 12, past both tunic edges, and the clip trims it to the tunic.
    cairo_line_to(cr, at(1.5, 12).x, at(1.5, 12).y);
    Stroke(cr, kBelt, 2.6);
    // The restore drops the clip before the strap is drawn, so the strap can cross the tunic
    // outline.
    cairo_restore(cr);
    cairo_path_destroy(tunicPath);
    // The strap over the shoulder.
    if (!p.backView)
    {
        // The strap is stroked twice on one line, a wide ink stroke and then a narrower
        // tunic-coloured one, leaving a dark edge on each side.
        cairo_move_to(cr, at(23.5, -4).x, at(23.5, -4).y);
        cairo_line_to(cr, at(16, 8.5).x, at(16, 8.5).y);
        Stroke(cr, Ink(), 4.2);
        cairo_move_to(cr, at(23.5, -4).x, at(23.5, -4).y);
        cairo_line_to(cr, at(16, 8.5).x, at(16, 8.5).y);
        Stroke(cr, kTunic.Darker(0.1), 2.2);
    }
}

// Spiky hair: an outer ring of points alternating long and short, closed along the hairline.
std::vector<Pt> HairShape(double from, double to, double inner, double spikes, double shortR, int count)
{
    // Builds count + 1 outer points from angle from to angle to, then walks back along the inner
    // ring so the polygon closes. y is negated, so 90 degrees points straight up. With count 12
    // the result has 26 points.
    std::vector<Pt> pts;
    for (int i = 0; i <= count; ++i)
    {
        const double a = from + (to - from) * i / count;
        // vary lies between 0.82 and 1.18, so even-numbered spikes differ in length. Odd points
        // stay at shortR.
        const double vary = 1 + 0.18 * std::sin(i * 2.3);
        const double r = (i % 2 == 0) ? spikes * vary : shortR;
        pts.push_back({std::cos(a) * r, -std::sin(a) * r});
    }
    for (int i = count; i >= 0; --i)
    {
        const double a = from + (to - from) * i / count;
        const double wobble = (i % 3 == 0) ? -1.2 : 0.6;
        pts.push_back({std::cos(a) * (inner + wobble), -std::sin(a) * (inner + wobble)});
    }
    return pts;
}

void DrawHeadSide(cairo_t* cr, const HeroPose& p)
{
    // The head is drawn in head-local units centred on the cranium, facing +x, and DrawHero
    // rotates it into place.
    const double h = B::kHead;
    // Cranium and jaw as one outlined shape.
    auto skull = [&]
    {
        PathCircle(cr, {0, 0}, h);
        PathEllipse(cr, {4.5, 6}, 7.8, 5.6, 0.15);
    };
    skull();
    Stroke(cr, Ink(), 2.6);
    skull();
    Shade(cr, kSkin, 0, Ink(), 0.3);
    // Stubble on the jaw.
    cairo_save(cr);
    // The skull path is rebuilt as a clip so the stubble ellipse cannot spill past the jaw.
    skull();
    cairo_clip(cr);
    PathEllipse(cr, {4, 8.5}, 8, 4.5, 0.1);
    Fill(cr, kHair.WithAlpha(0.22));
    cairo_restore(cr);
    // Hair over the top and back.
    const std::vector<Pt> hair = HairShape(Rad(58), Rad(238), h - 3, h + 5, h + 1.5, 12);
    PathSmoothClosed(cr, hair, 0.5);
    Shade(cr, kHair, 2.2, Ink(), 0.35);
    // Ear.
    PathEllipse(cr, {-4.2, 2.2}, 2.6, 3.4, 0.2);
    Shade(cr, kSkin.Darker(0.05), 1.6, Ink(), 0.2);
    cairo_move_to(cr, -4.0, 0.6);
    cairo_curve_to(cr, -5.4, 1.4, -5.0, 3.4, -3.6, 3.6);
    Stroke(cr, Ink().WithAlpha(0.55), 0.9);
    // Eye.
    if (p.eye > 0.2)
    {
        // eye above 0.2 draws an open eye whose height scales with eye up to 1. eye from -0.5 to
        // 0.2 draws a shut lid, and anything lower draws a cross.
        PathEllipse(cr, {5.4, -2.4}, 2.5, 3.6 * std::min(1.0, p.eye), 0.1);
        Shade(cr, Color::Hex(0xfffbf0), 1.0, Ink(), 0.1);
        // pupil is clamped to ±1 for a sideways shift of up to 0.8, e.g. 1 gives px 6.9. Above 1.5
        // the pupil is lifted 1.4 and held at x 5.9 to look up.
        double px = 6.1 + 0.8 * std::clamp(p.pupil, -1.0, 1.0);
        double py = -2.0 - (p.pupil > 1.5 ? 1.4 : 0);
        if (p.pupil > 1.5)
            px = 5.9;
        PathCircle(cr, {px, py}, 1.75);
        Fill(cr, Ink());
        PathCircle(cr, {px + 0.5, py - 0.6}, 0.5);
        Fill(cr, {1, 1, 1, 0.9});
    }
    else if (p.eye > -0.5)
    {
        // Closed lid drawn as a downward arc.
        cairo_move_to(cr, 2.5, -1.8);
        cairo_curve_to(cr, 3.8, -0.6, 6.2, -0.6, 7.6, -1.8);
        Stroke(cr, Ink(), 1.3);
    }
    else
    {
        cairo_move_to(cr, 3, -4.4);
        cairo_line_to(cr, 7.4, -0.2);
        cairo_move_to(cr, 7.4, -4.4);
        cairo_line_to(cr, 3, -0.2);
        Stroke(cr, Ink(), 1.4);
    }
    // Heavy brow.
    cairo_move_to(cr, 0.5, -6.8);
    cairo_curve_to(cr, 3, -8.4, 6.5, -8.2, 9.2, -6.6);
    Stroke(cr, kHair, 2.6);
    // Mouth.
    if (p.mouth > 0.05)
    {
        // Opening size follows mouth: at 1 the ellipse is 3.6 by 3.4 and the teeth strip sits at y
        // 5.6. Smaller openings push the teeth down.
        PathEllipse(cr, {8.2, 7.6}, 3.0 + p.mouth * 0.6, 1.0 + 2.4 * p.mouth, 0.1);
        Shade(cr, Color::Hex(0x6a1a14), 1.2, Ink(), 0.1);
        cairo_rectangle(cr, 6.0, 5.6 + 0.4 * (1 - p.mouth), 4.5, 1.2);
        Fill(cr, Color::Hex(0xfff6e0));
    }
    else
    {
        // y grows downward, so a positive smile pulls the curve's middle below its corners, e.g.
        // smile 1 puts the corners at 6.1 and the control points at 8.8. A negative smile bends it
        // the other way.
        const double c = p.smile * 1.8;
        cairo_move_to(cr, 5.2, 7.0 - c * 0.5);
        cairo_curve_to(cr, 6.8, 7.0 + c, 9.0, 7.0 + c, 10.6, 6.6 - c * 0.5);
        Stroke(cr, Ink(), 1.2);
    }
    // Big round nose.
    PathEllipse(cr, {10.8, 1.6}, 4.3, 3.5, 0.2);
    Shade(cr, kSkin.Lighter(0.05), 1.6, Ink(), 0.35);
    PathCircle(cr, {9.9, 0.4}, 1.0);
    Fill(cr, {1, 1, 1, 0.45});
}

void DrawHeadBack(cairo_t* cr)
{
    const double h = B::kHead;
    // Ears go first so the head circle covers their inner halves.
    PathCircle(cr, {-h + 0.5, 1.5}, 3);
    PathCircle(cr, {h - 0.5, 1.5}, 3);
    Shade(cr, kSkin, 2.0, Ink(), 0.2);
    PathCircle(cr, {0, 0}, h);
    Shade(cr, kSkin, 2.4, Ink(), 0.3);
    std::vector<Pt> hair;
    // Fifteen points alternate between long and short radii from -25 to 205 degrees. The five nape
    // points after them close the shape under the crown.
    for (int i = 0; i <= 14; ++i)
    {
        const double a = Rad(-25 + 230.0 * i / 14);
        const double r = (i % 2 == 0) ? h + 3.2 : h + 0.8;
        hair.push_back({std::cos(a) * r, -std::sin(a) * r});
    }
    hair.push_back({-h + 1.5, 6.5});
    hair.push_back({-4, 8.5});
    hair.push_back({0, 6.5});
    hair.push_back({4, 8.5});
    hair.push_back({h - 1.5, 6.5});
    PathSmoothClosed(cr, hair, 0.5);
    Shade(cr, kHair, 2.2, Ink(), 0.35);
}
} // namespace

void DrawHero(cairo_t* cr, const HeroPose& p)
{
    const Solved s = Solve(p);
    // Place the skeleton: either the hip where asked, or the lowest foot on the floor.
    double hipY = p.hipY;
    // Unless fixedHip is set, the hip is raised so the lowest foot point, plus a 1.3 margin, lands
    // on floorY - lift after scaling. With straight legs and flat feet the ankle is 30 below the
    // hip and the sole reaches 34.4, so with floorY 94 and scale 1 the hip goes to 94 - 35.7 =
    // 58.3.
    if (!p.fixedHip)
    {
        const double lowest = std::max(Lowest(FootShape(s.ankleB, p.footB, p.backView)),
                                       Lowest(FootShape(s.ankleF, p.footF, p.backView))) +
                              1.3;
        hipY = p.floorY - p.lift - lowest * p.scale;
    }
    cairo_save(cr);
    cairo_translate(cr, p.hipX, hipY);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // Only the side view uses far, for its back arm and back leg. All back-view limbs use near.
    const double far = 0.8 * p.tint;
    const double near = p.tint;
    const Pt side = p.backView ? Pt{5.5, 0} : Pt{0, 0};
    const Pt shoulderSide = p.backView ? Pt{10, 0} : Pt{0, 0};
    // The order of drawing sets the overlaps. From behind, the legs, torso and arms are drawn
    // before the head. From the side, the far limbs go under the torso, and the near arm goes last
    // so it crosses the body and the face.
    if (p.backView)
    {
        DrawLeg(cr, s.hip - side, s.kneeB, s.ankleB, p.footB, true, near);
        DrawLeg(cr, s.hip + side, s.kneeF, s.ankleF, p.footF, true, near);
        DrawTorso(cr, s, p);
        DrawArm(cr, s.shoulder - shoulderSide, s.elbowB, s.wristB, p.fists, near);
        DrawArm(cr, s.shoulder + shoulderSide, s.elbowF, s.wristF, p.fists, near);
        cairo_save(cr);
        cairo_translate(cr, s.headC.x, s.headC.y);
        // The head is turned by torso + head, the same angle Solve used to place headC.
        cairo_rotate(cr, p.torso + p.head);
        DrawHeadBack(cr);
        cairo_restore(cr);
    }
    else
    {
        DrawArm(cr, s.shoulder, s.elbowB, s.wristB, p.fists, far);
        DrawLeg(cr, s.hip, s.kneeB, s.ankleB, p.footB, false, far);
        DrawLeg(cr, s.hip, s.kneeF, s.ankleF, p.footF, false, near);
        DrawTorso(cr, s, p);
        // Neck.
        PathCapsule(cr, s.neck - s.up * 2, 4.6, s.headC, 4.6);
        Shade(cr, kSkin, 2.2, Ink(), 0.2);
        cairo_save(cr);
        cairo_translate(cr, s.headC.x, s.headC.y);
        cairo_rotate(cr, p.torso + p.head);
        DrawHeadSide(cr, p);
        cairo_restore(cr);
        DrawArm(cr, s.shoulder, s.elbowF, s.wristF, p.fists, near);
    }
    cairo_restore(cr);
}

void DrawHeroHead(cairo_t* cr, Pt c, double scale, double mouth, double smile, double eye)
{
    // The remaining fields keep the HeroPose defaults, so the head faces +x with a centred pupil.
    HeroPose p;
    p.mouth = mouth;
    p.smile = smile;
    p.eye = eye;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, scale, scale);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    DrawHeadSide(cr, p);
    cairo_restore(cr);
}

} // namespace pg
