// Mechanism tiles (cushions, lamp switches, lamps, torches, geyser vents, the elevator) and the
// object layer's markers, which the game never draws but level design sees.
#include "Figure.h"
#include "Lettering.h"
#include "Noise.h"
#include "Objects.h"
#include "TileArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pg
{

namespace
{
void Cushion(cairo_t* cr, const World& w, double height, double width, double wear)
{
    // A plump pillow stuffed with moss, lying on the floor; squashed lower and wider with its
    // sides bulging, spent flat, faded and torn.
    const Color fresh =
        w.number == 1 ? Color::Hex(0x78b83c) : (w.number == 2 ? Color::Hex(0x6aae7a) : Color::Hex(0x9aa840));
    const Color c = fresh.Mix(Color::Hex(0x7a6e5e), wear);
    // top is the pillow's upper edge; for the ready cushion (height 24) it is row 39, and the
    // crown point of the outline rises two pixels higher, to 37.
    const double top = 63 - height;
    // Only a partly worn cushion bulges. Wear 0.2 (squashed) gives 3, while 0 (ready) and 0.85
    // (spent) give 0. The bulge pushes the two side points outward and also turns on the dust
    // puffs further down.
    const double bulge = wear > 0 && wear < 0.5 ? 3 : 0;
    const std::vector<Pt> outline = {{32 - width + 4, 63},
                                     {32 - width - bulge, top + height * 0.6},
                                     {32 - width + 2, top + height * 0.22},
                                     {32 - width * 0.5, top + 1},
                                     {32, top - 2},
                                     {32 + width * 0.5, top + 1},
                                     {32 + width - 2, top + height * 0.22},
                                     {32 + width + bulge, top + height * 0.6},
                                     {32 + width - 4, 63}};
    PathSmoothClosed(cr, outline, 0.9);
    // The outline is copied because Shade draws with the current path. The copy is appended again
    // to clip the moss and seam to the pillow, and it is freed only after the clip has been
    // restored.
    cairo_path_t* body = cairo_copy_path(cr);
    Shade(cr, c, 2.4, Ink(), 0.5);
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    // Moss: small tufts, lighter on top.
    Rng rng(5);
    for (int i = 0; i < 70; ++i)
    {
        // Tufts are scattered over the pillow's bounding box; any that fall outside the curved
        // outline are cut away by the clip.
        const Pt p{32 + rng.Range(-1, 1) * width, top + rng.Range(0, 1) * height};
        const double r = rng.Range(1.2, 2.6);
        PathCircle(cr, p, r);
        // lift is 1 at the top edge and 0 at the bottom, so light tufts are brighter near the
        // crown. With height 24, a tuft 12 pixels down gets lift 0.5 and is lightened by 0.175.
        // The max keeps the divisor at least 1 for very flat cushions.
        const double lift = 1 - (p.y - top) / std::max(height, 1.0);
        Fill(cr, (rng.Uniform() < 0.5 ? c.Lighter(0.25 * lift + 0.05) : c.Darker(0.2)).WithAlpha(0.8));
    }
    // The seam round the pillow's middle.
    cairo_move_to(cr, 32 - width + 4, top + height * 0.55);
    cairo_curve_to(cr, 32 - width * 0.3, top + height * 0.7, 32 + width * 0.3, top + height * 0.7, 32 + width - 4,
                   top + height * 0.55);
    // The seam is dashed, and the dash is cleared right after so later strokes on this context are
    // solid.
    cairo_set_dash(cr, std::vector<double>{3, 2.5}.data(), 2, 0);
    Stroke(cr, c.Darker(0.5), 1.3);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Restoring drops the clip before the dust puffs and holes, so the puffs can be drawn outside
    // the pillow's outline.
    cairo_restore(cr);
    cairo_path_destroy(body);
    if (bulge > 0)
        // Puffs of dust squeezed out at the sides.
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k)
            {
                // There are three puffs per side, at rows 58, 54 and 50, each starting one pixel
                // beyond the bulged edge. For the squashed cushion (width 24, bulge 3) that is
                // column 32 ± 28, and each higher puff is shorter and slants more steeply.
                const double y = 58 - k * 4.0;
                cairo_move_to(cr, 32 + side * (width + bulge + 1), y);
                cairo_line_to(cr, 32 + side * (width + bulge + 4.5 - k * 0.5), y - 2 - k);
                Stroke(cr, Color::Hex(0xe8dcc0, 0.8), 1.4);
            }
    // Only heavy wear tears the cushion; in DrawMechanism that is the spent one at 0.85.
    if (wear > 0.5)
    {
        // Torn: dark holes with moss hanging out.
        for (int i = 0; i < 3; ++i)
        {
            // Three holes sit near columns 18, 32 and 46, jittered by up to 2 pixels, at 55% of
            // the height. For the spent cushion (height 7) the vertical radius is max(1.2, 1.54) =
            // 1.54.
            const Pt p{18 + i * 14.0 + rng.Range(-2, 2), top + height * 0.55};
            PathEllipse(cr, p, 3, std::max(1.2, height * 0.22), rng.Range(-0.4, 0.4));
            Fill(cr, Ink().WithAlpha(0.8));
        }
    }
}

// Draws a lever switch on a stone base. The lever turns 0.6 radians from upright about a pivot at
// (32, 53), to the right when on and to the left when off. With a = 0.6 the 26-pixel lever ends
// near (46.7, 31.5).
void Switch(cairo_t* cr, const World& w, bool on)
{
    PathRoundRect(cr, 14, 50, 36, 14, 5);
    Shade(cr, w.rock.Lighter(0.2), 2, Ink(), 0.5);
    const double a = on ? 0.6 : -0.6;
    const Pt pivot{32, 53};
    const Pt tip = pivot + Pt{std::sin(a) * 26, -std::cos(a) * 26};
    PathCapsule(cr, pivot, 3, tip, 2.5);
    Shade(cr, w.wood, 1.6, Ink(), 0.4);
    // The glow is drawn before the knob so the knob sits on top of it; an off switch gets a grey
    // knob and no glow.
    if (on)
        SoftBlob(cr, tip, 10, Color::Hex(0xffd860, 0.9));
    PathCircle(cr, tip, 5);
    Shade(cr, on ? Color::Hex(0xffe070) : Color::Hex(0x707888), 1.6, Ink(), 0.4);
    PathCircle(cr, pivot, 3.5);
    Shade(cr, Color::Hex(0x4a4040), 1.2, Ink(), 0.2);
}

// Draws a hanging lamp that fills the tile from row -1, above the tile, down to row 63. Of the
// world it uses only the wood colour, for the ring at the top of the cage.
void Lamp(cairo_t* cr, const World& w)
{
    // Chains from the ceiling to a cage of bones around a glowing stone; light leaves at the bottom.
    for (double x : {22.0, 42.0})
    {
        // Each chain is stroked twice along the same line, wide in ink and then narrow in grey, so
        // it gets a dark outline.
        cairo_move_to(cr, 32, -1);
        cairo_line_to(cr, x, 26);
        Stroke(cr, Ink(), 2.6);
        cairo_move_to(cr, 32, -1);
        cairo_line_to(cr, x, 26);
        Stroke(cr, Color::Hex(0x9a9aa0), 1.2);
    }
    // The glow goes first so the stone, its bright core and the bone bars are drawn over its
    // centre.
    SoftBlob(cr, {32, 54}, 22, Color::Hex(0xffd070, 0.7));
    PathSmoothClosed(cr, {{20, 26}, {44, 26}, {46, 40}, {40, 56}, {32, 63}, {24, 56}, {18, 40}}, 0.7);
    Shade(cr, Color::Hex(0xffe28a), 2, Ink(), 0.35);
    PathEllipse(cr, {32, 46}, 7, 10, 0);
    Fill(cr, Color::Hex(0xfffbe0));
    // Five bars bow from the ring down toward the bottom tip. Each ends at 32 + (x - 32) * 0.3, so
    // the outermost bar, from column 22, ends at column 29.
    for (double x : {22.0, 27.0, 32.0, 37.0, 42.0})
    {
        cairo_move_to(cr, x, 26);
        cairo_curve_to(cr, x + (x - 32) * 0.2, 40, x - (x - 32) * 0.3, 54, 32 + (x - 32) * 0.3, 61);
        Stroke(cr, Color::Hex(0xf2ead8), 2);
    }
    // The ring is drawn last so it covers the tops of the bars.
    PathRoundRect(cr, 18, 22, 28, 6, 3);
    Shade(cr, w.wood.Darker(0.2), 1.5, Ink(), 0.3);
}

// Draws the torch from back to front: bracket plate, handle, strap and burnt head, then a glow and
// a small flame core.
void Torch(cairo_t* cr, const World& w)
{
    // A wall bracket holding a torch; the flame (particles) sits at column 40, rows 12 to 20.
    PathRoundRect(cr, 14, 44, 16, 12, 3);
    Shade(cr, Color::Hex(0x5a5a62), 1.8, Ink(), 0.4);
    PathCapsule(cr, {26, 52}, 3, {40, 20}, 3.8);
    Shade(cr, w.wood.Darker(0.1), 1.6, Ink(), 0.35);
    PathCapsule(cr, {24, 50}, 2.5, {32, 44}, 2.5);
    Shade(cr, Color::Hex(0x6a6a72), 1.3, Ink(), 0.3);
    PathEllipse(cr, {40, 18}, 6.5, 5.5, 0.3);
    Shade(cr, Color::Hex(0x3a2818), 1.6, Ink(), 0.2);
    SoftBlob(cr, {40, 15}, 12, Color::Hex(0xff9a30, 0.7));
    PathEllipse(cr, {40, 16}, 3.5, 2.2, 0);
    Fill(cr, Color::Hex(0xffd860));
}

// Draws the vent crater: a dark opening with a thin blue water line inside it, three bubble rings
// that rise up and to the right while shrinking from radius 2.5 to 1.5, and two small puddles at
// columns 18 and 50.
void GeyserVent(cairo_t* cr, const World& w)
{
    // A crater of wet rock on the floor; the vent opens at the bottom around column 34.
    PathSmoothClosed(cr, {{4, 64}, {10, 52}, {22, 44}, {30, 48}, {38, 48}, {48, 42}, {58, 52}, {62, 64}},
                     0.7);
    Shade(cr, w.rock.Lighter(0.1), 2.2, Ink(), 0.5);
    PathEllipse(cr, {34, 60}, 10, 4, 0);
    Fill(cr, Color::Hex(0x10141a));
    PathEllipse(cr, {34, 58.5}, 7, 1.5, 0);
    Fill(cr, Color::Hex(0x5ab0d8, 0.6));
    for (int i = 0; i < 3; ++i)
    {
        PathCircle(cr, {26 + i * 8.0, 40 - i * 6.0}, 2.5 - i * 0.5);
        Stroke(cr, Color{0.85, 0.95, 1, 0.7}, 1);
    }
    for (double x : {18.0, 50.0})
    {
        PathEllipse(cr, {x, 56}, 4, 1.5, 0);
        Fill(cr, Color{0.7, 0.9, 1, 0.5});
    }
}

// Draws the shared frame for object-layer markers: a translucent blue square with a dashed
// outline, and the label in bold at the bottom. The fill keeps its path so the dashed stroke
// follows the same rounded square, and the dash is cleared afterwards.
void MarkerFrame(cairo_t* cr, const char* label)
{
    PathRoundRect(cr, 3, 3, 58, 58, 8);
    cairo_set_source_rgba(cr, 0.15, 0.35, 0.85, 0.25);
    cairo_fill_preserve(cr);
    const double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    Stroke(cr, Color::Hex(0x3a6ae8), 2);
    cairo_set_dash(cr, nullptr, 0, 0);
    SetFace(cr, Face::SansBold, 9);
    const TextBox b = MeasureText(cr, label);
    // Subtracting the text box's x offset as well as half its width centres the drawn glyphs, not
    // just the advance, on column 32; 58 is the baseline.
    PathText(cr, label, 32 - b.w / 2 - b.x, 58);
    // The label path is stroked wide in ink and then, because it was preserved, filled white,
    // which gives white letters with a dark outline.
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Ink());
    cairo_stroke_preserve(cr);
    SetColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// Draws a small green dinosaur for the DINO marker: a side-on body with the head to the right, one
// eye, and two legs stroked together.
void MiniDino(cairo_t* cr)
{
    PathSmoothClosed(
        cr,
        {{8, 36}, {22, 24}, {38, 26}, {46, 14}, {58, 16}, {58, 22}, {48, 26}, {44, 38}, {34, 44}, {18, 42}},
        0.6);
    Shade(cr, Color::Hex(0x5e9c3c), 1.6, Ink(), 0.4);
    PathCircle(cr, {51, 18}, 1.4);
    Fill(cr, Ink());
    for (double x : {24.0, 36.0})
    {
        cairo_move_to(cr, x, 42);
        cairo_line_to(cr, x - 2, 48);
    }
    Stroke(cr, Ink(), 2.5);
}
} // namespace

