// The null display and the null pictures.
#include "NullDevices.h"

#include "app/Clock.h"
#include "engine/KInput.h"

#include <memory>

namespace
{
// Wide enough for every sprite sheet's cells; nothing is read or drawn.
class NullPicture : public KGraphic
{
public:
    bool LoadPicture(const char*, bool, bool) override { return true; }
    void FreePicture() override {}
    float GetWidth() override { return 1024; }
    float GetHeight() override { return 1024; }
    void SetTextureFilter(bool) override {}
    void DrawRectangle(float, float, float, float, float, float, float, float) override {}
    void DrawLine(float, float, float, float, float, float, float, float) override {}
    void PlotPixel(float, float, float, float, float, float) override {}
    void Blit(float, float, float, float, int16_t, int16_t, bool, bool) override {}
    void BlitRotateScale(float, float, float, float, int16_t, int16_t, float, float, bool, bool) override {}
    void BlitAlpha(float, float, float, float, int16_t, int16_t, bool, bool) override {}
    void BlitAlphaRotateScale(float, float, float, float, int16_t, int16_t, float, float, float, bool,
                              bool) override
    {
    }
    void BlitWholeRotated(int16_t, int16_t, int16_t, int16_t, float, float) override {}
    void BlitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float, float) override
    {
    }
    void SetBlendMode(int32_t) override {}
    void BlitStretch(float, float, float, float, float, float, float, float, float, float) override {}
    bool GrabBackBuffer(KGrabFilter) override { return false; }
    bool GrabFrontBuffer() override { return false; }
    void SetColorKey(bool, uint8_t, uint8_t, uint8_t) override {}
    void SetTextureWrap(bool) override {}
    bool SaveScreenshot(const char*, int32_t, int32_t, int32_t) override { return false; }
    void SetColorModulation(float, float, float, float) override {}
    bool MakePictureFromPixels(uint32_t*, int32_t, int32_t, bool) override { return false; }
    void RefreshFromPixels() override {}
    void PrepareTiling() override {}
};
} // namespace

std::unique_ptr<KGraphic> MakeNullPicture()
{
    return std::make_unique<NullPicture>();
}

void NullDisplay::FlipBackBuffer(bool, bool)
{
    ++m_presents;
    KInput::OnPresent();
    WaitForRefresh(60);
    if (m_closeAfter != 0 && m_presents >= m_closeAfter)
        m_quit = true;
}
