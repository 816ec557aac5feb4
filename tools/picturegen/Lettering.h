// Carved stone lettering for the titles (logo, game over, victory, level complete) and the
// bitmap font's glyphs.
#pragma once

#include "Paint.h"

#include <string>

namespace pg
{

struct StoneStyle
{
    Color top = Color::Hex(0xf6d58e);
    Color bottom = Color::Hex(0xc27a32);
    Color outline = Ink();
    double outlineWidth = 8;
    double shadow = 5; // drop shadow offset
    double speckle = 0.12;
    uint32_t seed = 1;
};

// Draws text centred on cx with its baseline at y, squeezed to maxWidth when wider.
void StoneText(Canvas& canvas, const std::string& text, Face face, double size, double cx, double baseline,
               double maxWidth, const StoneStyle& style);

// Texture speckle over the pixels that are not transparent, within a rectangle.
void Speckle(Canvas& canvas, int x, int y, int w, int h, double amount, uint32_t seed, double scale = 3.0);

} // namespace pg