// Draws the mechanism or marker named by role into the tile spot and returns whether the role was
// recognised. For an unrecognised role the callback draws nothing and false is returned. The three
// cushion roles differ only in size and wear: ready is 24 high and 25 wide, squashed is 12 by 24
// with bulging sides, and spent is 7 by 27, faded and torn.
bool DrawMechanism(const TileSpot& t, const std::string& role)
{
    const World& w = t.world;
    bool known = true;
    InTile(t,
           [&](cairo_t* cr)
           {
               if (role == "cushion-ready")
                   Cushion(cr, w, 24, 25, 0);
               else if (role == "cushion-squashed")
                   Cushion(cr, w, 12, 24, 0.2);
               else if (role == "cushion-spent")
                   Cushion(cr, w, 7, 27, 0.85);
               else if (role == "switch-off")
                   Switch(cr, w, false);
               else if (role == "switch-on")
                   Switch(cr, w, true);
               else if (role == "lamp")
                   Lamp(cr, w);
               else if (role == "fire")
                   Torch(cr, w);
               else if (role == "geyser")
                   GeyserVent(cr, w);
               else if (role == "mark-hero")
               {
                   MarkerFrame(cr, "HERO");
                   DrawHeroHead(cr, {30, 26}, 1.1, 0, 0.6, 1);
               }
               else if (role == "mark-dino")
               {
                   MarkerFrame(cr, "DINO");
                   MiniDino(cr);
               }
               else if (role.rfind("mark-fruit", 0) == 0)
               {
                   // Any role that starts with mark-fruit lands here. The label is FRUIT followed
                   // by everything after the ten-character prefix, and the fruit index is the last
                   // character read as a digit: mark-fruit3 gives FRUIT 3 and index 3.
                   MarkerFrame(cr, ("FRUIT " + role.substr(10)).c_str());
                   cairo_save(cr);
                   // The fruit is drawn at 62% size, shifted by (12, 4); save and restore keep the
                   // scale from reaching later drawing.
                   cairo_translate(cr, 12, 4);
                   cairo_scale(cr, 0.62, 0.62);
                   DrawFruit(cr, role.back() - '0', 0, 0);
                   cairo_restore(cr);
               }
               else if (role == "mark-spider")
               {
                   MarkerFrame(cr, "SPIDER");
                   // A thread hangs from the top of the tile, then four legs per side are drawn as
                   // bent lines stroked together. The body comes last so it covers the legs' inner
                   // ends.
                   cairo_move_to(cr, 32, 4);
                   cairo_line_to(cr, 32, 22);
                   Stroke(cr, Ink(), 1);
                   for (int s = -1; s <= 1; s += 2)
                       for (int k = 0; k < 4; ++k)
                       {
                           cairo_move_to(cr, 32, 30);
                           cairo_line_to(cr, 32 + s * 10, 22 + k * 4);
                           cairo_line_to(cr, 32 + s * 16, 30 + k * 4);
                       }
                   Stroke(cr, Ink(), 1.8);
                   PathEllipse(cr, {32, 28}, 6, 8, 0);
                   Shade(cr, Color::Hex(0x3a2a4a), 1.4, Ink(), 0.4);
               }
               else if (role == "mark-wheel")
               {
                   MarkerFrame(cr, "WHEEL");
                   DrawWheel(cr, {32, 28}, 18, 1);
               }
               else if (role == "mark-plant-right" || role == "mark-plant-left")
               {
                   // The two plant markers are mirror images. The red mouth triangle points toward
                   // the side the role names, with its tip at 32 ± 4 and its open end at 32 ± 14.
                   const bool right = role == "mark-plant-right";
                   MarkerFrame(cr, right ? "PLANT >" : "< PLANT");
                   cairo_move_to(cr, 32, 48);
                   cairo_curve_to(cr, 34, 36, 30, 30, 32, 22);
                   Stroke(cr, Color::Hex(0x4f8f2e), 3);
                   PathEllipse(cr, {32, 18}, 9, 7, 0);
                   Shade(cr, Color::Hex(0x6aa83a), 1.6, Ink(), 0.4);
                   PathPolygon(cr, {{32.0 + (right ? 4 : -4), 18},
                                    {32.0 + (right ? 14 : -14), 12},
                                    {32.0 + (right ? 14 : -14), 24}});
                   Fill(cr, Color::Hex(0x7a1024));
               }
               else if (role == "mark-acid")
               {
                   MarkerFrame(cr, "ACID");
                   // A green bar marks the acid's source at the top, with a drop below it closed
                   // from two mirrored curves.
                   cairo_rectangle(cr, 6, 6, 52, 4);
                   Fill(cr, Color::Hex(0x9be22c));
                   cairo_move_to(cr, 32, 10);
                   cairo_curve_to(cr, 40, 26, 42, 34, 32, 40);
                   cairo_curve_to(cr, 22, 34, 24, 26, 32, 10);
                   Shade(cr, Color::Hex(0x9be22c), 1.4, Color::Hex(0x1f3a08), 0.4);
               }
               else
                   known = false;
           });
    return known;
}

