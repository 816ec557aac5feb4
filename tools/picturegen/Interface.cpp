// The interface pictures: the bitmap font, the title logo, the stone button and slider knob, the
// progress gauge, the health indicator and the title art of the level, game-over and victory
// screens. Backdrops and the loading screen's pieces are in Screens.cpp.
#include "Figure.h"
#include "Lettering.h"
#include "Noise.h"
#include "Objects.h"
#include "Picture.h"
#include "Screens.h"
#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pg
{

namespace
{
struct Glyph
{
    char c;
    int x1, y1, x2, y2;
};

// The game's glyph table: cells (inclusive corners) in font.tga.
const Glyph kGlyphs[] = {
    {' ', 0, 68, 30, 70},      {'A', 7, 6, 39, 60},       {'B', 62, 6, 90, 54},
    {'C', 118, 6, 140, 56},    {'D', 167, 6, 195, 55},    {'E', 219, 6, 245, 56},
    {'F', 274, 6, 297, 56},    {'G', 324, 6, 351, 59},    {'H', 377, 6, 405, 61},
    {'I', 430, 6, 448, 56},    {'J', 471, 6, 492, 74},    {'K', 8, 83, 48, 136},
    {'L', 72, 83, 96, 127},    {'M', 124, 83, 160, 132},  {'N', 186, 83, 213, 130},
    {'O', 239, 83, 266, 129},  {'P', 288, 83, 323, 129},  {'Q', 350, 83, 385, 138},
    {'R', 405, 83, 445, 137},  {'S', 471, 83, 494, 132},  {'T', 8, 148, 40, 202},
    {'U', 66, 148, 98, 199},   {'V', 120, 148, 155, 202}, {'W', 177, 148, 220, 201},
    {'X', 233, 148, 276, 204}, {'Y', 301, 148, 342, 202}, {'Z', 364, 148, 397, 201},
    {'/', 421, 148, 448, 198}, {',', 461, 148, 473, 203}, {'a', 15, 211, 41, 259},
    {'b', 64, 211, 94, 261},   {'c', 123, 211, 144, 259}, {'d', 172, 211, 200, 259},
    {'e', 228, 211, 248, 259}, {'f', 275, 211, 296, 261}, {'g', 314, 211, 343, 276},
    {'h', 371, 211, 396, 262}, {'i', 422, 211, 439, 257}, {'j', 461, 211, 479, 270},
    {'k', 16, 283, 50, 335},   {'l', 74, 283, 96, 328},   {'m', 119, 283, 159, 331},
    {'n', 184, 283, 215, 331}, {'o', 240, 283, 261, 329}, {'p', 286, 283, 312, 341},
    {'q', 340, 283, 369, 339}, {'r', 395, 283, 423, 329}, {'s', 452, 283, 472, 328},
    {'t', 14, 346, 34, 393},   {'u', 60, 346, 86, 394},   {'v', 108, 346, 138, 394},
    {'w', 165, 346, 205, 394}, {'x', 230, 346, 263, 394}, {'y', 288, 346, 317, 401},
    {'z', 343, 346, 365, 395}, {'9', 389, 346, 413, 395}, {'!', 438, 346, 455, 396},
    {'?', 472, 346, 493, 395}, {'0', 10, 410, 33, 455},   {'1', 65, 410, 85, 457},
    {'2', 113, 410, 138, 457}, {'3', 169, 410, 192, 455}, {'4', 222, 410, 249, 455},
    {'5', 277, 410, 301, 457}, {'6', 330, 410, 355, 455}, {'7', 384, 410, 408, 455},
    {'8', 439, 410, 463, 455},
};

// Every glyph shares one baseline below its cell's top, since the game aligns cells by their tops.
constexpr double kBaseline = 39;
constexpr double kFontSize = 45;
constexpr double kGlyphOutline = 4;
// The game sets texts at an advance of the cell's width minus 4; ink that keeps this margin on
// both sides of its cell leaves an even gap of 2 x margin - 4 pixels between any two letters.
constexpr double kInkMargin = 3.5;

// Narrow letters take their slab-serifed forms, which are drawn wide by design; widened any
// other way they turn into bars.
bool SlabSerifed(char c)
{
    return c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '1';
}

// Draws a letter at its natural proportions (squeezed a little where its cell is narrow) into a
// scratch canvas of the cell's height, with its baseline at kBaseline and its ink from x = pad.
Canvas DrawLetter(char c, int w, int h, double pad)
{
    Canvas scratch(w + 2 * int(pad) + 40, h);
    cairo_t* cr = scratch.Cr();
    const std::string s(1, c);
    const double target = w - 2 * kInkMargin - kGlyphOutline;
    SetFace(cr, SlabSerifed(c) ? Face::MonoBold : Face::SansBold, kFontSize);
    TextBox box = MeasureText(cr, s);
    if (!SlabSerifed(c) && target / box.w < 0.8)
    {
        // A narrow cell: the condensed cut keeps the strokes' weight better than squeezing.
        SetFace(cr, Face::SansCondensedBold, kFontSize);
        box = MeasureText(cr, s);
    }
    const double sx = std::clamp(target / box.w, 0.45, 1.1);
    const double dx = pad + kGlyphOutline / 2 - box.x * sx;
    auto path = [&](double ox, double oy)
    {
        cairo_save(cr);
        cairo_translate(cr, dx + ox, kBaseline + oy);
        cairo_scale(cr, sx, 1);
        PathText(cr, s, 0, 0);
        cairo_restore(cr);
    };
    path(0, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kGlyphOutline);
    SetColor(cr, Ink().WithAlpha(0.5));
    cairo_stroke(cr);
    path(0, 0);
    cairo_set_line_width(cr, kGlyphOutline);
    SetColor(cr, Ink());
    cairo_stroke_preserve(cr);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, kBaseline - 34, 0, kBaseline + 4);
    cairo_pattern_add_color_stop_rgb(grad, 0, 1.0, 0.98, 0.86);
    cairo_pattern_add_color_stop_rgb(grad, 0.55, 1.0, 0.9, 0.62);
    cairo_pattern_add_color_stop_rgb(grad, 1, 0.93, 0.68, 0.33);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    return scratch;
}

Picture MakeFont()
{
    Picture pic("font.tga", 512, 512);
    for (const Glyph& g : kGlyphs)
    {
        const int w = g.x2 - g.x1 + 1, h = g.y2 - g.y1 + 1;
        pic.regions.push_back({std::string(1, g.c), g.x1, g.y1, g.x2 + 1, g.y2 + 1});
        if (g.c == ' ')
            continue;
        // The letter keeps its stroke weight and is widened to its cell's advance by repeating the
        // lightest column in its middle (the crossbar of an H, the arch of an n, the top and foot
        // of an o), so that every pair of letters sits at the same gap.
        constexpr int kPad = 4;
        Canvas letter = DrawLetter(g.c, w, h, kPad);
        letter.BeginPixels();
        int left = letter.Width(), right = -1;
        std::vector<double> ink(size_t(letter.Width()), 0.0);
        for (int x = 0; x < letter.Width(); ++x)
            for (int y = 0; y < h; ++y)
            {
                const double a = letter.Get(x, y).a;
                ink[size_t(x)] += a;
                if (a > 0.02)
                    left = std::min(left, x), right = std::max(right, x);
            }
        if (right < left)
        {
            letter.EndPixels();
            continue;
        }
        const int inkWidth = right - left + 1;
        const int wanted = int(std::lround(w - 2 * kInkMargin));
        const int extra = std::max(0, wanted - inkWidth);
        int split = left + inkWidth / 2;
        for (int x = left + inkWidth * 3 / 10; x <= left + inkWidth * 7 / 10; ++x)
            if (ink[size_t(x)] < ink[size_t(split)] - 0.5)
                split = x;
        // A Y's arms overhang its right margin, or "You" reads as "Y ou".
        const int optical = g.c == 'Y' ? 3 : 0;
        const int start = g.x1 + (w - (inkWidth + extra)) / 2 + optical;
        pic.canvas.BeginPixels();
        for (int x = 0; x < inkWidth + extra; ++x)
        {
            const int from = x + left <= split ? x + left : (x + left <= split + extra ? split : x + left - extra);
            const int to = start + x;
            if (to < g.x1 || to > g.x2)
                continue;
            for (int y = 0; y < h; ++y)
                pic.canvas.Set(to, g.y1 + y, letter.Get(from, y));
        }
        pic.canvas.EndPixels();
        letter.EndPixels();
    }
    return pic;
}

// Lines of the game's texts set as the game sets them (cells blitted at their tops, advance
// plus spacing -4), for judging the font on the contact sheet.
Picture MakeFontSample(const Picture& font)
{
    const char* lines[] = {"Level 1/8",        "You did not make it to the fair",
                           "Congratulations!", "Play  Options  Exit",
                           "35000 BC",         "Push it to the science fair"};
    Picture pic("font sample, spacing -4", 760, 6 * 60 + 20);
    pic.sheetOnly = true;
    cairo_t* cr = pic.canvas.Cr();
    cairo_set_source_rgb(cr, 0.25, 0.3, 0.35);
    cairo_paint(cr);
    int y = 10;
    for (const char* line : lines)
    {
        int x = 10;
        for (const char* c = line; *c; ++c)
            for (const Glyph& g : kGlyphs)
                if (g.c == *c)
                {
                    pic.canvas.DrawPart(font.canvas, g.x1, g.y1, g.x2 - g.x1 + 1, g.y2 - g.y1 + 1, x, y);
                    x += g.x2 - g.x1 + 1 - 4;
                    break;
                }
        y += 60;
    }
    return pic;
}

Picture MakeLogo()
{
    Picture pic("menulogo.tga", 500, 250);
    cairo_t* cr = pic.canvas.Cr();
    // A rough slab behind the word, with grass on top and a rope of vines.
    Rng rng(11);
    std::vector<Pt> slab;
    for (int i = 0; i < 28; ++i)
    {
        const double a = 2 * kPi * i / 28;
        const double r = 1 + rng.Range(-0.04, 0.04);
        slab.push_back({250 + std::cos(a) * 232 * r, 128 + std::sin(a) * 92 * r});
    }
    PathSmoothClosed(cr, slab, 0.8);
    Shade(cr, Color::Hex(0x6f5b45), 5, Ink(), 0.45);
    Speckle(pic.canvas, 0, 0, 500, 250, 0.25, 12, 4);
    // Cracks on the slab.
    for (int i = 0; i < 7; ++i)
    {
        Pt p{rng.Range(60, 440), rng.Range(60, 200)};
        cairo_move_to(cr, p.x, p.y);
        for (int k = 0; k < 4; ++k)
        {
            p = p + Pt{rng.Range(-12, 12), rng.Range(-10, 10)};
            cairo_line_to(cr, p.x, p.y);
        }
        Stroke(cr, Ink().WithAlpha(0.35), 1.5);
    }
    StoneStyle style;
    style.seed = 5;
    StoneText(pic.canvas, "Gravolith", Face::SerifBold, 104, 250, 160, 430, style);
    // The small line under the title.
    StoneStyle small;
    small.top = Color::Hex(0xe9f3c8);
    small.bottom = Color::Hex(0x8fb357);
    small.outlineWidth = 5;
    small.shadow = 3;
    small.seed = 7;
    StoneText(pic.canvas, "the first wheel", Face::SansBold, 30, 250, 210, 300, small);
    // Tufts of grass along the top edge of the slab.
    for (int i = 0; i < 40; ++i)
    {
        const double x = 40 + i * 10.5 + rng.Range(-3, 3);
        const double t = (x - 250) / 232;
        const double y = 128 - 92 * std::sqrt(std::max(0.0, 1 - t * t)) + 6;
        const double hgt = rng.Range(8, 18);
        const double lean = rng.Range(-5, 5);
        cairo_move_to(cr, x - 3, y + 2);
        cairo_curve_to(cr, x - 1, y - hgt * 0.5, x + lean, y - hgt * 0.8, x + lean * 1.3, y - hgt);
        cairo_curve_to(cr, x + lean * 0.6, y - hgt * 0.5, x + 2, y - 2, x + 3, y + 2);
        cairo_close_path(cr);
        Shade(cr, Color::Hex(0x5c9a34).Mix(Color::Hex(0x8cc34a), rng.Uniform()), 1.4, Ink(), 0.25);
    }
    // The wheel leaning on the slab's right end.
    DrawWheel(cr, {448, 196}, 40, 3);
    return pic;
}

// A chipped stone plate in a rectangle, shared by the button states.
void StonePlate(Canvas& c, double x, double y, double w, double h, const Color& base, uint32_t seed,
                double glow)
{
    cairo_t* cr = c.Cr();
    Rng rng(seed);
    std::vector<Pt> pts;
    const int n = 22;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * kPi * i / n;
        // A rounded rectangle in polar form, with chips.
        const double ca = std::cos(a), sa = std::sin(a);
        const double k = 1 / std::pow(std::pow(std::fabs(ca), 6) + std::pow(std::fabs(sa), 6), 1 / 6.0);
        const double j = 1 - rng.Range(0, 0.05);
        pts.push_back({x + w / 2 + ca * k * (w / 2 - 4) * j,
                       y + h / 2 + sa * k * (h / 2 - 4) * (1 - rng.Range(0, 0.08))});
    }
    if (glow > 0)
    {
        PathSmoothClosed(cr, pts, 0.7);
        cairo_set_line_width(cr, 7);
        SetColor(cr, Color::Hex(0xffc44a, 0.55 * glow));
        cairo_stroke(cr);
    }
    PathSmoothClosed(cr, pts, 0.7);
    Shade(cr, base, 3, Ink(), 0.5);
    Speckle(c, int(x), int(y), int(w), int(h), 0.3, seed, 3.5);
    // Inner bevel.
    PathSmoothClosed(cr, pts, 0.7);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, 0.92, 0.8);
    cairo_translate(cr, -(x + w / 2), -(y + h / 2));
    PathSmoothClosed(cr, pts, 0.7);
    cairo_restore(cr);
    Stroke(cr, base.Lighter(0.35).WithAlpha(0.5), 2);
}

