// Pictures on the software device: texture sizes and formats, the colour key, modulation of
// opaque blits, filters kept across loads, the turned blit without a turn, grabs, lost pictures
// reloading, shapes and screenshots. Drawn headless into a back buffer without a window.
#include "engine/software/KGraphicD3D.h"
#include "engine/KImage.h"
#include "engine/software/KDxView.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
// Each test gets a fresh temporary folder and display, plus a back buffer wrapped by a device that
// is registered with KGraphicD3D; SetUp builds the screen as 32-bit X8R8G8B8. TearDown hands
// KGraphicD3D null pointers, so no device outlives its test.
class PictureRig : public ::testing::Test
{
protected:
    static constexpr int16_t kWidth = 200, kHeight = 150;

    // A test may call this again to swap the screen format. Each call replaces m_backBuffer and
    // m_device. The surface is made first, then the device that wraps it, then KGraphicD3D is told
    // of both, the view is set, and the scene is begun last.
    void SetUpScreen(KDxFormat format)
    {
        m_backBuffer = m_display.CreateSurface(kWidth, kHeight, format, KDxSurfaceKind::BackBuffer);
        m_device = std::make_unique<KDxDevice>(m_backBuffer);
        KGraphicD3D::SetDevice(&m_display, m_device.get(), m_backBuffer, kWidth, kHeight);
        DxSetView(*m_device, m_backBuffer, kWidth, kHeight, 0, 0, 0, 1, true, 0xFF000000);
        m_device->BeginScene();
    }
    void SetUp() override { SetUpScreen(KDxFormat::X8R8G8B8); }
    void TearDown() override { KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0); }

    // The top byte is masked off, so results read as 0xRRGGBB whatever the X byte holds; x and y
    // must lie inside kWidth by kHeight, since the row is indexed unchecked.
    uint32_t Pixel(int32_t x, int32_t y) { return m_backBuffer->GetRow32(y)[x] & 0xFFFFFF; }
    // Pixel reads this colour as 0, so a cleared screen is black.
    void Clear() { m_device->Clear(0xFF000000); }

    // Writes a picture file; colour(x, y) gives red, green, blue, alpha.
    std::string WritePicture(const std::string& name, int32_t width, int32_t height, bool alpha,
                             const std::function<uint32_t(int32_t, int32_t)>& colour)
    {
        KImage image;
        image.Create(width, height, alpha);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                // The lambda packs colour as 0xRRGGBBAA and the loop splits it into four bytes per
                // pixel in red, green, blue, alpha order. For example, 0x804020FF is stored as
                // 0x80, 0x40, 0x20, 0xFF. All four bytes are written even when alpha is false.
                const uint32_t c = colour(x, y);
                uint8_t* p = image.GetRow(y) + x * 4;
                p[0] = uint8_t(c >> 24);
                p[1] = uint8_t(c >> 16);
                p[2] = uint8_t(c >> 8);
                p[3] = uint8_t(c);
            }
        const std::string path = m_folder / name;
        // This is EXPECT rather than ASSERT, so a failed save still returns the path and the
        // test's next LoadPicture is what stops it.
        EXPECT_TRUE(image.SaveFile(path.c_str(), kImageTga));
        return path;
    }

    TempFolder m_folder;
    KDxDisplay m_display;
    KDxSurfacePtr m_backBuffer;
    std::unique_ptr<KDxDevice> m_device;
};