// Draws the 192-pixel-square elevator cabin at (x, y) on the canvas. Drawing is clipped to that
// square and translated so the shapes below use cabin-local coordinates. The state is restored
// before Speckle, which takes canvas coordinates. The rope colour matches the one DrawElevatorRope
// picks: grey for world 3 and tan otherwise.
void DrawElevatorCabin(Canvas& canvas, int x, int y, const World& w)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, 192, 192);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    const Color wood = w.wood;
    const Color rope = w.number == 3 ? Color::Hex(0x8a8a90) : Color::Hex(0xc8a868);
    // Back panel of woven reeds, see-through between the strands.
    for (int i = 0; i < 12; ++i)
    {
        // Twelve strands sit 13.3 pixels apart, starting at column 16; the last spans about 162 to
        // 170, inside the right post at 174.
        cairo_rectangle(cr, 16 + i * 13.3, 30, 8, 137);
        Fill(cr, wood.Darker(0.45).WithAlpha(0.55));
    }
    // Side posts, top beam with the hook, ropes to the floor.
    for (double px : {10.0, 174.0})
    {
        PathRoundRect(cr, px, 14, 10, 156, 4);
        Shade(cr, wood, 2.2, Ink(), 0.45);
    }
    PathRoundRect(cr, 2, 14, 188, 16, 6);
    Shade(cr, wood.Lighter(0.05), 2.4, Ink(), 0.45);
    // The winch on the roof: a closed wooden housing that the rope runs into (the game draws the
    // rope down to 64 pixels into the cabin, centred on column 96), with the drum and its crank.
    for (double px : {6.0, 186.0})
    {
        // Each rope runs from an end of the top beam up to a side of the winch housing, which
        // spans columns 66 to 126: from 6 to 68 on the left and from 186 to 124 on the right. Each
        // is stroked twice for an outline.
        const double to = px < 96 ? 68 : 124;
        cairo_move_to(cr, px, 22);
        cairo_line_to(cr, to, 10);
        Stroke(cr, Ink(), 4);
        cairo_move_to(cr, px, 22);
        cairo_line_to(cr, to, 10);
        Stroke(cr, rope, 2.2);
    }
    // The housing is 60 wide from column 66, so its centre is column 96, where the rope enters.
    // Its three plank lines at rows 15.5, 31 and 46.5 are stroked together. The lid starts above
    // the cabin, where the clip cuts it off.
    PathRoundRect(cr, 66, 0, 60, 62, 5);
    Shade(cr, wood.Darker(0.1), 2.6, Ink(), 0.45);
    for (int i = 1; i < 4; ++i)
    {
        cairo_move_to(cr, 67, i * 15.5);
        cairo_line_to(cr, 125, i * 15.5);
    }
    Stroke(cr, Ink().WithAlpha(0.55), 1.4);
    PathRoundRect(cr, 62, -4, 68, 9, 3);
    Shade(cr, wood.Lighter(0.1), 2.2, Ink(), 0.45);
    // The drum with rope wound on it, and the crank.
    PathRoundRect(cr, 76, 22, 40, 24, 8);
    Shade(cr, rope, 2, Ink(), 0.5);
    for (int i = 0; i < 7; ++i)
    {
        cairo_move_to(cr, 80 + i * 5.5, 23);
        cairo_line_to(cr, 78 + i * 5.5, 45);
    }
    Stroke(cr, rope.Darker(0.45), 1.2);
    PathCircle(cr, {121, 34}, 4.5);
    Shade(cr, Color::Hex(0x7a7a82), 1.6, Ink(), 0.45);
    PathCapsule(cr, {121, 34}, 2, {128, 47}, 2);
    Shade(cr, Color::Hex(0x7a7a82), 1.4, Ink(), 0.4);
    // The floor: the hero and the wheel stand on row 167.
    PathRoundRect(cr, 0, 167, 192, 14, 4);
    Shade(cr, wood.Lighter(0.1), 2.4, Ink(), 0.45);
    // Seven board joints run across the floor, one every 24 pixels.
    for (int i = 1; i < 8; ++i)
    {
        cairo_move_to(cr, i * 24, 168);
        cairo_line_to(cr, i * 24, 180);
    }
    Stroke(cr, Ink().WithAlpha(0.5), 1.2);
    // Three feet under the floor, at columns 20, 96 and 172, reach down to row 191, the cabin's
    // last row.
    for (double px : {20.0, 96.0, 172.0})
    {
        PathPolygon(cr, {{px - 10, 181}, {px + 10, 181}, {px + 4, 191}, {px - 4, 191}});
        Shade(cr, wood.Darker(0.2), 1.6, Ink(), 0.3);
    }
    // Lashings at the corners.
    for (const Pt p : {Pt{15, 22}, Pt{179, 22}, Pt{15, 172}, Pt{179, 172}})
    {
        // Two parallel diagonal strokes are drawn at each corner, where the posts meet the beam
        // and the floor.
        cairo_move_to(cr, p.x - 6, p.y - 5);
        cairo_line_to(cr, p.x + 6, p.y + 5);
        cairo_move_to(cr, p.x - 6, p.y + 1);
        cairo_line_to(cr, p.x + 6, p.y + 9);
        Stroke(cr, rope, 2);
    }
    cairo_restore(cr);
    // Speckle runs after the restore, on the canvas at the cabin's position, with a fixed seed of
    // 77.
    Speckle(canvas, x, y, 192, 192, 0.15, 77, 2);
}

// Draws one 64-pixel tile of the elevator rope at (x, y), clipped and translated like the cabin.
// An 8-pixel dark strip with a 5-pixel rope strip inset by 1.5 on each side gives the rope an
// outline.
void DrawElevatorRope(Canvas& canvas, int x, int y, const World& w)
{
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, 64, 64);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // A twisted rope down the middle, repeating every 64 pixels.
    cairo_rectangle(cr, 28, 0, 8, 64);
    Fill(cr, Ink());
    const Color rope = w.number == 3 ? Color::Hex(0x8a8a90) : Color::Hex(0xc8a868);
    cairo_rectangle(cr, 29.5, 0, 5, 64);
    Fill(cr, rope);
    // Eight twist marks, one every 8 pixels, fill the 64 rows exactly, so stacked tiles continue
    // the pattern without a seam.
    for (int i = 0; i < 8; ++i)
    {
        cairo_move_to(cr, 29.5, i * 8);
        cairo_line_to(cr, 34.5, i * 8 + 5);
    }
    Stroke(cr, rope.Darker(0.4), 1.2);
    cairo_restore(cr);
}

} // namespace pg
