// Rock, earth and wall materials of the tile sets, and the slab renderer that turns them into
// ground tiles with surfaces, ends and undersides. Noise repeats every 64 pixels so that any two
// ground tiles meet without a seam; per-variant detail fades out towards the tile's edges.
#include "Lettering.h"
#include "Noise.h"
#include "TileArt.h"

#include <algorithm>
#include <cmath>

namespace pg
{

// Any number other than 1 or 2 takes the third look, glowing cracks included, while w.number keeps
// the value given; code below that tests w.number == 3 sees only exactly 3.
World WorldLook(int number)
{
    World w;
    w.number = number;
    switch (number)
    {
    case 1:
        w.rock = Color::Hex(0x7d5535);
        w.top = Color::Hex(0x5fa135);
        w.wall = Color::Hex(0x4a3526);
        w.wood = Color::Hex(0x9a6634);
        w.foliage = Color::Hex(0x4f9a36);
        w.accent = Color::Hex(0xef5a7a);
        w.glowCracks = false;
        break;
    case 2:
        w.rock = Color::Hex(0x6c7282);
        w.top = Color::Hex(0x7c9a5a);
        w.wall = Color::Hex(0x3a3d4c);
        w.wood = Color::Hex(0x8a6440);
        w.foliage = Color::Hex(0x5a8a62);
        w.accent = Color::Hex(0x7ad8f4);
        w.glowCracks = false;
        break;
    default:
        w.rock = Color::Hex(0x54403c);
        w.top = Color::Hex(0x8c8078);
        w.wall = Color::Hex(0x3a2424);
        w.wood = Color::Hex(0x5e3e28);
        w.foliage = Color::Hex(0x6a7a3a);
        w.accent = Color::Hex(0xff8a22);
        w.glowCracks = true;
        break;
    }
    return w;
}

// Same clip-and-shift as a sprite cell, fixed at 64 x 64; the save and restore pair keeps both
// from reaching later drawing on the tile set.
void InTile(const TileSpot& t, const std::function<void(cairo_t*)>& draw)
{
    cairo_t* cr = t.canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, t.x, t.y, 64, 64);
    cairo_clip(cr);
    cairo_translate(cr, t.x, t.y);
    draw(cr);
    cairo_restore(cr);
}