Picture MakeButton()
{
    constexpr int kW = 240, kH = 72;
    Picture pic("menubuttonbg.tga", kW, kH * 5);
    const Color bases[5] = {Color::Hex(0x6b6661), Color::Hex(0x7d5636), Color::Hex(0x9a6a3c),
                            Color::Hex(0x5e3f26), Color::Hex(0x6f6a3a)};
    for (int s = 0; s < 5; ++s)
    {
        const double inset = s == 3 ? 3 : 0;
        StonePlate(pic.canvas, 4 + inset, s * kH + 3 + inset, kW - 8 - inset * 2, kH - 6 - inset * 2,
                   bases[s], 100 + uint32_t(s == 3 ? 1 : s), s == 2 ? 1.0 : 0.0);
        pic.regions.push_back({std::to_string(s), 0, s * kH, kW, (s + 1) * kH});
    }
    return pic;
}

Picture MakeSlider()
{
    constexpr int kW = 30, kH = 34;
    Picture pic("slider.tga", kW, kH * 5);
    const Color bases[5] = {Color::Hex(0x77726c), Color::Hex(0xe3d3b0), Color::Hex(0xfff0c8),
                            Color::Hex(0xb8a47e), Color::Hex(0xd5e0a0)};
    for (int s = 0; s < 5; ++s)
    {
        DrawCell(pic, 0, s * kH, kW, kH,
                 [&](cairo_t* cr)
                 {
                     if (s == 2)
                         SoftBlob(cr, {15, 17}, 16, Color::Hex(0xffc44a, 0.8));
                     // A bone-and-stone knob: a rounded stone with a groove.
                     PathRoundRect(cr, 5, 3 + (s == 3 ? 1 : 0), 20, 28, 7);
                     Shade(cr, bases[s], 2.5, Ink(), 0.5);
                     for (int k = 0; k < 3; ++k)
                     {
                         cairo_move_to(cr, 10, 11 + k * 6 + (s == 3 ? 1 : 0));
                         cairo_line_to(cr, 20, 11 + k * 6 + (s == 3 ? 1 : 0));
                     }
                     Stroke(cr, Ink().WithAlpha(0.45), 1.5);
                 });
        pic.regions.push_back({std::to_string(s), 0, s * kH, kW, (s + 1) * kH});
    }
    Speckle(pic.canvas, 0, 0, kW, kH * 5, 0.12, 21, 2);
    return pic;
}

