// Level objects shared by several pictures: the stone wheel (its own picture, the loading screen,
// the gauge marker, the logo) and the fruit.
#pragma once

#include "Paint.h"
#include "Picture.h"

namespace pg
{

// The whole wheel: a chipped stone disk of radius r centred at c.
void DrawWheel(cairo_t* cr, Pt c, double r, uint32_t seed);
Picture MakeWheelPicture();
// Fruit kind 0 to 5 centred in a 64 x 64 cell at (x, y).
void DrawFruit(cairo_t* cr, int kind, double x, double y);

} // namespace pg