namespace
{
constexpr double kTau = 2 * kPi;

// Rises from 0 on the tile's border to 1 twelve pixels in: a pixel at x = 3, y = 30 lies 3 pixels
// from an edge and gets 0.25. Seed-dependent detail multiplied by it vanishes where tiles with
// different seeds meet.
double EdgeFade(int x, int y)
{
    const int e = std::min({x, 63 - x, y, 63 - y});
    return std::clamp(e / 12.0, 0.0, 1.0);
}

// The rock of a world at a tile pixel, with the tile's variant detail.
Color RockAt(const World& w, int x, int y, uint32_t seed, bool stones, bool deep)
{
    const double fade = EdgeFade(x, y);
    // The base noise is seeded by the world alone, so every tile of a world shares it and
    // neighbours continue it; only the detail follows the tile's seed. With base 0.5 and no detail
    // the rock is scaled by 0.97.
    const double base = Fbm(x / 16.0, y / 16.0, 4, 1000 + w.number, 4, 4);
    const double detail = (Fbm(x / 8.0, y / 8.0, 3, seed, 8, 8) - 0.5) * fade;
    Color c = w.rock.Scale(0.72 + 0.5 * base + 0.4 * detail);
    const CellDistances cd = Cells(x / 16.0, y / 16.0, 2000 + w.number, 4, 4);
    // edge, the gap between the two distances from Cells, drops towards 0 along the borders
    // between cells, which the branches below draw as joints.
    const double edge = cd.second - cd.first;
    if (w.number == 2)
    {
        // Cave rock breaks into blocky slabs with dark joints.
        c = c.Scale(0.9 + 0.2 * ((cd.id % 7) / 6.0));
        // Joints darken from 0.55 at edge 0 to no change at 0.07, and the band up to 0.12 is
        // lifted by 1.12 as a lighter rim.
        if (edge < 0.07)
            c = c.Scale(0.55 + edge / 0.07 * 0.45);
        else if (edge < 0.12)
            c = c.Scale(1.12);
    }
    else if (w.glowCracks)
    {
        // Only some of the joints glow; the others are dark seams.
        const double hot = Fbm(x / 32.0, y / 32.0, 2, 2100, 2, 2);
        // Within 0.05 of a joint, hot pixels mix towards the accent by up to 0.9 at edge 0, while
        // the rest are scaled from 0.6 at edge 0 to 0.9 at 0.05; hot pixels then get a reddish
        // halo fading out by 0.12.
        if (edge < 0.05)
            c = hot > 0.5 ? c.Mix(w.accent, (1 - edge / 0.05) * 0.9) : c.Scale(0.6 + edge * 6);
        else if (edge < 0.12 && hot > 0.5)
            c = c.Mix(Color::Hex(0xa03a10), (1 - (edge - 0.05) / 0.07) * 0.3);
    }
    // Pebbles, placed from the tile's own seed so that neighbouring tiles do not repeat them, and
    // sunk into the rock towards the tile's edges so that no pebble is cut by a seam.
    const uint32_t field = 3000 + w.number + seed % 7919;
    const CellDistances p = Cells(x / 16.0, y / 16.0, field, 4, 4);
    // Radius in cell units: 0.3 with stones, else 0.22, times 0.75 to 1.25 from bits 3 to 5 of the
    // cell id; for stones with those bits at 7 it is 0.375.
    const double size = (stones ? 0.3 : 0.22) * (0.75 + 0.5 * ((p.id >> 3) % 8) / 7.0);
    // Only one cell in two (stones) or in three carries a pebble, and cave rock has none.
    const bool pebble = p.first < size && (p.id % (stones ? 2 : 3)) == 0 && w.number != 2;
    if (pebble)
    {
        // Lit from above: brighter where the pixel above lies further from the pebble's centre.
        const double lift =
            std::clamp(0.5 - (Cells(x / 16.0, (y - 2) / 16.0, field, 4, 4).first - p.first) * 12, 0.0, 1.0);
        Color stone = (w.number == 1 ? Color::Hex(0x9c9284) : Color::Hex(0x2a2224)).Scale(0.85 + 0.3 * lift);
        // rim is 0 on the two outermost pixel rings and reaches 1 five pixels in; x = 3 gives 0.5.
        const double rim = std::clamp((std::min({x, 63 - x, y, 63 - y}) - 1) / 4.0, 0.0, 1.0);
        // The mix weight rises by 25 per unit inside the pebble's radius, so the pebble is fully
        // opaque 0.04 units in and its outline is soft.
        c = c.Mix(stone, std::clamp((size - p.first) * 25, 0.0, 1.0) * rim);
    }
    // deep darkens after pebbles are mixed in, so pebbles darken with the rock.
    if (deep)
        c = c.Scale(0.6);
    return c;
}

double SurfaceY(double x)
{
    return 5 + 1.3 * std::sin(kTau * x / 64 + 1) + 0.7 * std::sin(kTau * 3 * x / 64);
}

// Ragged end line about 5 pixels in, within 2.4 of it; it repeats every 64 rows, and seed % 7
// shifts the phase of the slower wave by up to 6 radians per tile.
double EndX(double y, uint32_t seed)
{
    return 5 + 1.6 * std::sin(kTau * y / 64 * 2 + seed % 7) + 0.8 * std::sin(kTau * y / 64 * 5);
}

// Underside line within 5 pixels of base, with the same 64-pixel period as the surface: base 44
// keeps it between 39 and 49.
double BottomY(double x, double base)
{
    return base + 3 * std::sin(kTau * x / 64 + 2) + 2 * std::sin(kTau * 2 * x / 64 + 0.5);
}

// Joins two inward distances with a rounded corner of radius r: where both are under r, the result
// is r minus the distance to the corner circle's centre. With r = 9, a = b = 0 gives 9 - 12.73 =
// -3.73, cutting the tile's corner away, while a or b at 9 or more gives the plain minimum.
double RoundMin(double a, double b, double r)
{
    if (a < r && b < r)
        return r - std::hypot(r - a, r - b);
    return std::min(a, b);
}

// The ragged fringe under a ceiling: roots, stalactites or lava-crusted drips, two in three
// running down to the tile's foot so that what hangs in the tile below hangs from something.
void Hangings(cairo_t* cr, const World& w, const SlabShape& s, uint32_t seed)
{
    Rng rng(seed);
    const int count = 7;
    for (int i = 0; i < count; ++i)
    {
        // Seven hangings 9 pixels apart from x = 5, each nudged by up to 2 pixels.
        const double x = 5 + i * 9 + rng.Range(-2, 2);
        // Hangings are skipped where a rounded end would leave them dangling past the slab.
        if ((s.left && x < 10) || (s.right && x > 54))
            continue;
        // Starting one pixel above the underside tucks each hanging's top into the rock.
        const double y = BottomY(x, s.bottomY) - 1;
        // Two in three are long; seed % 3 rotates which indices are short, so neighbouring tiles
        // differ.
        const bool longOne = (i + int(seed % 3)) % 3 != 0;
        // A long one ends between rows 61 and 63.5 wherever it starts: starting at y = 43 it is 18
        // to 20.5 long.
        const double len = longOne ? rng.Range(61, 63.5) - y : rng.Range(5, 13);
        if (w.number == 1)
        {
            const double a = rng.Range(-4, 4), b = rng.Range(-4, 4), c = rng.Range(-2.5, 2.5);
            // The first pass strokes a thick ink line and the second a thinner brown one along the
            // same curve, leaving an outline.
            for (int pass = 0; pass < 2; ++pass)
            {
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + a, y + len * 0.4, x + b, y + len * 0.7, x + c, y + len);
                Stroke(cr, pass == 0 ? Ink() : Color::Hex(0x6a4424), pass == 0 ? 3.4 : 1.6);
            }
            if (longOne)
            {
                // A side root or two off the main one.
                const double at = rng.Range(0.35, 0.6);
                // The side root leaves from roughly the main root's line at fraction at of its
                // length, its x shift taken from the mean of the two control offsets.
                const Pt p{x + (a + b) * 0.5 * at, y + len * at};
                const double side = rng.Uniform() < 0.5 ? -1 : 1;
                for (int pass = 0; pass < 2; ++pass)
                {
                    cairo_move_to(cr, p.x, p.y);
                    cairo_curve_to(cr, p.x + side * 4, p.y + 3, p.x + side * 6, p.y + 7, p.x + side * 7, p.y + 11);
                    Stroke(cr, pass == 0 ? Ink() : Color::Hex(0x6a4424), pass == 0 ? 2.6 : 1.0);
                }
            }
        }
        else if (w.number == 2)
        {
            const double half = longOne ? rng.Range(3.5, 5) : rng.Range(2.5, 4);
            // A tapered spike whose tip is about 1.4 pixels wide; its top reaches 2 pixels into
            // the rock.
            PathPolygon(cr, {{x - half, y - 2}, {x + half, y - 2}, {x + 0.8, y + len}, {x - 0.6, y + len}});
            Shade(cr, w.rock.Darker(0.05), 1.4, Ink(), 0.45);
        }
        else
        {
            // Cooled rock drips with a glowing bead at the tip.
            const double half = longOne ? rng.Range(3, 4.5) : rng.Range(2.2, 3.2);
            // The drip ends 2 pixels short, so the bead drawn next sits on its tip.
            PathPolygon(cr, {{x - half, y - 2}, {x + half, y - 2}, {x + 1, y + len - 2}, {x - 1, y + len - 2}});
            Shade(cr, w.rock.Lighter(0.05), 1.4, Ink(), 0.45);
            PathEllipse(cr, {x, y + len - 2.5}, 1.8, 2.4, 0);
            Fill(cr, w.accent.WithAlpha(0.95));
            SoftBlob(cr, {x, y + len - 2}, 5, w.accent.Lighter(0.3).WithAlpha(0.6));
        }
    }
}