TEST_F(PictureRig, TextureSizeAndFormatFollowTheImageAndFlags)
{
    // One row gives the file's size and alpha, the two LoadPicture flags, and the square texture
    // side and format expected.
    struct Case
    {
        int32_t width, height;
        bool fileAlpha, highQuality, withAlpha;
        int32_t side;
        KDxFormat format;
    } cases[] = {
        {300, 200, true, true, true, 512, KDxFormat::A8R8G8B8},
        {1, 1, false, false, false, 1, KDxFormat::X1R5G5B5},
        {64, 20, true, false, true, 64, KDxFormat::A4R4G4B4},
        {65, 10, false, false, true, 128, KDxFormat::X1R5G5B5}, // alpha asked, but the file has none
        {3, 5, true, false, false, 8, KDxFormat::X1R5G5B5},
        {16, 16, false, true, false, 16, KDxFormat::A8R8G8B8},
    };
    // The side is the larger image side rounded up to a power of two, and the texture is square:
    // 300 by 200 gives 512, 65 gives 128, 3 by 5 gives 8, and 1 stays 1. Asking for high quality
    // gives A8R8G8B8 even without alpha. Otherwise A4R4G4B4 comes only when alpha is asked for and
    // the file has it, and every other case gives X1R5G5B5.
    for (const Case& c : cases)
    {
        // Every case rewrites the same file name.
        const std::string path = WritePicture("p.tga", c.width, c.height, c.fileAlpha,
                                              [](int32_t, int32_t) { return 0x804020FFu; });
        KGraphicD3D picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), c.highQuality, c.withAlpha));
        KDxFormat format;
        ASSERT_TRUE(picture.GetTextureFormat(format));
        EXPECT_EQ(format, c.format) << c.width << "x" << c.height;
        EXPECT_EQ(picture.GetTextureWidth(), c.side);
        EXPECT_EQ(picture.GetTextureHeight(), c.side);
        // The width and height reported are the image's, not the texture side.
        EXPECT_EQ(picture.GetWidth(), c.width);
        EXPECT_EQ(picture.GetHeight(), c.height);
    }
    // A failed load leaves the picture with width 0.
    KGraphicD3D missing;
    EXPECT_FALSE(missing.LoadPicture((m_folder / "none.tga").c_str(), true, true));
    EXPECT_EQ(missing.GetWidth(), 0);
}

TEST_F(PictureRig, ColourKeyHidesPixelsExceptInFifteenBitStorage)
{
    // Left half the key colour (magenta), right half green.
    const std::string path = WritePicture(
        "k.tga", 8, 8, false, [](int32_t x, int32_t) { return x < 4 ? 0xFF00FFFFu : 0x00FF00FFu; });
    struct Case
    {
        bool highQuality;
        uint32_t left; // what the keyed half leaves on a black screen
    } cases[] = {{true, 0x000000}, {false, 0xFF00FF}};
    for (const Case& c : cases)
    {
        Clear();
        KGraphicD3D picture;
        // The key is set before the load, so it must be taken in while the file is read. Magenta
        // is the colour the left half is filled with.
        picture.SetColorKey(true, 255, 0, 255);
        // The file has no alpha, so the low-quality case gets X1R5G5B5, as in the size test, and
        // the key leaves its magenta showing.
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), c.highQuality, true));
        picture.BlitAlpha(0, 0, 8, 8, 10, 10, false, false);
        // The blit goes to (10, 10). Pixel (11, 11) comes from source x 1 in the keyed half, and
        // (16, 11) from source x 6 in the green half.
        EXPECT_EQ(Pixel(11, 11), c.left) << c.highQuality;
        EXPECT_EQ(Pixel(16, 11), 0x00FF00u);
    }
}

TEST_F(PictureRig, SixteenBitFormatsDitherBetweenLevelsAndKeepExactColoursFlat)
{
    struct Case
    {
        const char* name;
        bool withAlpha; // 4 bits a channel with alpha, else 5
        uint32_t colour;
        int step; // between two levels of the format, read back as 8 bits
        bool exact;
    } cases[] = {
        {"15-bit exact", false, 0x8CCE18FFu, 9, true},
        {"12-bit exact", true, 0x88CC11FFu, 17, true},
        {"15-bit between", false, 0x8FCF1FFFu, 9, false},
        {"12-bit between", true, 0x8FCF1FFFu, 17, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path =
            WritePicture("q.tga", 8, 8, true, [&](int32_t, int32_t) { return c.colour; });
        KGraphicD3D picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), false, c.withAlpha));
        Clear();
        picture.Blit(0, 0, 8, 8, 0, 0, false, false);
        for (int shift : {16, 8, 0})
        {
            // The colour is 0xRRGGBBAA but Pixel gives 0x00RRGGBB, hence the extra 8: at shift 16
            // the wanted red is colour >> 24.
            const int want = int(c.colour >> (shift + 8) & 0xFF);
            // Every 4 x 4 block averages the colour; no pixel is more than a level away.
            for (int by = 0; by < 8; by += 4)
                for (int bx = 0; bx < 8; bx += 4)
                {
                    int sum = 0;
                    for (int y = by; y < by + 4; ++y)
                        for (int x = bx; x < bx + 4; ++x)
                        {
                            const int got = int(Pixel(x, y) >> shift & 0xFF);
                            sum += got;
                            if (c.exact)
                                EXPECT_EQ(got, want) << "x " << x << " y " << y << " shift " << shift;
                            else
                                EXPECT_LE(std::abs(got - want), c.step) << "x " << x << " y " << y;
                        }
                    // The 8 by 8 picture holds four 4 by 4 blocks. The mean of the 16 pixels must
                    // land within one 8-bit step of the wanted value, whether or not the colour is
                    // dithered.
                    EXPECT_NEAR(sum / 16.0, want, 1.0) << "block " << bx << "," << by << " shift " << shift;
                }
        }
    }
}

