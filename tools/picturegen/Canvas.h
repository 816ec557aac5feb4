// A picture being drawn: a cairo image surface with pixel access in straight (not premultiplied)
// colour, plus the colour type the drawing code shares. Only the generator uses it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace pg
{

struct Color
{
    double r = 0, g = 0, b = 0, a = 1;

    static Color Hex(uint32_t rgb, double alpha = 1.0)
    {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
    }
    Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mix towards other by t (0 keeps this colour).
    Color Mix(const Color& other, double t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    Color Scale(double k) const { return {r * k, g * k, b * k, a}; }
    Color Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    Color Darker(double t) const { return Mix({0, 0, 0, a}, t); }
};

class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_t* Cr() const { return m_cr; }
    cairo_surface_t* Surface() const { return m_surface; }

    // Straight-colour pixel access; the canvas flushes and marks itself dirty around it.
    Color Get(int x, int y) const;
    void Set(int x, int y, const Color& c);
    void BeginPixels();
    void EndPixels();

    // Draws other (whole) with its top-left at (x, y), optionally scaled.
    void Draw(const Canvas& other, double x, double y, double scale = 1.0, double alpha = 1.0);
    // Draws a part of other, clipped to the destination rectangle of the part's size.
    void DrawPart(const Canvas& other, int sx, int sy, int w, int h, double dx, double dy,
                  bool flipX = false);

    // Straight RGBA bytes, rows from the top.
    std::vector<uint8_t> ToRgba() const;

private:
    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// Small cairo conveniences used all over the drawing code.
void SetColor(cairo_t* cr, const Color& c);
void FillPreserveStroke(cairo_t* cr, const Color& fill, const Color& line, double width);

} // namespace pg