void SurfaceTop(cairo_t* cr, const World& w, const SlabShape& s, uint32_t seed)
{
    // seed + 1 gives the surface its own random stream, separate from the hangings'.
    Rng rng(seed + 1);
    // Without an end, blades run from -2 to 66, past both tile edges, so the tuft continues across
    // the seam once clipped; an end keeps them between 7 and 57, inside its rounded corner.
    const double x0 = s.left ? 7 : -2, x1 = s.right ? 57 : 66;
    for (double x = x0; x < x1; x += rng.Range(2.5, 4.5))
    {
        // Two pixels below the line, so each blade's foot sits in the surface band.
        const double y = SurfaceY(x) + 2;
        if (w.number == 1)
        {
            const double h = rng.Range(3, 7);
            const double lean = rng.Range(-2.5, 2.5);
            cairo_move_to(cr, x - 1.6, y);
            cairo_line_to(cr, x + lean, y - h);
            cairo_line_to(cr, x + 1.6, y);
            cairo_close_path(cr);
            // Each blade is tinted towards a light green by a random share of up to 0.6.
            Shade(cr, w.top.Mix(Color::Hex(0xb4e070), rng.Uniform() * 0.6), 0.8, Ink(), 0.2);
        }
        else if (w.number == 2)
        {
            // About a third of the steps place a moss lump in caves.
            if (rng.Uniform() < 0.35)
            {
                PathEllipse(cr, {x, y - 1}, rng.Range(1.8, 3.5), rng.Range(1.2, 2.2), 0);
                Shade(cr, w.top.Lighter(rng.Range(0, 0.3)), 0.8, Ink(), 0.3);
            }
        }
        else if (rng.Uniform() < 0.3)
        {
            // In the volcano about three steps in ten place a cinder, four in ten of them in the
            // accent colour.
            PathCircle(cr, {x, y - 1.5}, rng.Range(0.8, 1.6));
            Fill(cr, rng.Uniform() < 0.4 ? w.accent : w.top.Lighter(0.3));
        }
    }
    if (s.flowers)
        for (int i = 0; i < 4; ++i)
        {
            // Four flowers near x = 10, 24, 38 and 52, each 4 pixels above the surface on a
            // 6-pixel stem that reaches 2 pixels into it.
            const double x = 10 + i * 14 + rng.Range(-3, 3);
            const double y = SurfaceY(x) - 4;
            cairo_move_to(cr, x, y + 6);
            cairo_line_to(cr, x, y);
            Stroke(cr, w.foliage.Darker(0.3), 1.2);
            // Five petals about 1.257 radians apart, close to a fifth of a turn, 2.2 pixels from
            // the centre.
            for (int p = 0; p < 5; ++p)
                PathCircle(cr, {x + std::cos(p * 1.257) * 2.2, y + std::sin(p * 1.257) * 2.2}, 1.6);
            Shade(cr, i % 2 ? w.accent : Color::Hex(0xfff07a), 0.7, Ink(), 0.2);
            PathCircle(cr, {x, y}, 1.1);
            Fill(cr, Color::Hex(0xffd030));
        }
}
// What sets the second and third patterns of a surface apart at a glance: a half-buried stone,
// or a clump of taller growth.
void SurfaceFeature(cairo_t* cr, const World& w, const SlabShape& s, int variant, uint32_t seed)
{
    Rng rng(seed + 7);
    // x lands between 18 and 42, moved to 30..54 on a left end and to 22..46 on a right end so the
    // feature stays clear of the rounded corner.
    const double x = (s.left ? 30 : s.right ? 22 : 18) + rng.Range(0, 24);
    // Variant 1 draws a half-buried stone; every higher variant draws the clump.
    if (variant == 1)
    {
        const double y = SurfaceY(x) + 4;
        PathEllipse(cr, {x, y}, rng.Range(7, 10), rng.Range(3.5, 5), rng.Range(-0.15, 0.15));
        Shade(cr, w.number == 3 ? w.top.Darker(0.2) : Color::Hex(0x9a948a), 1.6, Ink(), 0.5);
        return;
    }
    for (int i = 0; i < 7; ++i)
    {
        // Seven blades 2.2 pixels apart centred on x; height falls from full in the middle to 0.64
        // at the ends, and lean grows outwards, fanning the clump.
        const double bx = x + (i - 3) * 2.2;
        const double y = SurfaceY(bx) + 2;
        const double h = rng.Range(8, 13) * (1 - std::fabs(i - 3) * 0.12);
        const double lean = (i - 3) * 1.1 + rng.Range(-1, 1);
        cairo_move_to(cr, bx - 1.5, y);
        cairo_line_to(cr, bx + lean, y - h);
        cairo_line_to(cr, bx + 1.5, y);
        cairo_close_path(cr);
        const Color blade = w.number == 1 ? w.top.Mix(Color::Hex(0xc8e878), 0.3) : w.foliage.Lighter(0.15);
        Shade(cr, blade, 0.8, Ink(), 0.25);
    }
}
} // namespace

