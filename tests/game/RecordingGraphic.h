// A picture for the game tests that draws nothing and records every call, so a test can check
// what the game drew and where. Pictures "load" through KFile like real ones: a missing file
// fails; a .tga file's header gives the size. The game tests make CreatePicture give these.
#pragma once

#include "engine/KHeadless.h"

#include <memory>
#include <string>
#include <vector>

struct GraphicCall
{
    std::string operation;
    std::vector<double> args;
};

class RecordingGraphic : public KNullGraphic
{
public:
    RecordingGraphic();
    ~RecordingGraphic() override;

    bool LoadPicture(const char* fileName, bool highQuality, bool withAlpha) override;
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    void SetTextureFilter(bool smooth) override { m_smooth = smooth; }
    void DrawRectangle(float x1, float y1, float x2, float y2, float red, float green, float blue,
                       float alpha) override;
    void Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
              bool flipY) override;
    void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                   bool flipY) override;
    void BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float angle,
                              float zoom, float alpha, bool flipX, bool flipY) override;
    void SetBlendMode(int32_t mode) override { m_blendMode = mode; }
    void SetColorModulation(float red, float green, float blue, float alpha) override;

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
