// Props of the tile sets: bridges, platforms, ladders, slide chutes, floor decorations, hanging
// overlays, signs and wall paintings.
#include "Lettering.h"
#include "Noise.h"
#include "Scenery.h"
#include "TileArt.h"

#include <cmath>

namespace pg
{

namespace
{
// Draws one tilted plank with its top-left corner at (x, y). The rounded rectangle is built while
// rotated about the plank's centre, and the matrix is restored before Shade, so the path keeps its
// tilt while the outline is stroked with the untransformed matrix. The grain line is drawn without
// the rotation; for the small tilts Bridge uses, at most 0.06 radians, it stays inside the plank.
void Plank(cairo_t* cr, double x, double y, double w, double h, const Color& wood, double tilt)
{
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, tilt);
    PathRoundRect(cr, -w / 2, -h / 2, w, h, 2);
    cairo_restore(cr);
    Shade(cr, wood, 1.6, Ink(), 0.4);
    cairo_move_to(cr, x + 2, y + h * 0.45);
    cairo_line_to(cr, x + w - 2, y + h * 0.5);
    Stroke(cr, Ink().WithAlpha(0.25), 0.8);
}

void Rope(cairo_t* cr, Pt a, Pt b, double sag, const Color& c, double width)
{
    // The curve's control points sit at the sagged midpoint, 20% of the span to either side of it.
    // For a post rope from (44, 22) to (66, 66) with sag 4, the midpoint is (55, 48).
    const Pt m = Lerp(a, b, 0.5) + Pt{0, sag};
    // Two passes go over the same curve: a dark one 2 pixels wider, then the rope colour on top,
    // which gives an outline.
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, m.x - (b.x - a.x) * 0.2, m.y, m.x + (b.x - a.x) * 0.2, m.y, b.x, b.y);
        Stroke(cr, pass == 0 ? Ink() : c, pass == 0 ? width + 2 : width);
    }
}

Color RopeColor(const World& w)
{
    // Rope is grey in world 3 and tan in every other world.
    return w.number == 3 ? Color::Hex(0x8a8a90) : Color::Hex(0xc8a868);
}

void Bridge(cairo_t* cr, const World& w, int variant, bool anchorLeft, bool anchorRight)
{
    // Seeding from the variant gives each bridge variant its own plank shades and tilts. The end
    // roles all pass variant 0.
    Rng rng(40 + variant);
    // Both ropes run from -2 to 66, past the tile's edges, so they meet the ropes of neighbouring
    // tiles.
    Rope(cr, {-2, 3}, {66, 3}, 0, RopeColor(w), 2);
    // Six planks are laid at a 10.6-pixel pitch from column 1; the last covers about 54 to 63.
    for (int i = 0; i < 6; ++i)
        Plank(cr, 1 + i * 10.6, 2, 9, 11, w.wood.Scale(0.85 + 0.3 * rng.Uniform()), rng.Range(-0.06, 0.06));
    Rope(cr, {-2, 11}, {66, 11}, 0, RopeColor(w), 2);
    // One anchor post is drawn, at column 6 for a left end or 58 for a right end. If both flags
    // were set, the left position would be used.
    if (anchorLeft || anchorRight)
    {
        const double x = anchorLeft ? 6 : 58;
        PathRoundRect(cr, x - 4, 0, 8, 22, 3);
        Shade(cr, w.wood.Darker(0.1), 1.6, Ink(), 0.4);
    }
}

void Ladder(cairo_t* cr, const World& w, bool top, bool bottom, int variant)
{
    // Rails are pale in world 3 and wooden elsewhere.
    const Color rail = w.number == 3 ? Color::Hex(0xe8dcc0) : w.wood;
    // At the ladder's top or bottom the rails end inside the tile, at row 6 or 62. Otherwise they
    // run past the edges to -2 and 66 so they join the tiles above and below.
    const double y0 = top ? 6 : -2, y1 = bottom ? 62 : 66;
    for (double x : {14.0, 50.0})
    {
        PathRoundRect(cr, x - 3.5, y0, 7, y1 - y0, 3.5);
        Shade(cr, rail, 1.8, Ink(), 0.45);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Rungs sit at rows 8, 24, 40 and 56. On a top tile (y0 = 6), the first rung at 8 is less
        // than 4 pixels from the rail end and is skipped.
        const double y = 8 + i * 16;
        if (y < y0 + 4)
            continue;
        PathRoundRect(cr, 12, y - 2.5, 40, 5, 2.5);
        Shade(cr, rail.Lighter(0.08), 1.4, Ink(), 0.4);
        // Lashings.
        for (double x : {14.0, 50.0})
        {
            cairo_move_to(cr, x - 4, y - 3);
            cairo_line_to(cr, x + 4, y + 3);
            // A nonzero variant ties the rungs with foliage instead of rope.
            Stroke(cr, variant ? w.foliage : RopeColor(w), 1.6);
        }
    }
}

