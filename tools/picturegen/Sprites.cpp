// Cell layout helpers and keyframe easing for the animated pictures.
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace pg
{

// Pitch equals the cell size, so cells abut with no gap; guide rows and columns start empty.
CellGrid Grid(int cellW, int cellH, int columns, int frames)
{
    CellGrid g;
    g.cellW = cellW;
    g.cellH = cellH;
    g.pitchX = cellW;
    g.pitchY = cellH;
    g.columns = columns;
    g.frames = frames;
    return g;
}

void DrawCell(Picture& pic, int x, int y, int w, int h, const std::function<void(cairo_t*)>& draw)
{
    cairo_t* cr = pic.canvas.Cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    draw(cr);
    cairo_restore(cr);
}

Picture MakeStrip(const std::string& name, int cellW, int cellH, int columns, int frames,
                  const std::function<void(cairo_t*, int)>& draw, std::vector<int> guideRows,
                  std::vector<int> guideColumns, int width, int height)
{
    // Rows round up: 10 frames in 4 columns take 3 rows, the last row holding 2 frames.
    const int rows = (frames + columns - 1) / columns;
    // A width or height of 0 or less sizes the picture exactly to the grid.
    Picture pic(name, width > 0 ? width : cellW * columns, height > 0 ? height : cellH * rows);
    CellGrid g = Grid(cellW, cellH, columns, frames);
    g.guideRows = std::move(guideRows);
    g.guideColumns = std::move(guideColumns);
    for (int f = 0; f < frames; ++f)
        DrawCell(pic, g.CellX(f), g.CellY(f), cellW, cellH, [&](cairo_t* cr) { draw(cr, f); });
    pic.grids.push_back(g);
    return pic;
}

void DrawOnFloor(cairo_t* cr, int cellW, int cellH, int floorRow, const std::function<void(cairo_t*)>& draw,
                 int lift)
{
    // Room above and below so that a figure drawn too low or too high is still measured whole.
    const int margin = cellH;
    Canvas scratch(cellW, cellH + 2 * margin);
    cairo_t* s = scratch.Cr();
    cairo_translate(s, 0, margin);
    draw(s);
    scratch.BeginPixels();
    int lowest = -1;
    // Scans upward from the bottom row and stops at the first row holding a pixel more than half
    // opaque, so faint antialiasing below the figure is ignored; a figure with no such pixel draws
    // nothing.
    for (int y = scratch.Height() - 1; y >= 0 && lowest < 0; --y)
        for (int x = 0; x < cellW; ++x)
            if (scratch.Get(x, y).a > 0.5)
            {
                lowest = y;
                break;
            }
    if (lowest < 0)
        return;
    // Example: floorRow 60, lowest solid pixel at cell row 50 (scratch row 50 + margin), lift 0:
    // dy = 59 - 50 = 9, so that pixel lands on row 59. The source sits at dy - margin because
    // scratch rows are shifted down by margin.
    const int dy = floorRow - 1 - (lowest - margin) - lift;
    cairo_save(cr);
    cairo_set_source_surface(cr, scratch.Surface(), 0, dy - margin);
    // Nearest filtering with a whole-pixel offset copies the pixels unchanged, without resampling
    // blur.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

double Smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double Keys(double f, std::initializer_list<std::pair<double, double>> keys)
{
    // Keys must hold at least one pair, sorted by frame; f at or before the first key, or at or
    // after the last, takes that key's value.
    const auto* first = keys.begin();
    const auto* last = keys.end() - 1;
    if (f <= first->first)
        return first->second;
    if (f >= last->first)
        return last->second;
    for (const auto* k = first; k != last; ++k)
    {
        const auto* n = k + 1;
        if (f <= n->first)
        {
            // Example with keys (0, 0) and (10, 100): f = 5 gives t = 0.5 and 50; f = 2.5 gives t
            // = 0.15625 and about 15.6.
            const double t = Smoothstep((f - k->first) / (n->first - k->first));
            return k->second + (n->second - k->second) * t;
        }
    }
    return last->second;
}

} // namespace pg