TEST_F(PictureRig, ModulationDarkensOpaqueBlits)
{
    // The channels are 200, 100 and 50.
    const std::string path = WritePicture("m.tga", 4, 4, false, [](int32_t, int32_t) { return 0xC86432FFu; });
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
    picture.SetColorModulation(0.5f, 0.5f, 0.5f, 1);
    picture.Blit(0, 0, 4, 4, 20, 20, false, false);
    // 0.5 becomes 127; each channel x 127 / 255, rounded.
    EXPECT_EQ(Pixel(21, 21), 0x643219u);
    // An out-of-range modulation followed by 1, 1, 1 must leave no trace: the next blit shows the
    // file's colour unchanged.
    picture.SetColorModulation(2, -1, 0.5f, 1);
    picture.SetColorModulation(1, 1, 1, 1); // off again
    picture.Blit(0, 0, 4, 4, 20, 20, false, false);
    EXPECT_EQ(Pixel(21, 21), 0xC86432u);
}

TEST_F(PictureRig, SmoothFilterSurvivesALoad)
{
    // Two texels, black and white, stretched to 8 pixels: linear filtering shows greys.
    const std::string path = WritePicture(
        "f.tga", 2, 1, false, [](int32_t x, int32_t) { return x == 0 ? 0x000000FFu : 0xFFFFFFFFu; });
    for (bool smooth : {false, true})
    {
        Clear();
        KGraphicD3D picture;
        // The filter is set before the load, so the setting must outlive it.
        picture.SetTextureFilter(smooth);
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
        picture.BlitStretch(0, 0, 2, 1, 0, 0, 8, 1, 1, 0);
        bool grey = false;
        for (int32_t x = 0; x < 8; ++x)
            grey = grey || (Pixel(x, 0) != 0 && Pixel(x, 0) != 0xFFFFFF);
        EXPECT_EQ(grey, smooth);
        EXPECT_EQ(Pixel(0, 0), 0u) << "the stretch starts on the destination's first pixel";
        EXPECT_EQ(Pixel(7, 0), 0xFFFFFFu);
    }
}

TEST_F(PictureRig, TurnedBlitWithoutTurnOrZoomEqualsBlitAlpha)
{
    const std::string path = WritePicture("r.tga", 21, 14, true,
                                          [](int32_t x, int32_t y) {
                                              // Colours vary per pixel, with x * 12 up to 240, y *
                                              // 18 up to 234, and alpha 40 + 9x from 40 to 220.
                                              // Any shift, flip mismatch or blending difference
                                              // therefore changes some pixel.
                                              return uint32_t(x * 12) << 24 | uint32_t(y * 18) << 16 |
                                                     0x5000u | uint32_t(40 + x * 9);
                                          });
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, true));
    // An x of -5 puts the picture partly off the left edge, so clipping must match too.
    for (int16_t dx : {int16_t(30), int16_t(-5)})
        for (bool flip : {false, true})
        {
            std::vector<uint32_t> expected;
            Clear();
            picture.BlitAlpha(0, 0, 21, 14, dx, 40, flip, false);
            // The frame is copied as one run of kWidth * kHeight pixels starting at row 0.
            expected.assign(m_backBuffer->GetRow32(0), m_backBuffer->GetRow32(0) + kWidth * kHeight);
            Clear();
            picture.BlitAlphaRotateScale(0, 0, 21, 14, dx, 40, 0, 1, 1, flip, false);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_backBuffer->GetRow32(0))) << dx;
        }
    Clear();
    // This is the same call with its last number 0 instead of 1. Pixel (35, 45) lies inside the
    // picture's area and must stay black.
    picture.BlitAlphaRotateScale(0, 0, 21, 14, 30, 40, 0, 1, 0, false, false);
    EXPECT_EQ(Pixel(35, 45), 0u) << "alpha 0 draws nothing";
}