void DrawSlab(const TileSpot& t, const SlabShape& s)
{
    const World& w = t.world;
    // Signed distance into the slab, positive inside: each present side gives the distance past
    // its line, an absent side 1e9 so it never binds. Ends join top and bottom through RoundMin
    // for rounded corners; with neither top nor bottom set, d is the end distance alone. dTop is
    // returned as well for the surface band.
    auto distance = [&](double x, double y)
    {
        double d = 1e9;
        double dTop = s.top ? y - SurfaceY(x) : 1e9;
        double dBottom = s.bottom ? BottomY(x, s.bottomY) - y : 1e9;
        double dLeft = s.left ? x - EndX(y, t.seed) : 1e9;
        double dRight = s.right ? (63 - EndX(y, t.seed + 3)) - x : 1e9;
        d = std::min(dTop, dBottom);
        if (s.left)
            d = RoundMin(d, dLeft, 9);
        if (s.right)
            d = RoundMin(d, dRight, 9);
        return std::make_pair(d, dTop);
    };
    PixelPass(t.canvas, t.x, t.y, 64, 64,
              [&](int px, int py, Color)
              {
                  const int x = px - t.x, y = py - t.y;
                  const auto [d, dTop] = distance(x + 0.5, y + 0.5);
                  // Pixels more than half a pixel outside are cleared, and the returned alpha
                  // ramps from 0 to 1 across one pixel, d = 0 giving 0.5.
                  if (d <= -0.5)
                      return Color{0, 0, 0, 0};
                  Color c = RockAt(w, x, y, t.seed, s.stones, s.deep);
                  // Surface band over the top 9 pixels: brightness falls from 1.15 at the line to
                  // 0.7 at its foot, and from 6.75 pixels down it blends into the rock; dTop = 8.1
                  // gives k = 0.9 and 60 % rock.
                  if (s.top && dTop < 9)
                  {
                      const double k = dTop / 9;
                      Color band = w.top.Scale(1.15 - 0.45 * k);
                      if (w.number == 3)
                          band = band.Mix(c, 0.2);
                      c = band.Mix(c, std::clamp((k - 0.75) * 4, 0.0, 1.0));
                  }
                  // Light from above and a darker underside give the slab depth.
                  if (s.top)
                      c = c.Scale(1 + 0.12 * std::clamp(1 - dTop / 24, 0.0, 1.0));
                  // The underside darkens by up to 35 % over its last 14 pixels, after the top's
                  // lighting of up to 12 % fading over 24 pixels.
                  if (s.bottom)
                      c = c.Scale(1 - 0.35 * std::clamp(1 - (BottomY(x, s.bottomY) - y) / 14, 0.0, 1.0));
                  // An ink outline follows the edge: full ink within 1.2 pixels, none at 2.4; d =
                  // 1.8 mixes half.
                  if (d < 2.4)
                      c = c.Mix(Ink(), std::clamp((2.4 - d) / 1.2, 0.0, 1.0));
                  return c.WithAlpha(std::clamp(d + 0.5, 0.0, 1.0));
              });
    // The overlays go on after the pixel pass, so the fossil, surface growth and hangings lie over
    // the filled rock, clipped to the tile.
    InTile(t,
           [&](cairo_t* cr)
           {
               if (s.fossil)
               {
                   cairo_save(cr);
                   cairo_translate(cr, 32, 36);
                   cairo_move_to(cr, 0, 0);
                   // Two turns of a spiral whose radius grows 1.1 pixels per radian, reaching
                   // about 13.8 pixels, centred at (32, 36).
                   for (double a = 0; a < 4 * kPi; a += 0.2)
                       cairo_line_to(cr, std::cos(a) * a * 1.1, std::sin(a) * a * 1.1);
                   cairo_restore(cr);
                   Stroke(cr, Color::Hex(0xe8dcc0, 0.75), 2.2);
               }
               if (s.top)
               {
                   SurfaceTop(cr, w, s, t.seed);
                   // Variant 0 keeps the plain surface; only later variants add a feature.
                   if (t.variant > 0)
                       SurfaceFeature(cr, w, s, t.variant, t.seed);
               }
               if (s.bottom)
                   Hangings(cr, w, s, t.seed);
           });
}