Picture MakeProgressBar()
{
    Picture pic("progressbar.tga", 256, 84);
    cairo_t* cr = pic.canvas.Cr();
    // A stone tablet whose left side slants so that its lower half starts at x 32.
    const std::vector<Pt> tablet = {{30, 14},  {120, 10}, {250, 13}, {254, 30}, {253, 60}, {248, 76},
                                    {140, 80}, {42, 78},  {37, 62},  {36, 47},  {27, 34},  {25, 22}};
    PathSmoothClosed(cr, tablet, 0.5);
    Shade(cr, Color::Hex(0x7b6249), 3, Ink(), 0.45);
    Speckle(pic.canvas, 22, 0, 234, 84, 0.25, 31, 3);
    // The groove along which the marker or the knob slides.
    PathRoundRect(cr, 46, 38, 200, 15, 7.5);
    Shade(cr, Color::Hex(0x2e2218), 2, Ink(), 0.0);
    PathRoundRect(cr, 49, 42, 194, 8, 4);
    Fill(cr, Color::Hex(0x4a3525));
    // Notches above the groove and a finish flag at the right end.
    for (int i = 0; i <= 8; ++i)
    {
        const double x = 54 + i * 23.5;
        cairo_move_to(cr, x, 26);
        cairo_line_to(cr, x, i % 4 == 0 ? 34 : 31);
    }
    Stroke(cr, Ink().WithAlpha(0.6), 2);
    cairo_move_to(cr, 238, 35);
    cairo_line_to(cr, 238, 15);
    Stroke(cr, Ink(), 2.5);
    PathPolygon(cr, {{239, 15}, {252, 19}, {239, 24}});
    Shade(cr, Color::Hex(0xd8402c), 1.5, Ink(), 0.2);
    // A small cave at the start.
    PathEllipse(cr, {37, 30}, 8, 9, 0);
    Shade(cr, Color::Hex(0x20160f), 1.5, Ink(), 0);
    pic.regions.push_back({"upper bar", 22, 0, 256, 46});
    pic.regions.push_back({"lower bar", 32, 46, 256, 84});
    // The marker: the wheel in small.
    DrawWheel(cr, {18, 66.5}, 12, 9);
    pic.regions.push_back({"marker", 4, 53, 32, 80});
    return pic;
}

