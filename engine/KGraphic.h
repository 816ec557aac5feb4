// The picture interface: one image held by the renderer, the operations that draw it, a few
// untextured shapes and screen grabs. KGraphicGL and KGraphicD3D implement it; game code only
// ever sees this class, made by CreatePicture.
//
// Screen origin top-left, y down, pixels. Source rectangles are (x1, y1)-(x2, y2), the second
// corner exclusive. Angles in degrees, positive counter-clockwise. Colours 0..1, alpha 1 opaque.
#pragma once

#include "engine/KObject.h"

#include <cstdint>

// Called for each grabbed pixel; may change the colour (0..255).
using KGrabFilter = void (*)(int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue);

enum KBlendMode : int32_t
{
    kBlendAdditive = 0,   // source alpha, destination alpha (the screen's alpha reads as 1)
    kBlendNormal = 1,     // source alpha, 1 - source alpha
    kBlendPremultiplied = 2, // one, 1 - source alpha
    kBlendShadow = 3,     // zero, 1 - source alpha
};

enum KScreenshotFormat : int32_t
{
    kShotBmp = 0,
    kShotJpeg = 1,
    kShotTga = 2,
    kShotPng = 3,
};

class KGraphic : public KObject
{
public:
    ~KGraphic() override = default;
    // Decodes .tga, .jpg, .bmp or .png through the file layer. False when missing or undecodable.
    virtual bool LoadPicture(const char* fileName, bool highQuality, bool withAlpha) = 0;
    virtual void FreePicture() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual void SetTextureFilter(bool smooth) = 0;
    virtual void DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                               float alpha) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                          float alpha) = 0;
    virtual void PlotPixel(float x, float y, float red, float green, float blue, float alpha) = 0;
    // Opaque copy of the source rectangle with its top-left at (dx, dy).
    virtual void Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX, bool flipY) = 0;
    virtual void BlitRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                                 float zoom, bool flipX, bool flipY) = 0;
    // Blended copy at alpha 1.
    virtual void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                           bool flipY) = 0;
    virtual void BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                                      float zoom, float alpha, bool flipX, bool flipY) = 0;
    virtual void BlitWholeRotated(int16_t x, int16_t y, int16_t width, int16_t height, float extent,
                                  float angle) = 0;
    // Maps the source quadrilateral onto the destination one, corner by corner.
    virtual void BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                          float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                          float dy4) = 0;
    // Modes 0 to 3 (KBlendMode); other values leave the mode unchanged.
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void BlitStretch(float x1, float y1, float x2, float y2, float dx1, float dy1, float dx2, float dy2,
                             float alpha, float angle) = 0;
    virtual bool GrabBackBuffer(KGrabFilter filter) = 0;
    virtual bool GrabFrontBuffer() = 0;
    // Takes effect at the next load or grab.
    virtual void SetColorKey(bool on, uint8_t red, uint8_t green, uint8_t blue) = 0;
    virtual void SetTextureWrap(bool repeat) = 0;
    // Writes the back buffer scaled to width x height (the screen size when either is 0 or less).
    virtual bool SaveScreenshot(const char* fileName, int32_t format, int32_t width, int32_t height) = 0;
    // Clamped to 0..1; all four 1 switches modulation off.
    virtual void SetColorModulation(float red, float green, float blue, float alpha) = 0;
    // pixels: red, green, blue, alpha bytes in memory order, rows from the top; the caller owns them.
    virtual bool MakePictureFromPixels(uint32_t* pixels, int32_t width, int32_t height, bool highQuality) = 0;
    virtual void RefreshFromPixels() = 0;
    virtual void PrepareTiling() = 0;
};