void DrawWall(const TileSpot& t, const std::string& detail)
{
    const World& w = t.world;
    // The dark detail only dims the whole wall to 0.65 and draws no overlay.
    const bool dark = detail == "dark";
    PixelPass(t.canvas, t.x, t.y, 64, 64,
              [&](int px, int py, Color)
              {
                  const int x = px - t.x, y = py - t.y;
                  const double base = Fbm(x / 16.0, y / 16.0, 4, 4000 + w.number, 4, 4);
                  // As with rock, the base noise is shared by the world and only the faded
                  // variation follows the tile's seed, so wall tiles meet without a seam.
                  const double vary = (Fbm(x / 8.0, y / 8.0, 3, t.seed, 8, 8) - 0.5) * EdgeFade(x, y);
                  Color c = w.wall.Scale((0.7 + 0.45 * base + 0.35 * vary) * (dark ? 0.65 : 1.0));
                  // Dividing x by 21.34 fits three cells across 64 pixels against four down at
                  // 1/16, so the joints outline wide blocks.
                  const CellDistances cd = Cells(x / 21.34 * 1.0 + 0.0, y / 16.0, 4100 + w.number, 3, 4);
                  if (cd.second - cd.first < 0.05)
                      c = c.Scale(0.7);
                  // Volcano walls glow only in the inner half of the joint band.
                  if (w.glowCracks && cd.second - cd.first < 0.025)
                      c = c.Mix(w.accent, 0.35);
                  // Walls are opaque everywhere, replacing whatever the tile held.
                  return c.WithAlpha(1);
              });
    InTile(
        t,
        [&](cairo_t* cr)
        {
            Rng rng(t.seed);
            if (detail == "roots")
            {
                for (int i = 0; i < 3; ++i)
                {
                    // Three roots near x = 10, 30 and 50, each running from the tile's top edge to
                    // its bottom.
                    const double x = 10 + i * 20 + rng.Range(-5, 5);
                    cairo_move_to(cr, x, 0);
                    cairo_curve_to(cr, x + rng.Range(-10, 10), 20, x + rng.Range(-10, 10), 40,
                                   x + rng.Range(-8, 8), 64);
                    if (w.number == 1)
                    {
                        Stroke(cr, Color::Hex(0x2a1a10), 4);
                        // The jungle's lighter core is a second curve with fresh random controls
                        // that ends at the root's start x, rather than tracing the first curve.
                        cairo_move_to(cr, x, 0);
                        cairo_curve_to(cr, x + rng.Range(-10, 10), 20, x + rng.Range(-10, 10), 40, x, 64);
                        Stroke(cr, Color::Hex(0x6a4a2a), 2);
                    }
                    else
                        Stroke(cr, w.glowCracks ? w.accent.WithAlpha(0.7) : Ink().WithAlpha(0.6), 1.5);
                }
            }
            else if (detail == "window")
            {
                PathSmoothClosed(
                    cr, {{14, 12}, {32, 6}, {50, 12}, {56, 32}, {50, 52}, {32, 58}, {14, 52}, {8, 32}}, 0.8);
                // The path is copied before clipping because cairo_clip consumes it; after the
                // restore the copy is appended again for the ink rim and then destroyed.
                cairo_path_t* hole = cairo_copy_path(cr);
                cairo_save(cr);
                cairo_clip(cr);
                const Color sky = w.number == 3
                                      ? Color::Hex(0xd86a3a)
                                      : (w.number == 2 ? Color::Hex(0x2a3a6a) : Color::Hex(0x8acbef));
                // The sky gradient runs from the window's top at y = 6 to its foot at y = 58,
                // lightening downwards.
                cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 58);
                cairo_pattern_add_color_stop_rgb(g, 0, sky.r, sky.g, sky.b);
                const Color low = sky.Lighter(0.35);
                cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
                cairo_set_source(cr, g);
                cairo_paint(cr);
                cairo_pattern_destroy(g);
                if (w.number == 2)
                    for (int i = 0; i < 6; ++i)
                    {
                        PathCircle(cr, {rng.Range(12, 52), rng.Range(10, 40)}, 0.9);
                        Fill(cr, {1, 1, 0.9, 0.9});
                    }
                // A darker hill silhouette fills the window's lower part.
                cairo_move_to(cr, 0, 50);
                cairo_curve_to(cr, 20, 40, 40, 46, 64, 38);
                cairo_line_to(cr, 64, 64);
                cairo_line_to(cr, 0, 64);
                Fill(cr, sky.Darker(0.35));
                cairo_restore(cr);
                cairo_append_path(cr, hole);
                Stroke(cr, Ink(), 3);
                cairo_path_destroy(hole);
            }
            else if (detail == "niche")
            {
                // A dark round-topped alcove with a pale block inside and a glowing ellipse above
                // it.
                PathRoundRect(cr, 18, 18, 28, 34, 12);
                Shade(cr, Color::Hex(0x141014), 2.5, Ink(), 0);
                PathRoundRect(cr, 28, 36, 8, 12, 2);
                Shade(cr, Color::Hex(0xf0e8d0), 1, Ink(), 0.3);
                SoftBlob(cr, {32, 33}, 10, Color::Hex(0xffc050, 0.8));
                PathEllipse(cr, {32, 33}, 2, 3.5, 0);
                Fill(cr, Color::Hex(0xfff0a0));
            }
            else if (detail == "chain")
            {
                for (int i = 0; i < 8; ++i)
                {
                    // Eight links 8 pixels apart from y = 4 to 60, alternating wide and narrow;
                    // the ink then grey strokes give each an outline.
                    PathEllipse(cr, {40, 4 + i * 8.0}, i % 2 ? 1.6 : 3.2, 4.5, 0);
                    Stroke(cr, Ink(), 3);
                    PathEllipse(cr, {40, 4 + i * 8.0}, i % 2 ? 1.6 : 3.2, 4.5, 0);
                    Stroke(cr, Color::Hex(0x8a8a90), 1.4);
                }
            }
            else if (detail == "seep")
            {
                const Color juice =
                    w.number == 3 ? w.accent : (w.number == 2 ? Color::Hex(0x8ad0f0) : Color::Hex(0xc8a040));
                cairo_move_to(cr, 28, 0);
                cairo_curve_to(cr, 24, 20, 36, 40, 30, 64);
                Stroke(cr, juice.WithAlpha(0.8), 4);
                // A thinner, lighter stroke one pixel left of the first gives the trickle a
                // highlight.
                cairo_move_to(cr, 27, 0);
                cairo_curve_to(cr, 23, 20, 35, 40, 29, 64);
                Stroke(cr, juice.Lighter(0.5).WithAlpha(0.8), 1.2);
                if (w.number == 3)
                    SoftBlob(cr, {30, 40}, 20, w.accent.WithAlpha(0.35));
            }
            else if (detail == "mushrooms")
            {
                for (int i = 0; i < 4; ++i)
                {
                    // Four mushrooms about 12 pixels apart at random heights between 24 and 48,
                    // each over a soft glow.
                    const Pt p{14 + i * 12.0 + rng.Range(-2, 2), 24 + rng.Range(0, 24)};
                    SoftBlob(cr, p, 9, (w.number == 3 ? w.accent : Color::Hex(0x9af0c0)).WithAlpha(0.35));
                    cairo_move_to(cr, p.x, p.y);
                    cairo_line_to(cr, p.x + 4, p.y);
                    Stroke(cr, Color::Hex(0xe8e0c8), 2);
                    PathEllipse(cr, p + Pt{-1, 0}, 5, 2.4, 0);
                    Shade(cr, w.number == 3 ? w.accent : Color::Hex(0x7ae0b0), 1, Ink(), 0.3);
                }
            }
            else if (detail == "crystals")
            {
                for (int i = 0; i < 5; ++i)
                {
                    const Pt b{18 + i * 7.0, 50 - (i % 2) * 6.0};
                    // Five crystals fanned from -0.5 to 0.5 radians, lengths cycling 14, 20, 26,
                    // every other base 6 pixels higher.
                    const double a = -0.5 + i * 0.25;
                    const double len = 14 + (i % 3) * 6;
                    const Pt tip = b + Pt{std::sin(a) * len, -std::cos(a) * len};
                    PathPolygon(cr,
                                {b + Pt{-3.5, 0}, tip + Pt{-1.5, 2}, tip, tip + Pt{1.5, 2}, b + Pt{3.5, 0}});
                    Shade(cr, w.accent, 1.3, Ink(), 0.5);
                }
                SoftBlob(cr, {32, 40}, 26, w.accent.WithAlpha(0.25));
            }
        });
}