TEST_F(PictureRig, LostPicturesReloadFromTheirFiles)
{
    const std::string path = WritePicture("l.tga", 4, 4, false, [](int32_t, int32_t) { return 0x3366CCFFu; });
    KGraphicD3D loaded, made;
    ASSERT_TRUE(loaded.LoadPicture(path.c_str(), true, false));
    uint32_t pixels[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}; // red, opaque
    ASSERT_TRUE(made.MakePictureFromPixels(pixels, 2, 2, true));
    // Every surface of the display is marked lost. Only the back buffer is restored by hand, and
    // neither picture gets a reload call, so the blits alone must bring them back.
    m_display.MarkAllLost();
    m_backBuffer->Restore();
    loaded.Blit(0, 0, 4, 4, 0, 0, false, false);
    made.Blit(0, 0, 2, 2, 10, 0, false, false);
    EXPECT_EQ(Pixel(1, 1), 0x3366CCu);
    EXPECT_EQ(Pixel(11, 1), 0xFF0000u) << "a picture made from pixels keeps them";
}

TEST_F(PictureRig, ShapesBlendWithTheFactorsAPictureSetLast)
{
    const std::string path = WritePicture("s.tga", 2, 2, false, [](int32_t, int32_t) { return 0x000000FFu; });
    KGraphicD3D picture, shapes;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
    m_device->Clear(0xFF404040);
    // The 0x40 background is 64. Red is 255 * 127 / 255 + 64 * 128 / 255 = 127 + 32 = 159 (0x9F),
    // and green and blue are 64 * 128 / 255 = 32 (0x20).
    shapes.DrawRectangle(0, 0, 10, 10, 1, 0, 0, 0.5f); // ordinary transparency: the start-up factors
    EXPECT_EQ(Pixel(5, 5), 0x9F2020u);                 // 0.5 is 127 of 255
    // The shapes object never sets a mode. The expected values show it draws with whatever mode
    // the picture's blit left behind.
    picture.SetBlendMode(kBlendAdditive);
    picture.BlitAlpha(0, 0, 2, 2, 100, 100, false, false);
    shapes.DrawRectangle(0, 0, 10, 10, 1, 0, 0, 0.5f);
    // This draws over 0x9F2020. Red is 127 + 159, which is clamped to 255, and the other channels
    // stay 32, so the destination is kept whole and the source is scaled by its alpha.
    EXPECT_EQ(Pixel(5, 5), 0xFF2020u) << "additive after the picture";
    EXPECT_EQ(Pixel(10, 5), 0x404040u) << "right edge excluded";
    // The green line and blue point are still drawn additively: 64 + 255 clamps to 0xFF, the other
    // channels stay 0x40, and the line's end point at x = 30 is left out.
    shapes.DrawLine(20, 30, 30, 30, 0, 1, 0, 1);
    shapes.PlotPixel(40, 41, 0, 0, 1, 1);
    EXPECT_EQ(Pixel(20, 30), 0x40FF40u);
    EXPECT_EQ(Pixel(29, 30), 0x40FF40u);
    EXPECT_EQ(Pixel(30, 30), 0x404040u);
    EXPECT_EQ(Pixel(40, 41), 0x4040FFu);
}