// Draws one grass blade standing on row base at column x. It is about 4 pixels wide at the foot,
// with its tip h pixels up and lean pixels to the side.
void Tuft(cairo_t* cr, double x, double base, double h, double lean, const Color& c)
{
    cairo_move_to(cr, x - 2, base);
    cairo_curve_to(cr, x - 1, base - h * 0.5, x + lean * 0.6, base - h * 0.8, x + lean, base - h);
    cairo_curve_to(cr, x + lean * 0.4, base - h * 0.6, x + 1.5, base - h * 0.3, x + 2.2, base);
    cairo_close_path(cr);
    Shade(cr, c, 0.9, Ink(), 0.25);
}

void Rock(cairo_t* cr, Pt c, double rx, double ry, const Color& color)
{
    PathSmoothClosed(cr,
                     {{c.x - rx, c.y},
                      {c.x - rx * 0.6, c.y - ry},
                      {c.x + rx * 0.4, c.y - ry * 1.05},
                      {c.x + rx, c.y - ry * 0.3},
                      {c.x + rx * 0.9, c.y + ry * 0.2},
                      {c.x - rx * 0.8, c.y + ry * 0.2}},
                     0.7);
    Shade(cr, color, 1.8, Ink(), 0.5);
}

void Bones(cairo_t* cr, int variant)
{
    const Color bone = Color::Hex(0xeee4cc);
    auto boneAt = [&](Pt a, Pt b)
    {
        // Each bone is a capsule with two overlapping circles at each end for the knuckles. All of
        // them share one path, so they are filled and outlined as a single shape.
        PathCapsule(cr, a, 2, b, 2);
        PathCircle(cr, a + Pt{0, -1.5}, 2.6);
        PathCircle(cr, a + Pt{0, 1.5}, 2.6);
        PathCircle(cr, b + Pt{0, -1.5}, 2.6);
        PathCircle(cr, b + Pt{0, 1.5}, 2.6);
        Shade(cr, bone, 1.4, Ink(), 0.4);
    };
    boneAt({8, 60}, {30, 56});
    boneAt({34, 61}, {56, 59});
    // Variant 0 adds a skull; any other variant adds a rib cage.
    if (variant == 0)
    {
        // A skull resting on the bones.
        PathSmoothClosed(cr, {{22, 48}, {32, 40}, {44, 42}, {48, 52}, {44, 60}, {26, 60}}, 0.8);
        Shade(cr, bone, 1.8, Ink(), 0.45);
        PathEllipse(cr, {32, 50}, 3, 3.5, 0);
        PathEllipse(cr, {41, 50}, 2.5, 3.2, 0);
        Fill(cr, Ink());
        for (int i = 0; i < 4; ++i)
        {
            cairo_move_to(cr, 30 + i * 4, 57);
            cairo_line_to(cr, 30 + i * 4, 61);
        }
        Stroke(cr, Ink(), 1);
    }
    else
    {
        // A rib cage.
        for (int i = 0; i < 4; ++i)
        {
            // Each rib is stroked twice on the same curve, thick in ink and then thinner in bone,
            // for an outline.
            cairo_move_to(cr, 20 + i * 8, 60);
            cairo_curve_to(cr, 16 + i * 8, 46, 26 + i * 8, 40, 32 + i * 6, 44);
            Stroke(cr, Ink(), 4);
            cairo_move_to(cr, 20 + i * 8, 60);
            cairo_curve_to(cr, 16 + i * 8, 46, 26 + i * 8, 40, 32 + i * 6, 44);
            Stroke(cr, bone, 2.2);
        }
    }
}

