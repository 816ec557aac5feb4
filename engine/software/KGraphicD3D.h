// Pictures on the software device: textures in A8R8G8B8, A4R4G4B4 or X1R5G5B5 made from picture
// files or pixels, drawn as pre-lit quads through the device the display set; shapes, grabs of
// the back buffer and screenshots. CreatePicture makes these when the software display is used.
#pragma once

#include "engine/KGraphic.h"
#include "engine/software/KDxDevice.h"
#include "engine/software/KDxDisplay.h"

#include <memory>
#include <string>

class KGraphicD3D : public KGraphic
{
public:
    // The display calls this after every device creation, and with nulls before it goes away.
    static void SetDevice(KDxDisplay* display, KDxDevice* device, KDxSurfacePtr backBuffer, int16_t width,
                          int16_t height);

    KGraphicD3D() = default;
    ~KGraphicD3D() override;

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

    // The texture's pixel format, for tests; none when empty.
    bool GetTextureFormat(KDxFormat& format) const;
    float GetTextureWidth() const { return m_textureWidth; }
    float GetTextureHeight() const { return m_textureHeight; }
    // Pictures read from their files so far, reloads included; for tests.
    static uint32_t GetFileLoadCount() { return s_fileLoads; }

private:
    // What the display handed over; shared by every picture.
    struct Shared
    {
        KDxDisplay* display = nullptr;
        KDxDevice* device = nullptr;
        KDxSurfacePtr backBuffer;
        int16_t width = 0, height = 0;
    };
    static Shared s_shared;
    static uint32_t s_fileLoads;

    // States, texture and lost-surface reload of a textured draw; false skips the draw.
    bool PrepareTexturedDraw();
    // The quad of the blits, shifted half a pixel so texel centres land on pixel centres.
    void DrawQuad(float x1, float y1, float x2, float y2, float dx, float dy, bool flipX, bool flipY);
    void DrawShape(KDxPrimitive type, const float* points, int32_t count, float red, float green, float blue,
                   float alpha);
    uint32_t VertexColor() const;

    KDxSurfacePtr m_texture;
    float m_textureWidth = 0, m_textureHeight = 0;
    float m_width = 0, m_height = 0;
    std::string m_fileName;
    bool m_highQuality = false, m_withAlpha = false;
    KDxBlend m_blendSource = KDxBlend::SourceAlpha, m_blendDestination = KDxBlend::InverseSourceAlpha;
    KDxFilter m_filter = KDxFilter::Point;
    KDxAddress m_address = KDxAddress::Clamp;
    float m_drawAlpha = 1;
    bool m_colorKey = false;
    uint8_t m_keyRed = 0, m_keyGreen = 0, m_keyBlue = 0;
    bool m_modulation = false;
    float m_modRed = 1, m_modGreen = 1, m_modBlue = 1, m_modAlpha = 1;
};

// The factory the renderer choice calls for pictures of the software display; null when memory
// runs out.
std::unique_ptr<KGraphic> CreateSoftwarePicture();
