// A picture for the game tests that draws nothing and records every call, so a test can check
// what the game drew and where. Pictures "load" through KFile like real ones: a missing file
// fails; a .tga file's header gives the size. The game tests make CreatePicture give these.
#pragma once

#include "engine/KGraphic.h"

#include <memory>
#include <string>
#include <vector>

struct GraphicCall
{
    std::string operation;
    std::vector<double> args;
};

class RecordingGraphic : public KGraphic
{
public:
    RecordingGraphic();
    ~RecordingGraphic() override;

    bool LoadPicture(const char* fileName, bool highQuality, bool withAlpha) override;
    void FreePicture() override {}
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    void SetTextureFilter(bool smooth) override { m_smooth = smooth; }
    void DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                       float alpha) override;
    void DrawLine(float, float, float, float, float, float, float, float) override {}
    void PlotPixel(float, float, float, float, float, float) override {}
    void Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
              bool flipY) override;
    void BlitRotateScale(float, float, float, float, int16_t, int16_t, float, float, bool, bool) override {}
    void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                   bool flipY) override;
    void BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                              float zoom, float alpha, bool flipX, bool flipY) override;
    void BlitWholeRotated(int16_t, int16_t, int16_t, int16_t, float, float) override {}
    void BlitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float, float) override
    {
    }
    void SetBlendMode(int32_t mode) override { m_blendMode = mode; }
    void BlitStretch(float, float, float, float, float, float, float, float, float, float) override {}
    bool GrabBackBuffer(KGrabFilter) override { return false; }
    bool GrabFrontBuffer() override { return false; }
    void SetColorKey(bool, uint8_t, uint8_t, uint8_t) override {}
    void SetTextureWrap(bool) override {}
    bool SaveScreenshot(const char*, int32_t, int32_t, int32_t) override { return false; }
    void SetColorModulation(float red, float green, float blue, float alpha) override;
    bool MakePictureFromPixels(uint32_t*, int32_t, int32_t, bool) override { return false; }
    void RefreshFromPixels() override {}
    void PrepareTiling() override {}

    // Calls of one operation, in order.
    std::vector<GraphicCall> CallsOf(const std::string& operation) const;

    std::string m_fileName; // as passed to LoadPicture, "" when never loaded
    bool m_highQuality = false;
    bool m_smooth = false;
    int32_t m_blendMode = -1; // never set
    float m_width = 0;
    float m_height = 0;
    std::vector<GraphicCall> m_calls;
};

// The picture factory for SetPictureFactory.
std::unique_ptr<KGraphic> MakeRecordingGraphic();
// The live pictures made by CreatePicture, oldest first.
std::vector<RecordingGraphic*>& LivePictures();
// The live picture loaded from "data\" + name, or null.
RecordingGraphic* FindPicture(const std::string& name);
// A .tga file of this size holding only its header: enough for these pictures to load.
std::string TgaHeader(int width, int height);
