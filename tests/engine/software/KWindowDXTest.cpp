// The software display on SDL's dummy driver: the shared window suite, and what only this back
// end does: the offset applied after the zoom, the packed clear colour, brightness never below
// 0, full screen in a 16-bit back buffer, and pictures kept across resizes and switches.
#include "engine/software/KWindowDX.h"
#include "../KWindowSuite.h"
#include "engine/KClock.h"
#include "engine/KImage.h"
#include "engine/software/KGraphicD3D.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

// The back buffer holds the frame drawn and, after a present, the frame shown: the fade is
// drawn into it and the window shows it as it is.
struct SoftwareBackEnd
{
    using Window = KWindowDX;
    static constexpr KRenderer kRenderer = KRenderer::Software;
    static constexpr int kFadeTolerance = 0;

    static windowsuite::Frame Read(KWindowDX& window, bool)
    {
        KDxSurface& surface = *window.GetBackBuffer();
        const int width = surface.GetWidth(), height = surface.GetHeight();
        std::vector<windowsuite::Rgb> pixels;
        pixels.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                if (surface.GetFormat() == KDxFormat::R5G6B5)
                {
                    // Widened with the top bits repeated, so a full channel reads 255.
                    const int p = surface.GetRow16(y)[x], r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
                    pixels.push_back({r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2});
                }
                else
                {
                    const uint32_t p = surface.GetRow32(y)[x];
                    pixels.push_back({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
                }
            }
        return windowsuite::Frame(width, height, std::move(pixels));
    }
    static void Opened(KWindowDX&) {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(KWindowDX, KWindowSuite, SoftwareBackEnd);

namespace
{
class KWindowDXTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_display.CreateGameWindow(800, 600, -1, true, "Gravolith")); }

    uint32_t Pixel(int x, int y) { return m_display.GetBackBuffer()->GetRow32(y)[x] & 0xFFFFFF; }
    void ClearTo(float red, float green, float blue)
    {
        m_display.SetClearColor(red, green, blue, 1);
        m_display.SetView(0, 0, 0, 1, true);
    }

    KWindowDX m_display;
};

TEST_F(KWindowDXTest, ViewOffsetIsNotZoomed)
{
    ClearTo(0, 0, 0);
    m_display.SetView(10, 20, 0, 2, false);
    KGraphicD3D shapes;
    shapes.DrawRectangle(400, 300, 410, 310, 1, 0, 0, 1);
    const windowsuite::Frame frame = SoftwareBackEnd::Read(m_display, false);
    EXPECT_EQ(frame.BoundsOf({255, 0, 0}), (std::vector<int>{410, 280, 429, 299}));
}

TEST_F(KWindowDXTest, ClearColourIsPackedAndBrightnessNeverBelowZero)
{
    m_display.SetClearColor(1, 0, 0, 1);
    EXPECT_EQ(m_display.GetClearColor(), 0xFFFF0000u);
    m_display.SetBrightness(-1);
    EXPECT_EQ(m_display.GetBrightness(), 0);
}

TEST_F(KWindowDXTest, FullScreenDrawsInSixteenBitsAndPicturesComeBack)
{
    TempFolder folder;
    KImage image;
    image.Create(4, 4, false);
    for (int i = 0; i < 16; ++i)
    {
        uint8_t* p = image.GetPixels() + i * 4;
        p[0] = 0xFF;
        p[1] = 0xFF;
        p[2] = 0xFF;
    }
    const std::string path = folder / "white.tga";
    ASSERT_TRUE(image.SaveFile(path.c_str(), kImageTga));
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
    const uint32_t loads = KGraphicD3D::GetFileLoadCount();

    m_display.SetFullScreen(true);
    ASSERT_EQ(m_display.GetBackBuffer()->GetFormat(), KDxFormat::R5G6B5);
    m_display.SetView(0, 0, 0, 1, true);
    picture.Blit(0, 0, 4, 4, 10, 10, false, false);
    EXPECT_EQ(m_display.GetBackBuffer()->GetRow16(11)[11], 0xFFFF) << "the picture survived the switch";
    EXPECT_EQ(KGraphicD3D::GetFileLoadCount(), loads) << "without a reload";
    KGraphicD3D grab;
    ASSERT_TRUE(grab.GrabBackBuffer(nullptr));
    m_display.FlipBackBuffer(false, true);

    m_display.SetFullScreen(false);
    ASSERT_EQ(m_display.GetBackBuffer()->GetFormat(), KDxFormat::X8R8G8B8);
    ClearTo(0, 0, 0);
    grab.Blit(10, 10, 12, 11, 0, 0, false, false);
    EXPECT_EQ(Pixel(0, 0), 0xF8FCF8u) << "16-bit white grabbed as (248, 252, 248)";
    EXPECT_EQ(Pixel(2, 0), 0u);
}

TEST_F(KWindowDXTest, ResizingReloadsNoPicture)
{
    TempFolder folder;
    KImage image;
    image.Create(2, 2, false);
    image.GetPixels()[1] = 0xFF; // green top-left
    const std::string path = folder / "g.tga";
    ASSERT_TRUE(image.SaveFile(path.c_str(), kImageTga));
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
    const uint32_t loads = KGraphicD3D::GetFileLoadCount();
    std::remove(path.c_str()); // a reload could only fail now
    m_display.Dispatch({platform::kMsgSize, 0, 0x03200258});
    m_display.FlipBackBuffer(false, true);
    ClearTo(0, 0, 0);
    picture.Blit(0, 0, 2, 2, 5, 5, false, false);
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(KGraphicD3D::GetFileLoadCount(), loads) << "pictures reloaded on a resize";
}
} // namespace
