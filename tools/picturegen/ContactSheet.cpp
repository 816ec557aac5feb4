// Lays out a group's pictures on a checkerboard, with cell outlines, frame numbers and guides.
#include "ContactSheet.h"

#include "ImageFiles.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
// Sheet width in pixels. kLabel is the height kept above each picture for its caption.
constexpr int kSheetWidth = 1800;
constexpr int kMargin = 16;
constexpr int kLabel = 22;

// Usable width is 1800 - 32 = 1768 pixels. A picture wider than that, or with either side over
// 1300, is shown at half size, so 1024 x 2048 gets 0.5 and 1024 x 1024 gets 1.
double SheetScale(const Picture& p)
{
    const int big = std::max(p.canvas.Width(), p.canvas.Height());
    if (p.canvas.Width() > kSheetWidth - 2 * kMargin || big > 1300)
        return 0.5;
    return 1.0;
}

// Paints the whole clipped rectangle light, then fills every other 8 x 8 square darker. Each
// 8-pixel band of rows starts 8 pixels further in than the one above it. Squares that cross the
// edges are trimmed by the clip.
void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.66);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
    for (int yy = 0; yy < h; yy += 8)
        for (int xx = (yy / 8) % 2 * 8; xx < w; xx += 16)
            cairo_rectangle(cr, x + xx, y + yy, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Drawing happens in the picture's own pixel coordinates under the sheet scale. Line widths of 1 /
// s and a font size of 9 / s keep lines one sheet pixel wide and text the same size at half scale.
// The +0.5 offsets centre one-pixel lines on pixel rows. Cells get cyan guide rows, yellow guide
// columns, a red outline and the white number firstFrame + i. Regions get a magenta outline and
// their label.
void Annotate(cairo_t* cr, const Picture& p, double x, double y, double s)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    SetFace(cr, Face::Sans, 9 / s);
    for (const CellGrid& g : p.grids)
        for (int i = 0; i < g.frames; ++i)
        {
            const double cx = g.CellX(i), cy = g.CellY(i);
            for (int row : g.guideRows)
            {
                cairo_move_to(cr, cx, cy + row + 0.5);
                cairo_line_to(cr, cx + g.cellW, cy + row + 0.5);
            }
            cairo_set_source_rgba(cr, 0, 0.9, 1, 0.7);
            cairo_set_line_width(cr, 1 / s);
            cairo_stroke(cr);
            for (int col : g.guideColumns)
            {
                cairo_move_to(cr, cx + col + 0.5, cy);
                cairo_line_to(cr, cx + col + 0.5, cy + g.cellH);
            }
            cairo_set_source_rgba(cr, 1, 0.9, 0, 0.45);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx + 0.5, cy + 0.5, g.cellW - 1, g.cellH - 1);
            cairo_set_source_rgba(cr, 1, 0.15, 0.15, 0.8);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + 2, cy + 10 / s);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_show_text(cr, std::to_string(g.firstFrame + i).c_str());
        }
    for (const Region& r : p.regions)
    {
        cairo_rectangle(cr, r.x1 + 0.5, r.y1 + 0.5, r.x2 - r.x1 - 1, r.y2 - r.y1 - 1);
        cairo_set_source_rgba(cr, 1, 0.2, 1, 0.9);
        cairo_set_line_width(cr, 1 / s);
        cairo_stroke(cr);
        cairo_move_to(cr, r.x1 + 2, r.y1 + 10 / s);
        cairo_show_text(cr, r.label.c_str());
    }
    cairo_restore(cr);
}
} // namespace

// Layout runs in a first pass because the sheet's height depends on it and a Canvas has a fixed
// size. A picture wraps to a new row when it would pass the right margin, except when it is first
// in its row, so an over-wide picture still gets a row of its own. Each slot takes at least 160
// pixels across. The row height is the tallest picture in the row plus its caption.
bool WriteContactSheet(const std::string& path, const std::string& title, const Pictures& pictures)
{
    // First pass: flow layout.
    struct Place
    {
        double x, y, s;
    };
    std::vector<Place> places;
    double x = kMargin, y = 40, rowH = 0;
    for (const Picture& p : pictures)
    {
        const double s = SheetScale(p);
        const double w = p.canvas.Width() * s, h = p.canvas.Height() * s + kLabel;
        if (x + w > kSheetWidth - kMargin && x > kMargin)
        {
            x = kMargin;
            y += rowH + kMargin;
            rowH = 0;
        }
        places.push_back({x, y, s});
        x += std::max(w, 160.0) + kMargin;
        rowH = std::max(rowH, h);
    }
    // The last row's bottom plus a margin; the first row starts at 40, below the title baseline at
    // 28.
    const int height = int(y + rowH + kMargin);
    Canvas sheet(kSheetWidth, height);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.16, 0.15, 0.17);
    cairo_paint(cr);
    SetFace(cr, Face::SansBold, 20);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, kMargin, 28);
    cairo_show_text(cr, title.c_str());
    // places matches pictures index for index. Caption, checkerboard, picture and annotations are
    // drawn in that order, so the annotations sit on top.
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const Picture& p = pictures[i];
        const Place& pl = places[i];
        SetFace(cr, Face::Sans, 13);
        cairo_set_source_rgb(cr, 1, 1, 0.85);
        cairo_move_to(cr, pl.x, pl.y + 14);
        const std::string label = p.name + "  " + std::to_string(p.canvas.Width()) + " x " +
                                  std::to_string(p.canvas.Height()) + (pl.s != 1 ? "  (half size)" : "");
        cairo_show_text(cr, label.c_str());
        const double py = pl.y + kLabel;
        Checker(cr, pl.x, py, p.canvas.Width() * pl.s, p.canvas.Height() * pl.s);
        sheet.Draw(p.canvas, pl.x, py, pl.s);
        Annotate(cr, p, pl.x, py, pl.s);
    }
    return WritePng(path, sheet.Width(), sheet.Height(), sheet.ToRgba(), false);
}

} // namespace pg