Picture MakeHealth()
{
    Picture pic("health.tga", 256, 224);
    cairo_t* cr = pic.canvas.Cr();
    // Health block: a round stone plate holding a big red heart in rows 32 to 94.
    PathEllipse(cr, {80, 64}, 74, 58, 0);
    Shade(cr, Color::Hex(0x6d5a47), 4, Ink(), 0.45);
    Speckle(pic.canvas, 0, 0, 160, 128, 0.3, 41, 3);
    PathEllipse(cr, {80, 64}, 58, 42, 0);
    Shade(cr, Color::Hex(0x3b2d22), 2.5, Ink(), 0.0);
    auto heart = [&](double ox, double oy)
    {
        cairo_move_to(cr, ox + 80, oy + 92);
        cairo_curve_to(cr, ox + 58, oy + 78, ox + 40, oy + 64, ox + 42, oy + 48);
        cairo_curve_to(cr, ox + 44, oy + 32, ox + 68, oy + 28, ox + 80, oy + 45);
        cairo_curve_to(cr, ox + 92, oy + 28, ox + 116, oy + 32, ox + 118, oy + 48);
        cairo_curve_to(cr, ox + 120, oy + 64, ox + 102, oy + 78, ox + 80, oy + 92);
        cairo_close_path(cr);
    };
    heart(0, 0);
    Shade(cr, Color::Hex(0xd9302a), 3, Ink(), 0.5);
    PathEllipse(cr, {62, 46}, 8, 5, -0.6);
    Fill(cr, {1, 1, 1, 0.5});
    pic.regions.push_back({"health block", 0, 0, 160, 128});
    // Damage cover, lined up with rows 32 to 94 of the block. The game lays it over the heart at
    // alpha 0.6, so each pixel is solved for what the blend must show: the same heart turned to
    // cracked grey stone. Outside the heart it is clear and the plate stays as it is.
    Canvas mask(160, 62), cracks(160, 62);
    {
        cairo_t* m = mask.Cr();
        cairo_translate(m, 0, -32);
        cairo_move_to(m, 80, 92);
        cairo_curve_to(m, 58, 78, 40, 64, 42, 48);
        cairo_curve_to(m, 44, 32, 68, 28, 80, 45);
        cairo_curve_to(m, 92, 28, 116, 32, 118, 48);
        cairo_curve_to(m, 120, 64, 102, 78, 80, 92);
        cairo_close_path(m);
        cairo_set_source_rgb(m, 1, 1, 1);
        cairo_set_line_width(m, 4);
        cairo_fill_preserve(m);
        cairo_stroke(m);
        cairo_t* k = cracks.Cr();
        cairo_translate(k, 0, -32);
        const std::vector<std::vector<Pt>> lines = {
            {{80, 45}, {76, 55}, {84, 62}, {77, 72}, {82, 80}, {80, 90}},
            {{84, 62}, {95, 60}, {101, 66}, {110, 62}},
            {{77, 72}, {66, 70}, {60, 76}},
            {{76, 55}, {64, 50}, {56, 53}},
        };
        for (const auto& line : lines)
        {
            cairo_move_to(k, line[0].x, line[0].y);
            for (size_t i = 1; i < line.size(); ++i)
                cairo_line_to(k, line[i].x, line[i].y);
        }
        cairo_set_source_rgb(k, 1, 1, 1);
        cairo_set_line_width(k, 2.4);
        cairo_set_line_join(k, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(k);
    }
    constexpr double kCoverAlpha = 0.6;
    mask.BeginPixels();
    cracks.BeginPixels();
    PixelPass(pic.canvas, 0, 162, 160, 62,
              [&](int x, int y, Color)
              {
                  const double inside = mask.Get(x, y - 162).a;
                  if (inside <= 0)
                      return Color{0, 0, 0, 0};
                  const Color under = pic.canvas.Get(x, y - 162 + 32);
                  const double lum = 0.3 * under.r + 0.59 * under.g + 0.11 * under.b;
                  double grey = std::clamp(0.22 + 0.85 * lum, 0.3, 0.72);
                  // Lighter chips along each crack's upper edge, the crack itself dark.
                  const double crack = cracks.Get(x, y - 162).a;
                  const double chip = y > 163 ? cracks.Get(x, y - 162 - 2).a * (1 - crack) : 0.0;
                  grey = grey * (1 - crack) + 0.3 * crack + 0.1 * chip;
                  auto solve = [&](double below) {
                      return std::clamp((grey - (1 - kCoverAlpha) * below) / kCoverAlpha, 0.0, 1.0);
                  };
                  return Color{solve(under.r), solve(under.g), solve(under.b), inside};
              });
    cracks.EndPixels();
    mask.EndPixels();
    pic.regions.push_back({"damage cover", 0, 162, 160, 224});
    // Three life icons between the edges 160, 188, 212, 240, rows 60 to 98.
    const int edges[4] = {160, 188, 212, 240};
    for (int k = 0; k < 3; ++k)
    {
        const int w = edges[k + 1] - edges[k];
        DrawCell(pic, edges[k], 60, w, 38,
                 [&](cairo_t* c)
                 {
                     const double s = std::min((w - 1) / 32.0, 36 / 30.0);
                     DrawHeroHead(c, {w / 2.0 + 0.5, 22}, s, 0, 0.6, 1);
                 });
        pic.regions.push_back({"life " + std::to_string(k + 1), edges[k], 60, edges[k + 1], 98});
    }
    // Lives frame: a lashed wooden shelf the heads stand on.
    DrawCell(pic, 160, 98, 96, 30,
             [&](cairo_t* c)
             {
                 PathRoundRect(c, 2, 4, 92, 14, 6);
                 Shade(c, Color::Hex(0x8b5a2b), 2.5, Ink(), 0.45);
                 for (int i = 0; i < 5; ++i)
                 {
                     cairo_move_to(c, 8 + i * 19, 8);
                     cairo_line_to(c, 18 + i * 19, 9);
                 }
                 Stroke(c, Ink().WithAlpha(0.4), 1.2);
                 for (double x : {14.0, 82.0})
                 {
                     PathRoundRect(c, x - 4, 2, 8, 18, 3);
                     Shade(c, Color::Hex(0xcaa56a), 1.5, Ink(), 0.3);
                 }
                 PathRoundRect(c, 10, 17, 6, 11, 2);
                 PathRoundRect(c, 80, 17, 6, 11, 2);
                 Shade(c, Color::Hex(0x6b4422), 1.5, Ink(), 0.3);
             });
    pic.regions.push_back({"lives frame", 160, 98, 256, 128});
    return pic;
}

Picture MakeTitle(const std::string& name, const std::string& text, int w, int h, double size,
                  StoneStyle style, bool slab)
{
    Picture pic(name, w, h);
    cairo_t* cr = pic.canvas.Cr();
    if (slab)
    {
        Rng rng(style.seed);
        std::vector<Pt> pts;
        for (int i = 0; i < 24; ++i)
        {
            const double a = 2 * kPi * i / 24;
            pts.push_back({w / 2.0 + std::cos(a) * (w / 2.0 - 8) * rng.Range(0.95, 1.0),
                           h / 2.0 + std::sin(a) * (h / 2.0 - 8) * rng.Range(0.9, 1.0)});
        }
        PathSmoothClosed(cr, pts, 0.8);
        Shade(cr, Color::Hex(0x685544), 4, Ink(), 0.45);
        Speckle(pic.canvas, 0, 0, w, h, 0.25, style.seed + 1, 4);
    }
    StoneText(pic.canvas, text, Face::SerifBold, size, w / 2.0, h / 2.0 + size * 0.36, w - 40, style);
    return pic;
}
} // namespace

Pictures MakeInterfacePictures()
{
    Pictures out;
    out.push_back(MakeFont());
    out.push_back(MakeFontSample(out.back()));
    out.push_back(MakeLogo());
    out.push_back(MakeButton());
    out.push_back(MakeProgressBar());
    out.push_back(MakeSlider());
    out.push_back(MakeHealth());
    StoneStyle green;
    green.top = Color::Hex(0xf2ffb8);
    green.bottom = Color::Hex(0x6faa2e);
    green.seed = 51;
    out.push_back(MakeTitle("winlevel.tga", "Well done!", 440, 140, 70, green, true));
    StoneStyle red;
    red.top = Color::Hex(0xffc8a0);
    red.bottom = Color::Hex(0xa8321c);
    red.seed = 52;
    out.push_back(MakeTitle("gameotxt.tga", "Game Over", 560, 150, 96, red, false));
    StoneStyle gold;
    gold.top = Color::Hex(0xfff6c0);
    gold.bottom = Color::Hex(0xe09a20);
    gold.seed = 53;
    out.push_back(MakeTitle("wingametxt.tga", "You made it!", 600, 150, 92, gold, false));
    AddScreenPictures(out);
    out.push_back(MakeWheelPicture());
    return out;
}

} // namespace pg