TEST_F(PictureRig, QuadBlendsEachTriangleOnce)
{
    // Alpha 0x80 is 128, and the quad spans (10, 10) to (50, 50).
    const std::string path = WritePicture("h.tga", 4, 4, true, [](int32_t, int32_t) { return 0xFFFFFF80u; });
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, true));
    picture.BlitQuad(0, 0, 4, 0, 4, 4, 0, 4, 10, 10, 50, 10, 50, 50, 10, 50);
    EXPECT_EQ(Pixel(45, 15), Pixel(15, 45)) << "both halves equally blended";
    // Pixel (45, 15) lies in the upper-right triangle and (15, 45) in the lower-left. White at 128
    // / 255 over black gives 128 (0x80) in each channel, which would change if a half were blended
    // twice.
    EXPECT_EQ(Pixel(45, 15), 0x808080u);
}

TEST_F(PictureRig, GrabOfSixteenBitWhiteReadsShiftedChannels)
{
    SetUpScreen(KDxFormat::R5G6B5);
    m_device->Clear(0xFFFFFFFF);
    KGraphicD3D grab;
    // The callback gets each pixel's position and its channels by reference. Here it clears red at
    // (0, 0) only, so the grabbed copy differs from the screen there.
    ASSERT_TRUE(grab.GrabBackBuffer(
        [](int32_t x, int32_t y, int32_t& red, int32_t&, int32_t&)
        {
            if (x == 0 && y == 0)
                red = 0;
        }));
    EXPECT_EQ(grab.GetWidth(), kWidth);
    EXPECT_EQ(grab.GetHeight(), kHeight);
    // The screen is rebuilt at 32 bits with a new device. The grab made on the 16-bit device must
    // still draw.
    SetUpScreen(KDxFormat::X8R8G8B8);
    grab.Blit(0, 0, 2, 1, 0, 0, false, false);
    // The 16-bit white is read as channels shifted up with zero low bits: 31 << 3 = 248 (F8) and
    // 63 << 2 = 252 (FC). Red is 0 where the callback cleared it.
    EXPECT_EQ(Pixel(0, 0), 0x00FCF8u);
    EXPECT_EQ(Pixel(1, 0), 0xF8FCF8u);
}

TEST_F(PictureRig, ScreenshotsKeepTheFrameAndHaveTheAskedSize)
{
    const std::string path = WritePicture(
        "c.tga", 4, 4, false, [](int32_t x, int32_t) { return x < 2 ? 0xFF0000FFu : 0x0000FFFFu; });
    KGraphicD3D picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, false));
    picture.Blit(0, 0, 4, 4, 0, 0, false, false);
    // This is the frame before any screenshot; every save is checked against it.
    const std::vector<uint32_t> before(m_backBuffer->GetRow32(0),
                                       m_backBuffer->GetRow32(0) + kWidth * kHeight);
    struct Case
    {
        int32_t format, width, height, expectedWidth, expectedHeight;
        const char* name;
    } cases[] = {{kShotBmp, 0, 0, kWidth, kHeight, "a.bmp"},
                 {kShotPng, 100, 75, 100, 75, "b.png"},
                 {kShotTga, 400, 0, kWidth, kHeight, "c.tga"},
                 {kShotJpeg, 50, 50, 50, 50, "d.jpg"}};
    for (const Case& c : cases)
    {
        const std::string shot = m_folder / c.name;
        ASSERT_TRUE(picture.SaveScreenshot(shot.c_str(), c.format, c.width, c.height));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), m_backBuffer->GetRow32(0))) << c.name;
        KImage image;
        ASSERT_TRUE(image.LoadFile(shot.c_str()));
        EXPECT_EQ(image.GetWidth(), c.expectedWidth);
        EXPECT_EQ(image.GetHeight(), c.expectedHeight);
        // JPEG is checked only for size. The other formats must start row 0 with red 255, so the
        // image is not upside down.
        if (c.format != kShotJpeg)
        {
            EXPECT_EQ(image.GetRow(0)[0], 255) << "top-left stays red, the right way up";
        }
    }
    // Format 7 makes SaveScreenshot return false.
    EXPECT_FALSE(picture.SaveScreenshot((m_folder / "x.bin").c_str(), 7, 0, 0));
}
} // namespace
