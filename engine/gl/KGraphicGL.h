// Pictures on OpenGL: files and pixel arrays as power-of-two textures drawn as immediate-mode
// quads in the display's coordinate system, untextured shapes, screen grabs and screenshots.
// Made by CreatePicture when the OpenGL display is in use.
#pragma once

#include "engine/KGraphic.h"

#include <cstdint>

class KGraphicGL : public KGraphic
{
public:
    KGraphicGL();
    ~KGraphicGL() override;

    // The display's frame size for every picture; switches 2-D texturing on and flat shading.
    static void SetScreenSize(int16_t width, int16_t height, int16_t depth);
    static int16_t GetScreenWidth();
    static int16_t GetScreenHeight();
    // Forgets which texture is bound, after drawing that switched texturing off (the fade).
    static void ForgetBoundTexture();

    bool LoadPicture(const char* fileName, bool highQuality, bool withAlpha) override;
    void FreePicture() override;
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    void SetTextureFilter(bool smooth) override;
    void DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                       float alpha) override;
    void DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                  float alpha) override;
    void PlotPixel(float x, float y, float red, float green, float blue, float alpha) override;
    void Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
              bool flipY) override;
    void BlitRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                         float zoom, bool flipX, bool flipY) override;
    void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                   bool flipY) override;
    void BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                              float zoom, float alpha, bool flipX, bool flipY) override;
    void BlitWholeRotated(int16_t x, int16_t y, int16_t width, int16_t height, float extent,
                          float angle) override;
    void BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                  float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                  float dy4) override;
    void SetBlendMode(int32_t mode) override;
    void BlitStretch(float x1, float y1, float x2, float y2, float dx1, float dy1, float dx2, float dy2,
                     float alpha, float angle) override;
    bool GrabBackBuffer(KGrabFilter filter) override;
    bool GrabFrontBuffer() override;
    void SetColorKey(bool on, uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTextureWrap(bool repeat) override;
    bool SaveScreenshot(const char* fileName, int32_t format, int32_t width, int32_t height) override;
    void SetColorModulation(float red, float green, float blue, float alpha) override;
    bool MakePictureFromPixels(uint32_t* pixels, int32_t width, int32_t height, bool highQuality) override;
    void RefreshFromPixels() override;
    void PrepareTiling() override;

    // For tests: the texture's size and the blend mode.
    float GetTextureWidth() const { return m_textureWidth; }
    float GetTextureHeight() const { return m_textureHeight; }
    int32_t GetBlendMode() const { return m_blendMode; }
    bool IsModulated() const { return m_modulated; }
    void GetModulation(float rgba[4]) const;

private:
    void Bind();
    void ApplyBlending();
    // The shared quad of the blits: top-left corner (x, y) in OpenGL units, y upwards.
    void Quad(float x1, float y1, float x2, float y2, int x, int y, bool flipX, bool flipY);
    bool Grab(bool front, KGrabFilter filter);
    void MakeTexture(const uint8_t* pixels, int width, int height, int32_t internalFormat);

    uint32_t m_texture = 0;
    float m_textureWidth = 0;
    float m_textureHeight = 0;
    float m_width = 0;
    float m_height = 0;
    int32_t m_blendMode = kBlendNormal;
    uint16_t m_blendSource = 0;
    uint16_t m_blendDestination = 0;
    bool m_repeat = false;
    bool m_colorKey = false;
    uint8_t m_keyRed = 0, m_keyGreen = 0, m_keyBlue = 0;
    uint32_t* m_pixels = nullptr;
    bool m_highQuality = false;
    bool m_modulated = false;
    float m_modulation[4] = {1, 1, 1, 1};
};