// Draws a wooden signpost. The exit sign's board is shaped like an arrow pointing right and
// carries a green right arrow. The other sign has a rectangular board with a yellow arrow pointing
// down, its tip at (32, 33).
void Sign(cairo_t* cr, const World& w, bool exit)
{
    PathRoundRect(cr, 29, 30, 6, 34, 2);
    Shade(cr, w.wood.Darker(0.15), 1.6, Ink(), 0.4);
    if (exit)
    {
        PathPolygon(cr, {{8, 12}, {44, 12}, {58, 24}, {44, 36}, {8, 36}});
        Shade(cr, w.wood.Lighter(0.1), 2, Ink(), 0.4);
        PathPolygon(cr, {{16, 20}, {34, 20}, {34, 16}, {46, 24}, {34, 32}, {34, 28}, {16, 28}});
        Shade(cr, Color::Hex(0x4ac040), 1.4, Ink(), 0.3);
    }
    else
    {
        PathRoundRect(cr, 12, 8, 40, 30, 4);
        Shade(cr, w.wood.Lighter(0.1), 2, Ink(), 0.4);
        PathPolygon(cr, {{28, 12}, {36, 12}, {36, 22}, {42, 22}, {32, 33}, {22, 22}, {28, 22}});
        Shade(cr, Color::Hex(0xe8c040), 1.4, Ink(), 0.3);
    }
}

void Painting(cairo_t* cr)
{
    // The painting takes nothing from the world: the ochre shapes come first, then the pale tusk
    // and wheel, then a hand print.
    const Color ochre = Color::Hex(0xc8582a, 0.85);
    // A mammoth, a hunter and a wheel, painted on the wall.
    PathEllipse(cr, {26, 30}, 14, 10, 0);
    Fill(cr, ochre);
    PathCircle(cr, {38, 26}, 6);
    Fill(cr, ochre);
    cairo_move_to(cr, 42, 28);
    cairo_curve_to(cr, 46, 36, 44, 42, 40, 44);
    Stroke(cr, ochre, 2.5);
    for (double x : {16.0, 22.0, 30.0, 35.0})
    {
        cairo_move_to(cr, x, 36);
        cairo_line_to(cr, x, 46);
    }
    Stroke(cr, ochre, 3);
    cairo_move_to(cr, 46, 22);
    cairo_curve_to(cr, 52, 20, 54, 24, 50, 28);
    Stroke(cr, Color::Hex(0xf0e0c0, 0.85), 1.5);
    PathCircle(cr, {52, 52}, 6);
    Stroke(cr, Color::Hex(0xf0e0c0, 0.85), 2);
    PathCircle(cr, {52, 52}, 1.2);
    Fill(cr, Color::Hex(0xf0e0c0, 0.85));
    // Hand print.
    PathEllipse(cr, {12, 54}, 4, 5, 0);
    for (int f = 0; f < 4; ++f)
        PathCapsule(cr, {9.0 + f * 2.2, 50}, 1, {7.0 + f * 2.8, 44}, 1);
    Fill(cr, Color::Hex(0xa83a2a, 0.7));
}

// Draws count leaves spreading from around base. dir is the leaf direction in radians on cairo's
// y-down axis: 0 points right, kPi / 2 points down and -kPi / 2 points up. Each leaf turns up to
// spread either way and is 70 to 100% of len long.
void Leaves(cairo_t* cr, const World& w, Pt base, int count, double spread, double len, double dir,
            uint32_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
    {
        const double a = dir + rng.Range(-spread, spread);
        const double l = len * rng.Range(0.7, 1.0);
        cairo_save(cr);
        // Each leaf is built around the origin after moving to a point jittered by up to 6 pixels
        // sideways and 3 vertically, then rotating. Restoring before Shade keeps the rotated shape
        // while the outline is drawn with the untransformed matrix.
        cairo_translate(cr, base.x + rng.Range(-6, 6), base.y + rng.Range(-3, 3));
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, l * 0.3, -l * 0.28, l * 0.8, -l * 0.22, l, 0);
        cairo_curve_to(cr, l * 0.7, l * 0.22, l * 0.3, l * 0.22, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        // Each leaf's colour is the foliage scaled by a random 0.8 to 1.2, so neighbouring leaves
        // differ in shade.
        Shade(cr, w.foliage.Scale(0.8 + 0.4 * rng.Uniform()), 1.3, Ink(), 0.35);
    }
}
} // namespace

