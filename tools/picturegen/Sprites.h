// Helpers to lay animations out in cells: each frame is drawn clipped to its own cell, so no
// frame can spill into its neighbour.
#pragma once

#include "Paint.h"
#include "Picture.h"

#include <functional>

namespace pg
{

// A picture of frames cells of cellW x cellH, columns per row, each drawn by draw(cr, frame)
// in cell coordinates.
Picture MakeStrip(const std::string& name, int cellW, int cellH, int columns, int frames,
                  const std::function<void(cairo_t*, int)>& draw, std::vector<int> guideRows = {},
                  std::vector<int> guideColumns = {}, int width = 0, int height = 0);

// Draws into one cell of an existing picture, clipped to it.
void DrawCell(Picture& pic, int x, int y, int w, int h, const std::function<void(cairo_t*)>& draw);

// Draws a figure so that its lowest solid pixel rests on the row just above floorRow: the figure
// is drawn once off-cell, measured, and copied in with a whole-pixel shift (plus lift upwards).
void DrawOnFloor(cairo_t* cr, int cellW, int cellH, int floorRow, const std::function<void(cairo_t*)>& draw,
                 int lift = 0);

double Smoothstep(double t);
// Piecewise interpolation of keyframes (frame, value) with smoothstep easing.
double Keys(double f, std::initializer_list<std::pair<double, double>> keys);

} // namespace pg