void DrawMasonry(const TileSpot& t, const std::string& role)
{
    const World& w = t.world;
    InTile(t,
           [&](cairo_t* cr)
           {
               Rng rng(t.seed);
               // block-cracked shares the block's face and adds the crack over it.
               if (role == "block" || role == "block-cracked")
               {
                   PathRoundRect(cr, 2, 2, 60, 60, 6);
                   Shade(cr, w.rock.Lighter(0.08), 2.5, Ink(), 0.5);
                   PathRoundRect(cr, 8, 8, 48, 48, 4);
                   Stroke(cr, w.rock.Lighter(0.3).WithAlpha(0.6), 1.5);
                   if (role == "block-cracked")
                   {
                       cairo_move_to(cr, 18, 2);
                       cairo_line_to(cr, 26, 18);
                       cairo_line_to(cr, 22, 30);
                       cairo_line_to(cr, 34, 44);
                       cairo_line_to(cr, 30, 62);
                       cairo_move_to(cr, 26, 18);
                       cairo_line_to(cr, 42, 22);
                       Stroke(cr, Ink(), 1.8);
                   }
               }
               else if (role == "block-floating")
               {
                   // A rounded lump with a cap in the world's surface colour along its top.
                   PathSmoothClosed(
                       cr, {{6, 8}, {32, 4}, {58, 8}, {60, 26}, {48, 46}, {32, 60}, {18, 46}, {4, 26}}, 0.7);
                   Shade(cr, w.rock, 2.5, Ink(), 0.5);
                   PathSmoothClosed(cr, {{5, 6}, {32, 2}, {59, 6}, {58, 13}, {32, 11}, {6, 13}}, 0.7);
                   Shade(cr, w.top, 2, Ink(), 0.35);
               }
               else if (role.rfind("brick", 0) == 0)
               {
                   // Rows of 32-pixel bricks 16 high, every odd row shifted by 16; starting at
                   // column -1 fills the gap that shift leaves at the left edge.
                   for (int row = 0; row < 4; ++row)
                       for (int col = -1; col < 3; ++col)
                       {
                           const double x = col * 32 + (row % 2) * 16;
                           PathRoundRect(cr, x + 1, row * 16 + 1, 30, 14, 3);
                           // Brightness is hashed from column, row and variant, not the tile's
                           // seed, so every tile of one variant shows the same bricks; col + 8
                           // keeps the first argument positive.
                           Shade(cr, w.rock.Scale(0.9 + 0.2 * HashUnit(col + 8, row, 70 + t.variant)), 1.6,
                                 Ink(), 0.45);
                       }
                   if (role == "brick-cracked")
                   {
                       cairo_move_to(cr, 40, 0);
                       cairo_line_to(cr, 34, 20);
                       cairo_line_to(cr, 44, 36);
                       cairo_line_to(cr, 36, 64);
                       Stroke(cr, Ink(), 2);
                   }
                   if (role == "brick-moss")
                       for (int i = 0; i < 9; ++i)
                       {
                           // Moss lumps sit on heights that are multiples of 16, nudged by up to 2
                           // pixels.
                           PathEllipse(cr, {rng.Range(0, 64), 16.0 * rng.Int(4) + rng.Range(-2, 2)},
                                       rng.Range(4, 8), 2.5, 0);
                           Shade(cr, w.foliage, 0.8, Ink(), 0.3);
                       }
               }
               else if (role.rfind("pillar", 0) == 0 || role.rfind("trunk", 0) == 0)
               {
                   const bool trunk = role.rfind("trunk", 0) == 0;
                   // top and bottom are found anywhere in the role name; a role with neither draws
                   // a plain shaft.
                   const bool topPart = role.find("top") != std::string::npos;
                   const bool bottomPart = role.find("bottom") != std::string::npos;
                   const Color body = trunk ? (w.number == 1 ? Color::Hex(0x7a5230) : w.rock.Lighter(0.05))
                                            : w.rock.Lighter(0.1);
                   const double x0 = trunk ? 14 : 12, x1 = trunk ? 50 : 52;
                   // The shaft runs from -2 to 68, past the tile's top and bottom, so its outline
                   // falls outside the clip and stacked pieces join; a top piece starts at 10 to
                   // sit under its cap.
                   cairo_rectangle(cr, x0, topPart ? 10 : -2, x1 - x0, 70);
                   Shade(cr, body, 2.5, Ink(), 0.0);
                   // Shading across the column.
                   cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
                   cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.25);
                   cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 0);
                   cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.4);
                   cairo_rectangle(cr, x0 + 1, topPart ? 11 : 0, x1 - x0 - 2, 64);
                   cairo_set_source(cr, g);
                   cairo_fill(cr);
                   cairo_pattern_destroy(g);
                   // The five grain lines are collected into one path and stroked together, darker
                   // on trunks.
                   for (int i = 0; i < 5; ++i)
                   {
                       const double x = x0 + 5 + i * (x1 - x0 - 10) / 4;
                       cairo_move_to(cr, x, topPart ? 12 : 0);
                       cairo_line_to(cr, x + rng.Range(-2, 2), 64);
                   }
                   Stroke(cr, Ink().WithAlpha(trunk ? 0.45 : 0.2), trunk ? 1.5 : 1);
                   if (topPart)
                   {
                       // Jungle trunk tops show a cut ring face; every other top gets a cap block
                       // wider than the shaft.
                       if (trunk && w.number == 1)
                       {
                           PathEllipse(cr, {32, 11}, 19, 5, 0);
                           Shade(cr, Color::Hex(0xc8a068), 2.2, Ink(), 0.3);
                           PathEllipse(cr, {32, 11}, 10, 2.5, 0);
                           Stroke(cr, Color::Hex(0x8a6034), 1);
                       }
                       else
                       {
                           PathRoundRect(cr, x0 - 6, 4, x1 - x0 + 12, 12, 4);
                           Shade(cr, body.Lighter(0.1), 2.2, Ink(), 0.45);
                       }
                   }
                   if (bottomPart)
                   {
                       // Jungle trunks flare into two roots at the foot; other columns stand on a
                       // plinth wider than the shaft.
                       if (trunk && w.number == 1)
                           for (int s = -1; s <= 1; s += 2)
                           {
                               cairo_move_to(cr, 32 + s * 14, 44);
                               cairo_curve_to(cr, 32 + s * 20, 54, 32 + s * 26, 60, 32 + s * 30, 64);
                               cairo_line_to(cr, 32 + s * 12, 64);
                               cairo_close_path(cr);
                               Shade(cr, body, 2, Ink(), 0.3);
                           }
                       else
                       {
                           PathRoundRect(cr, x0 - 8, 50, x1 - x0 + 16, 16, 4);
                           Shade(cr, body.Lighter(0.05), 2.2, Ink(), 0.45);
                       }
                   }
               }
               else if (role.rfind("boulder", 0) == 0)
               {
                   // A 128 x 128 boulder over four tiles; this tile shows its own quarter.
                   const double ox = role.back() == 'r' ? -64 : 0;
                   const double oy = role[role.size() - 2] == 'b' ? -64 : 0;
                   // A role ending in r shifts the boulder 64 left and one with b second to last
                   // shifts it 64 up: boulder-br draws at (-64, -64), showing the lower right
                   // quarter.
                   cairo_translate(cr, ox, oy);
                   PathSmoothClosed(cr,
                                    {{20, 30},
                                     {60, 6},
                                     {104, 14},
                                     {124, 54},
                                     {118, 100},
                                     {90, 126},
                                     {36, 126},
                                     {6, 96},
                                     {4, 56}},
                                    0.8);
                   Shade(cr, w.rock.Lighter(0.05), 3, Ink(), 0.55);
                   // The cracks use a fixed seed rather than the tile's, so all four quarters draw
                   // the same cracks and they run on across the tile joins.
                   Rng crack(901);
                   for (int i = 0; i < 4; ++i)
                   {
                       Pt p{crack.Range(30, 100), crack.Range(30, 100)};
                       cairo_move_to(cr, p.x, p.y);
                       for (int k = 0; k < 3; ++k)
                       {
                           p = p + Pt{crack.Range(-12, 12), crack.Range(-12, 12)};
                           cairo_line_to(cr, p.x, p.y);
                       }
                   }
                   Stroke(cr, Ink().WithAlpha(0.5), 1.6);
                   // Only w.number 3 leaves the boulder without a cap in the surface colour.
                   if (w.number != 3)
                   {
                       PathSmoothClosed(cr, {{30, 24}, {60, 8}, {96, 14}, {80, 24}, {50, 26}}, 0.7);
                       Shade(cr, w.top, 1.5, Ink(), 0.3);
                   }
               }
           });
    // Speckle runs after the clip is lifted, over the whole 64 x 64 region, for bricks, blocks
    // (floating ones included) and boulders, but not pillars or trunks.
    if (role.rfind("brick", 0) == 0 || role.rfind("block", 0) == 0 || role.rfind("boulder", 0) == 0)
        Speckle(t.canvas, t.x, t.y, 64, 64, 0.22, t.seed, 3);
}

} // namespace pg
