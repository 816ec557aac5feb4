// Landscape pieces for the backdrops: sky, stars, hills and mountain ridges, clouds, palms,
// ferns, volcanoes. Anything that must tile across the picture's width is drawn wrapped.
#pragma once

#include "Paint.h"

namespace pg
{

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h,
                      std::initializer_list<Color> stops);
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed);
// Fills everything below a noisy ridge line. period > 0 makes the ridge repeat every width
// pixels; light colours the crest.
void Ridge(cairo_t* cr, double width, double height, double baseY, double amplitude, double featureSize,
           const Color& fill, uint32_t seed, bool periodic, const Color& crest = {0, 0, 0, 0});
void Cloud(cairo_t* cr, Pt c, double size, const Color& color, uint32_t seed);
void Palm(cairo_t* cr, Pt base, double height, double lean, const Color& trunk, const Color& leaves,
          bool outline);
void Fern(cairo_t* cr, Pt base, double size, double angle, const Color& color, bool outline);
void Volcano(cairo_t* cr, Pt base, double width, double height, const Color& body, bool glowing);
void Moon(cairo_t* cr, Pt c, double r);
// Draws f at x, and again one period to the left and right, for pictures that tile sideways.
void Wrapped(double width, const std::function<void(double dx)>& f);

} // namespace pg