// Draws the prop named by role into the tile spot and returns whether the role was recognised. The
// ledge role is drawn after the tile callback, by DrawSlab.
bool DrawProp(const TileSpot& t, const std::string& role)
{
    const World& w = t.world;
    bool known = true;
    InTile(
        t,
        [&](cairo_t* cr)
        {
            // rng is seeded from the tile's seed on each call; only some branches draw from it,
            // each in its own order.
            Rng rng(t.seed);
            if (role == "bridge")
                Bridge(cr, w, t.variant, false, false);
            else if (role == "bridge-left")
                Bridge(cr, w, 0, true, false);
            else if (role == "bridge-right")
                Bridge(cr, w, 0, false, true);
            else if (role == "post-left" || role == "post-right")
            {
                // A post stands at column 44 for post-left and at 20 for post-right. Its rope sags
                // down to the lower corner on the far side, past the tile edge at 66 or -2.
                const bool left = role == "post-left";
                const double x = left ? 44 : 20;
                Rope(cr, {x, 22}, {left ? 66.0 : -2.0, 66}, 4, RopeColor(w), 2);
                PathRoundRect(cr, x - 4.5, 16, 9, 48, 3);
                Shade(cr, w.wood, 1.8, Ink(), 0.45);
                PathEllipse(cr, {x, 17}, 4.5, 2, 0);
                Shade(cr, w.wood.Lighter(0.3), 1.2, Ink(), 0.3);
            }
            else if (role == "log")
            {
                PathRoundRect(cr, -4, 1, 72, 17, 8);
                // World 1 logs use a fixed brown and carry three leaves; other worlds use the
                // world's wood colour.
                Shade(cr, w.number == 1 ? Color::Hex(0x7a5230) : w.wood, 2, Ink(), 0.5);
                for (int i = 0; i < 6; ++i)
                {
                    // Six short bark cracks, one per 11 columns at random offsets, are stroked
                    // together.
                    cairo_move_to(cr, i * 11 + rng.Range(0, 5), 5 + rng.Range(0, 3));
                    cairo_line_to(cr, i * 11 + rng.Range(6, 10), 6 + rng.Range(0, 4));
                }
                Stroke(cr, Ink().WithAlpha(0.4), 1.2);
                if (w.number == 1)
                    Leaves(cr, w, {40, 3}, 3, 0.5, 10, -0.4, t.seed);
            }
            else if (role == "platform" || role == "platform-left" || role == "platform-right")
            {
                // A closed end is inset to column 6 or 58; an open side runs to -2 or 66 to join
                // the next platform tile.
                const double x0 = role == "platform-left" ? 6 : -2, x1 = role == "platform-right" ? 58 : 66;
                PathRoundRect(cr, x0, 2, x1 - x0, 9, 2);
                Shade(cr, w.wood.Lighter(0.05), 1.8, Ink(), 0.45);
                // Joints are placed every 16 pixels, starting 14 past the left end, while they
                // stay more than 4 short of the right end. A middle tile gets them at 12, 28, 44
                // and 60.
                for (double x = x0 + 14; x < x1 - 4; x += 16)
                {
                    cairo_move_to(cr, x, 3);
                    cairo_line_to(cr, x, 10);
                }
                Stroke(cr, Ink().WithAlpha(0.5), 1.2);
                // A bracket beneath.
                const double bx = role == "platform-left" ? 18 : (role == "platform-right" ? 46 : 32);
                // The bracket is centred at column 18 under a left end, 46 under a right end, and
                // 32 otherwise.
                PathPolygon(cr, {{bx - 4, 11}, {bx + 4, 11}, {bx + 2, 26}, {bx - 2, 26}});
                Shade(cr, w.wood.Darker(0.2), 1.4, Ink(), 0.3);
            }
            else if (role == "ladder")
                Ladder(cr, w, false, false, t.variant);
            else if (role == "ladder-top")
                Ladder(cr, w, true, false, t.variant);
            else if (role == "ladder-bottom")
                Ladder(cr, w, false, true, t.variant);
            else if (role == "slide" || role == "slide-end")
            {
                const bool end = role == "slide-end";
                // A slide-end tile stops the chute at row 44, where a dark opening is drawn; a
                // plain slide runs past both edges.
                const double y1 = end ? 44 : 66;
                // World 2 uses its rock colour for the chute, while world 3 and every other world
                // use fixed colours.
                const Color bark =
                    w.number == 2 ? w.rock : (w.number == 3 ? Color::Hex(0x4a3a34) : Color::Hex(0x8a5c30));
                cairo_rectangle(cr, 6, -2, 52, y1 + 2);
                Shade(cr, bark, 2.4, Ink(), 0.0);
                // A horizontal gradient over the chute starts as a faint pale tint on the left,
                // fades out by 35% of the width, then darkens toward the right, which shades the
                // chute as if it were rounded. The pattern is destroyed once the fill has used it.
                cairo_pattern_t* g = cairo_pattern_create_linear(6, 0, 58, 0);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.3);
                cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0);
                cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.5);
                cairo_rectangle(cr, 7, 0, 50, y1);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                // Seven wavy grain lines run 7 pixels apart, scaled to the chute's length.
                for (int i = 0; i < 7; ++i)
                {
                    const double x = 11 + i * 7;
                    cairo_move_to(cr, x, 0);
                    cairo_curve_to(cr, x + 2, y1 * 0.3, x - 2, y1 * 0.6, x + 1, y1);
                }
                Stroke(cr, Ink().WithAlpha(0.35), 1.2);
                if (end)
                {
                    // The opening's rim is a lighter ellipse 26 pixels in radius, with a
                    // near-black hole at the same centre.
                    PathEllipse(cr, {32, 44}, 26, 7, 0);
                    Shade(cr, bark.Lighter(0.15), 2.2, Ink(), 0.3);
                    PathEllipse(cr, {32, 44}, 20, 4.5, 0);
                    Fill(cr, Color::Hex(0x140c08));
                }
            }
            else if (role == "front-grass")
            {
                // Tufts start at column 1 and step by a random 2.5 to 4.5 pixels, so the number of
                // blades varies with the seed. Each blade's colour is a random mix of the world's
                // top colour toward light green.
                for (double x = 1; x < 64; x += rng.Range(2.5, 4.5))
                    Tuft(cr, x, 64, rng.Range(10, 26), rng.Range(-5, 5),
                         w.top.Mix(Color::Hex(0xb0e070), rng.Uniform() * 0.5));
            }
            else if (role == "tall-grass")
            {
                // Tall grass uses blades 28 to 50 pixels high, leaning up to 8 pixels, mixed
                // between foliage and top colours.
                for (double x = 3; x < 62; x += rng.Range(3, 5))
                    Tuft(cr, x, 64, rng.Range(28, 50), rng.Range(-8, 8), w.foliage.Mix(w.top, rng.Uniform()));
            }
            else if (role == "deco-bush")
                Leaves(cr, w, {32, 56}, 16, 1.3, 22, -kPi / 2, t.seed);
            else if (role == "deco-boulder")
                Rock(cr, {32, 58}, 24, 26, w.rock.Lighter(0.1));
            else if (role == "deco-rocks" || role == "pebbles")
            {
                // Pebbles are seven small stones and deco-rocks three larger ones, spread evenly
                // from column 8 to 56. The spacing 48 / (n - 1) is 8 for pebbles and 24 for rocks,
                // and the max keeps the divisor at least 1.
                const int n = role == "pebbles" ? 7 : 3;
                for (int i = 0; i < n; ++i)
                {
                    const double r = role == "pebbles" ? rng.Range(3, 5) : rng.Range(7, 12);
                    Rock(cr, {8 + i * (48.0 / std::max(1, n - 1)), 62}, r, r * 0.8,
                         w.rock.Lighter(rng.Range(0, 0.2)));
                }
            }
            else if (role == "deco-bones")
                Bones(cr, t.variant);
            else if (role == "mushrooms")
            {
                for (int i = 0; i < 3; ++i)
                {
                    // Three mushrooms stand at columns 16, 31 and 46. The middle cap is at row 44
                    // and the others at row 50, and the cap radius narrows from 9 to 7.
                    const Pt p{16 + i * 15.0, 64.0 - (i == 1 ? 20 : 14)};
                    PathRoundRect(cr, p.x - 2.5, p.y, 5, 64 - p.y, 2);
                    Shade(cr, Color::Hex(0xf0e6d0), 1.4, Ink(), 0.3);
                    PathEllipse(cr, p, 9 - i, 6, 0);
                    // Caps are red in world 1, mint in world 2, and the world's accent colour
                    // otherwise.
                    Shade(cr,
                          w.number == 1 ? Color::Hex(0xd8402a)
                                        : (w.number == 2 ? Color::Hex(0x6ad0a0) : w.accent),
                          1.6, Ink(), 0.45);
                    PathCircle(cr, p + Pt{-3, -2}, 1.4);
                    PathCircle(cr, p + Pt{2, -3}, 1.1);
                    Fill(cr, {1, 1, 1, 0.85});
                }
            }
            else if (role == "fern")
                Fern(cr, {32, 64}, 34, 0, w.foliage, true);
            else if (role == "flowers")
            {
                for (int i = 0; i < 5; ++i)
                {
                    // Five flowers sit 12 pixels apart at random heights between rows 44 and 54.
                    // Each has five petals at 1.257-radian steps, about a fifth of a turn, 3
                    // pixels from the centre, shaded together. Petals alternate between the accent
                    // colour and yellow.
                    const Pt p{8 + i * 12.0, 44 + rng.Range(0, 10)};
                    cairo_move_to(cr, p.x, 64);
                    cairo_line_to(cr, p.x, p.y);
                    Stroke(cr, w.foliage.Darker(0.2), 1.5);
                    for (int k = 0; k < 5; ++k)
                        PathCircle(cr, p + Pt{std::cos(k * 1.257) * 3, std::sin(k * 1.257) * 3}, 2.2);
                    Shade(cr, i % 2 ? w.accent : Color::Hex(0xfff07a), 0.8, Ink(), 0.2);
                    PathCircle(cr, p, 1.5);
                    Fill(cr, Color::Hex(0xffc020));
                }
            }
            else if (role == "puddle")
            {
                PathEllipse(cr, {32, 60}, 26, 4, 0);
                // The water is the world's accent colour in world 3 and blue elsewhere; a thin
                // white ellipse adds a highlight.
                Shade(cr, w.number == 3 ? w.accent : Color::Hex(0x5a8ab8), 1.6, Ink(), 0.3);
                PathEllipse(cr, {24, 59}, 8, 1.2, 0);
                Fill(cr, {1, 1, 1, 0.5});
            }
            else if (role == "dirt-pile")
            {
                PathSmoothClosed(cr, {{4, 64}, {20, 46}, {34, 40}, {48, 48}, {60, 64}}, 0.7);
                Shade(cr, w.rock.Lighter(0.05), 2, Ink(), 0.45);
                // Speckle works in canvas coordinates, so it is given the tile's position rather
                // than the local origin.
                Speckle(t.canvas, t.x, t.y, 64, 64, 0.3, t.seed, 2);
            }
            else if (role == "vines" || role == "vines-b" || role == "roots")
            {
                const bool roots = role == "roots";
                // Four strands hang from the top. Each is built from five points that wobble
                // sideways by up to 4 pixels and reach from row -2 down to about len.
                for (int i = 0; i < 4; ++i)
                {
                    double x = 6 + i * 16 + rng.Range(-4, 4);
                    double len = rng.Range(30, 64);
                    // One runs down the middle, where a spider's thread or a drip hangs from it.
                    if (roots && i == 2)
                        x = 34, len = std::max(len, 48.0);
                    // The points are 0 to 4 quarters of len down; for len 48 they fall at rows -2,
                    // 10, 22, 34 and 46.
                    std::vector<Pt> pts;
                    for (int k = 0; k <= 4; ++k)
                        pts.push_back({x + std::sin(k * 1.3 + i) * 4, -2 + len * k / 4});
                    // Each strand is stroked twice on the same path, wide in ink and then narrow
                    // in root brown or foliage, for an outline.
                    for (int pass = 0; pass < 2; ++pass)
                    {
                        PathSmoothOpen(cr, pts);
                        Stroke(cr, pass == 0 ? Ink() : (roots ? Color::Hex(0x6a4626) : w.foliage),
                               pass == 0 ? 4 : 2.2);
                    }
                    // Only vines get leaves: one at each of the three inner points, alternating
                    // right and slightly down (0.4 radians) with left and slightly down (kPi -
                    // 0.4). The seed changes for each point and each strand.
                    if (!roots)
                        for (int k = 1; k < 4; ++k)
                            Leaves(cr, w, pts[k], 1, 0.3, 9, (k % 2 ? 0.4 : kPi - 0.4), t.seed + k + i * 7);
                }
            }
            else if (role == "leaves-top")
            {
                // Four clumps sit at columns 8, 24, 40 and 56 along the top edge, pointing down
                // (kPi / 2); leaves-bottom mirrors this along row 62, pointing up.
                for (int i = 0; i < 4; ++i)
                    Leaves(cr, w, {8 + i * 16.0, 2}, 5, 0.8, 20, kPi / 2, t.seed + i);
            }
            else if (role == "leaves-bottom")
            {
                for (int i = 0; i < 4; ++i)
                    Leaves(cr, w, {8 + i * 16.0, 62}, 5, 0.9, 22, -kPi / 2, t.seed + i);
            }
            else if (role == "leaves-cluster")
                Leaves(cr, w, {32, 32}, 14, kPi, 18, 0, t.seed);
            else if (role == "stalactites")
            {
                // Five spikes hang from the ceiling, 13 pixels apart with up to 2 pixels of
                // jitter, each 14 to 40 pixels long.
                for (int i = 0; i < 5; ++i)
                {
                    double x = 4 + i * 13 + rng.Range(-2, 2);
                    double len = rng.Range(14, 40);
                    // The middle one reaches the top of a drip hanging below it.
                    if (i == 2)
                        x = 33, len = std::max(len, 42.0);
                    PathPolygon(cr, {{x - 6, -1}, {x + 6, -1}, {x + 1, len}, {x - 0.5, len}});
                    Shade(cr, w.rock.Lighter(0.1), 1.6, Ink(), 0.5);
                }
            }
            else if (role == "moss")
            {
                for (int i = 0; i < 7; ++i)
                {
                    const double x = 4 + i * 9;
                    const double len = rng.Range(14, 40);
                    cairo_move_to(cr, x - 3, -1);
                    cairo_curve_to(cr, x - 2, len * 0.5, x + 2, len * 0.7, x, len);
                    cairo_curve_to(cr, x + 3, len * 0.6, x + 3, len * 0.3, x + 4, -1);
                    cairo_close_path(cr);
                    Shade(cr, w.foliage.Lighter(0.1), 1.2, Ink(), 0.3);
                }
            }
            else if (role == "cobweb")
            {
                // Six radial threads leave the top-left corner at angles from 0 to kPi / 2 in
                // steps of kPi / 10, each 60 pixels long.
                for (int i = 0; i <= 5; ++i)
                {
                    const double a = i * kPi / 10;
                    cairo_move_to(cr, 0, 0);
                    cairo_line_to(cr, std::cos(a) * 60, std::sin(a) * 60);
                }
                // Four cross threads sit at radii 13, 26, 39 and 52. Between radials they pull in
                // to 93% of the radius, which makes them sag toward the corner. All threads are
                // stroked in one pass.
                for (int r = 1; r <= 4; ++r)
                {
                    cairo_move_to(cr, r * 13, 0);
                    for (int i = 1; i <= 5; ++i)
                    {
                        const double a = i * kPi / 10;
                        cairo_line_to(cr, std::cos(a) * r * 13 * 0.93, std::sin(a) * r * 13 * 0.93);
                    }
                }
                Stroke(cr, Color{0.95, 0.95, 1, 0.6}, 0.9);
            }
            else if (role == "shadow")
            {
                // A vertical gradient runs from 55% black at the top to clear at row 64, darkening
                // the tile from the top down.
                cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
                cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
                cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
                cairo_rectangle(cr, 0, 0, 64, 64);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            else if (role == "sign-down")
                Sign(cr, w, false);
            else if (role == "sign-exit")
                Sign(cr, w, true);
            else if (role == "painting")
                Painting(cr);
            else if (role == "crystals")
            {
                SoftBlob(cr, {32, 48}, 30, w.accent.WithAlpha(0.3));
                // Six crystals fan out from -0.6 to 0.6 radians, one every 0.24. (i * 5) % 3 gives
                // them lengths of 18, 34, 26, 18, 34 and 26.
                for (int i = 0; i < 6; ++i)
                {
                    const Pt b{14 + i * 7.0, 64};
                    const double a = -0.6 + i * 0.24;
                    const double len = 18 + ((i * 5) % 3) * 8;
                    const Pt tip = b + Pt{std::sin(a) * len, -std::cos(a) * len};
                    PathPolygon(cr, {b + Pt{-4, 0}, tip + Pt{-2, 3}, tip, tip + Pt{2, 3}, b + Pt{4, 0}});
                    // World 1 crystals are violet; other worlds use their accent colour.
                    Shade(cr, w.number == 1 ? Color::Hex(0xc890f0) : w.accent, 1.4, Ink(), 0.5);
                }
            }
            else if (role == "nest")
            {
                for (int i = 0; i < 3; ++i)
                {
                    // There are three eggs, the outer two tilted slightly outward from the middle
                    // one, each with a blue speckle.
                    PathEllipse(cr, {22 + i * 10.0, 50}, 6, 8, 0.1 * (i - 1));
                    Shade(cr, Color::Hex(0xf4efe0), 1.6, Ink(), 0.4);
                    PathCircle(cr, {20 + i * 10.0, 48}, 1.3);
                    Fill(cr, Color::Hex(0x8aa0c0));
                }
                // Twigs are drawn in two passes: random dark strokes 3 wide, then a fixed set of
                // lighter straight strokes over them.
                for (int i = 0; i < 14; ++i)
                {
                    const double x = 8 + i * 3.5;
                    cairo_move_to(cr, x, 54 + rng.Range(0, 2));
                    cairo_line_to(cr, x + rng.Range(4, 10), 62 - rng.Range(0, 6));
                }
                Stroke(cr, Ink(), 3);
                for (int i = 0; i < 14; ++i)
                {
                    const double x = 8 + i * 3.5;
                    cairo_move_to(cr, x, 55);
                    cairo_line_to(cr, x + 7, 60);
                }
                Stroke(cr, Color::Hex(0xb08a4a), 1.6);
            }
            else if (role == "spikes")
            {
                for (int i = 0; i < 5; ++i)
                {
                    // Five spikes stand at columns 8 to 56, alternating 16 and 26 pixels high.
                    const double x = 8 + i * 12;
                    const double h = 16 + (i % 2) * 10;
                    PathPolygon(cr, {{x - 6, 64}, {x, 64 - h}, {x + 6, 64}});
                    Shade(cr, w.rock.Lighter(0.15), 1.6, Ink(), 0.5);
                }
            }
            else if (role == "ledge")
            {
                // The ground's edge for the mini-games: a surface strip with a rough underside.
                known = false;
            }
            else
                known = false;
        });
    // The ledge is drawn here, outside the tile callback, because DrawSlab takes the whole tile
    // spot; the callback only marks the ledge as not drawn. The slab has both a top and a bottom,
    // with the bottom at row 34.
    if (!known && role == "ledge")
    {
        SlabShape s;
        s.top = true;
        s.bottom = true;
        s.bottomY = 34;
        // Every world except 2 draws its ledge with its own colours and returns at once.
        if (t.world.number != 2)
        {
            DrawSlab(t, s);
            return true;
        }
        // World 2's set lends its ledge to the raid's desert and the puzzle's red cave, not to
        // the grey caves (no level uses it): red sandstone under dry grass.
        World sandstone = t.world;
        // The copy keeps the world's other fields but is marked as world 1, with sandstone rock
        // and dry-grass top colours.
        sandstone.number = 1;
        sandstone.rock = Color::Hex(0xa8643c);
        sandstone.top = Color::Hex(0xb8a24e);
        // The new tile spot has the same canvas, position, seed and variant, and differs only in
        // its world.
        DrawSlab(TileSpot{t.canvas, t.x, t.y, sandstone, t.seed, t.variant}, s);
        return true;
    }
    return known;
}

} // namespace pg
