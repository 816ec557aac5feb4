// Pictures on OpenGL, read back from the frame: where blits land, flips and turns, the colour
// key, the blend equations, grabs and screenshots.
#include "GLDisplay.h"

#include "engine/KImage.h"
#include "support/TempFolder.h"

#include <cmath>

namespace
{
using Pixel = std::array<int, 4>;

// A picture whose every pixel differs from its mirror images: red grows to the right, green downwards.
Pixel Asymmetric(int x, int y)
{
    // Texel (3, 5), for example, is (45, 75, 128). Red and green stay within 0..225, and every
    // texel is opaque.
    return Pixel{x * 15, y * 15, 128, 255};
}

// Compares two equally sized regions pixel by pixel and stops at the first difference. The tests
// use it to show that two drawing paths give the same pixels.
bool SameRegion(const Frame& frame, int ax, int ay, int bx, int by, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(frame.At(ax + x, ay + y) == frame.At(bx + x, by + y)))
                return false;
    return true;
}

TEST_F(GLDisplayTest, SixteenBySixteenSourceCoversExactlyItsSixteenPixels)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(32, 32, [](int, int) { return Pixel{255, 0, 0, 255}; });
    // A 16 x 16 source from a 32 x 32 picture, drawn at (100, 50), covers 100..115 by 50..65
    // inclusive: no neighbouring texel bleeds in and none is lost.
    picture->Blit(0, 0, 16, 16, 100, 50, false, false);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{100, 50, 115, 65}));
    // The blended blit lands on the same pixels.
    Clear({0, 0, 0});
    picture->BlitAlpha(0, 0, 16, 16, 100, 50, false, false);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{100, 50, 115, 65}));
}

TEST_F(GLDisplayTest, BlitCopiesThePictureTexelForTexelAndFlipsMirror)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(16, 16, Asymmetric);
    picture->Blit(0, 0, 16, 16, 10, 10, false, false);
    picture->Blit(0, 0, 16, 16, 40, 10, true, false);
    picture->Blit(0, 0, 16, 16, 70, 10, false, true);
    const Frame frame;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The first copy must show texel (x, y) unchanged. The second reads column 15 - x and
            // the third row 15 - y. ASSERT stops at the first wrong pixel.
            ASSERT_EQ(frame.At(10 + x, 10 + y), (Rgb{x * 15, y * 15, 128}));
            ASSERT_EQ(frame.At(40 + x, 10 + y), (Rgb{(15 - x) * 15, y * 15, 128}));
            ASSERT_EQ(frame.At(70 + x, 10 + y), (Rgb{x * 15, (15 - y) * 15, 128}));
        }
}

TEST_F(GLDisplayTest, FlipXWithFlipYEqualsAHalfTurn)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(16, 16, Asymmetric);
    picture->Blit(0, 0, 16, 16, 100, 100, true, true);
    // Half turns drawn by both rotate-scale paths must match the double flip pixel for pixel.
    picture->BlitRotateScale(0, 0, 16, 16, 300, 100, 180, 1, false, false);
    picture->BlitAlphaRotateScale(0, 0, 16, 16, 500, 100, 180, 1, 1, false, false);
    const Frame frame;
    // Both flips together put texel (15, 15), which is (225, 225, 128), at the top-left.
    EXPECT_EQ(frame.At(100, 100), (Rgb{225, 225, 128}));
    EXPECT_TRUE(SameRegion(frame, 100, 100, 300, 100, 16, 16));
    EXPECT_TRUE(SameRegion(frame, 100, 100, 500, 100, 16, 16));
}

TEST_F(GLDisplayTest, HundredByThirtyPictureGetsA128TextureAndDrawsWhole)
{
    TempFolder folder;
    KImage image;
    image.Create(100, 30, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 4;
            p[0] = uint8_t(x * 2);
            p[1] = uint8_t(y * 8);
            p[2] = 77;
            p[3] = 255;
        }
    ASSERT_TRUE(image.SaveFile((folder / "wide.bmp").c_str(), kImageBmp));
    KGraphicGL picture;
    ASSERT_TRUE(picture.LoadPicture((folder / "wide.bmp").c_str(), true, true));
    EXPECT_EQ(picture.GetWidth(), 100);
    EXPECT_EQ(picture.GetHeight(), 30);
    EXPECT_EQ(picture.GetTextureWidth(), 128);
    // The texture is 128 on both sides even though the image is only 30 rows tall.
    EXPECT_EQ(picture.GetTextureHeight(), 128);
    // 100 / 128 and 30 / 128 are the far texture coordinates: exactly the image, nothing of the padding.
    Clear({255, 255, 255});
    picture.BlitAlpha(0, 0, 100, 30, 200, 200, false, false);
    const Frame frame;
    // The last image pixel (99, 29) has red 99 * 2 = 198 and green 29 * 8 = 232. It alone has that
    // colour, at (299, 229), so the drawn image ends exactly there.
    EXPECT_EQ(frame.BoundsOf({198, 232, 77}), (std::vector<int>{299, 229, 299, 229}));
    EXPECT_EQ(frame.At(200, 200), (Rgb{0, 0, 77}));
    // One column to the right of the image and one row below it, the white background shows.
    EXPECT_EQ(frame.At(300, 200), (Rgb{255, 255, 255}));
    EXPECT_EQ(frame.At(200, 230), (Rgb{255, 255, 255}));
    // Outside the image the texture is transparent black: a larger source shows the background.
    picture.BlitAlpha(0, 0, 128, 40, 400, 200, false, false);
    // Column 110 of the source lies past the image's 100 columns, in the padding.
    EXPECT_EQ(Frame().At(400 + 110, 200 + 5), (Rgb{255, 255, 255}));
}

TEST_F(GLDisplayTest, ColourKeyClearsOnlyTheKeyColourAndKeepsTheFilesAlpha)
{
    TempFolder folder;
    KImage image;
    image.Create(4, 1, true);
    // Bytes are red, green, blue and alpha. The row holds opaque magenta, magenta at alpha 200,
    // opaque green and green at alpha 128.
    const uint8_t pixels[4][4] = {
        {255, 0, 255, 255}, {255, 0, 255, 200}, {10, 200, 30, 255}, {10, 200, 30, 128}};
    std::copy(&pixels[0][0], &pixels[0][0] + 16, image.GetPixels());
    ASSERT_TRUE(image.SaveFile((folder / "keyed.tga").c_str(), kImageTga));
    KGraphicGL picture;
    picture.SetColorKey(true, 255, 0, 255);
    ASSERT_TRUE(picture.LoadPicture((folder / "keyed.tga").c_str(), true, true));
    Clear({0, 0, 100});
    picture.BlitAlpha(0, 0, 4, 1, 10, 10, false, false);
    const Frame frame;
    EXPECT_EQ(frame.At(10, 10), (Rgb{0, 0, 100}));
    // Both magenta pixels vanish, even the one whose file alpha was 200, while the green pixels
    // keep their own alpha.
    EXPECT_EQ(frame.At(11, 10), (Rgb{0, 0, 100}));
    EXPECT_EQ(frame.At(12, 10), (Rgb{10, 200, 30}));
    const Rgb half = frame.At(13, 10);
    // Green at alpha 128 over blue 100 gives green 200 * 128 / 255 = 100 and blue 15 + 49 = 64,
    // each within 1.
    EXPECT_NEAR(half.g, 200 * 128 / 255, 1);
    EXPECT_NEAR(half.b, 30 * 128 / 255 + 100 * 127 / 255, 1);
}

TEST_F(GLDisplayTest, OpaqueFilesAreOpaqueInsideAndTransparentInTheirPadding)
{
    TempFolder folder;
    KImage image;
    image.Create(5, 3, false);
    // Only byte 1 of each pixel, the green one, is set to 180; red and blue stay 0.
    for (int i = 0; i < 15; ++i)
        image.GetPixels()[i * 4 + 1] = 180;
    ASSERT_TRUE(image.SaveFile((folder / "plain.bmp").c_str(), kImageBmp));
    KGraphicGL picture;
    ASSERT_TRUE(picture.LoadPicture((folder / "plain.bmp").c_str(), false, true));
    Clear({60, 60, 60});
    // The 8 x 8 source reaches past the 5 x 3 image, so the green box must stop at (14, 12) and
    // the grey clear colour must show around it.
    picture.BlitAlpha(0, 0, 8, 8, 10, 10, false, false);
    const Frame frame;
    EXPECT_EQ(frame.BoundsOf({0, 180, 0}), (std::vector<int>{10, 10, 14, 12}));
    EXPECT_EQ(frame.At(15, 10), (Rgb{60, 60, 60}));
    EXPECT_EQ(frame.At(10, 13), (Rgb{60, 60, 60}));
}

TEST_F(GLDisplayTest, BlendModesFollowTheirEquations)
{
    // Source (200, 100, 40) at alpha 0.5 over a screen of (40, 80, 120); the screen's alpha reads as 1.
    const double a = 128 / 255.0;
    const double s[3] = {200, 100, 40};
    const double d[3] = {40, 80, 120};
    struct Mode
    {
        int mode;
        double sourceFactor, destinationFactor;
    };
    // Each expected channel is source times one factor plus screen times the other, capped at 255.
    // In mode 1, ordinary alpha blending, red is 200 * 0.502 + 40 * 0.498, about 120.
    for (const Mode& m : {Mode{0, a, 1}, Mode{1, a, 1 - a}, Mode{2, 1, 1 - a}, Mode{3, 0, 1 - a}})
    {
        SCOPED_TRACE(m.mode);
        Clear({40, 80, 120});
        auto picture = MakePicture(8, 8, [](int, int) { return Pixel{200, 100, 40, 128}; });
        picture->SetBlendMode(m.mode);
        picture->BlitAlpha(0, 0, 8, 8, 10, 10, false, false);
        const Rgb got = Frame().At(12, 12);
        const int channels[3] = {got.r, got.g, got.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(channels[c], std::min(255.0, s[c] * m.sourceFactor + d[c] * m.destinationFactor),
                        1.5);
    }
}

TEST_F(GLDisplayTest, BlendModeOutsideTheTableKeepsThePreviousOne)
{
    KGraphicGL picture;
    // A new picture starts in mode 1.
    EXPECT_EQ(picture.GetBlendMode(), 1);
    picture.SetBlendMode(3);
    picture.SetBlendMode(7);
    picture.SetBlendMode(-1);
    // 7 and -1 fall outside the table, so mode 3 stays.
    EXPECT_EQ(picture.GetBlendMode(), 3);
}

TEST_F(GLDisplayTest, ModulationIsClampedAndSwitchesOffAtWhite)
{
    KGraphicGL picture;
    // Each channel is clamped to 0..1, so 2 becomes 1 and -1 becomes 0.
    picture.SetColorModulation(2, -1, 0.5f, 1);
    float m[4];
    picture.GetModulation(m);
    EXPECT_TRUE(picture.IsModulated());
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1], 0);
    EXPECT_EQ(m[2], 0.5f);
    EXPECT_EQ(m[3], 1);
    picture.SetColorModulation(1, 1, 1, 1);
    EXPECT_FALSE(picture.IsModulated());
    // An alpha above 1 clamps to 1, so this counts as white and switches modulation off too.
    picture.SetColorModulation(1, 1, 1, 2);
    EXPECT_FALSE(picture.IsModulated());
}

TEST_F(GLDisplayTest, ModulationTintsBlendedBlitsAndAlphaScalesThem)
{
    auto picture = MakePicture(8, 8, [](int, int) { return Pixel{200, 200, 200, 255}; });
    Clear({0, 0, 0});
    picture->SetColorModulation(1, 0.5f, 0, 1);
    // The tint keeps red, halves green and drops blue, so grey 200 draws as (200, 100, 0).
    picture->BlitAlpha(0, 0, 8, 8, 10, 10, false, false);
    // This copy also has alpha 0.5, so over black it halves again, to red 100 and green 50.
    picture->BlitAlphaRotateScale(0, 0, 8, 8, 30, 10, 0, 1, 0.5f, false, false);
    picture->SetColorModulation(1, 1, 1, 1);
    const Frame frame;
    EXPECT_EQ(frame.At(12, 12), (Rgb{200, 100, 0}));
    EXPECT_NEAR(frame.At(32, 12).r, 100, 1);
    EXPECT_NEAR(frame.At(32, 12).g, 50, 1);
}

TEST_F(GLDisplayTest, RotateScaleAlphaDrawsNothingAtAlphaOrZoomZeroAndEqualsBlitAlphaUnturned)
{
    auto picture = MakePicture(16, 16, [](int x, int y) { return Pixel{x * 15, y * 15, 90, 100 + x * 5}; });
    Clear({30, 60, 90});
    // Alpha 0, a negative alpha and zoom 0 on both rotate-scale paths must leave every pixel the
    // clear colour, which the full-frame box checks.
    picture->BlitAlphaRotateScale(0, 0, 16, 16, 10, 10, 0, 1, 0, false, false);
    picture->BlitAlphaRotateScale(0, 0, 16, 16, 10, 10, 30, 1, -0.5f, false, false);
    picture->BlitAlphaRotateScale(0, 0, 16, 16, 10, 10, 0, 0, 1, false, false);
    picture->BlitRotateScale(0, 0, 16, 16, 10, 10, 0, 0, false, false);
    EXPECT_EQ(Frame().BoundsOf({30, 60, 90}), (std::vector<int>{0, 0, 799, 599}));
    picture->BlitAlpha(0, 0, 16, 16, 100, 100, true, false);
    // Unturned at zoom 1 and alpha 1, the rotate-scale path must match BlitAlpha, flip included.
    picture->BlitAlphaRotateScale(0, 0, 16, 16, 200, 100, 0, 1, 1, true, false);
    EXPECT_TRUE(SameRegion(Frame(), 100, 100, 200, 100, 16, 16));
}

TEST_F(GLDisplayTest, ZoomTwoDoublesAboutTheDestinationCentre)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(16, 16, [](int, int) { return Pixel{0, 255, 0, 255}; });
    picture->BlitRotateScale(0, 0, 16, 16, 100, 100, 0, 2, false, false);
    // The 16 box at 100 is centred on 108. Doubled, it runs from 108 - 16 = 92 up to 124
    // exclusive, so the box is 92..123.
    EXPECT_EQ(Frame().BoundsOf({0, 255, 0}), (std::vector<int>{92, 92, 123, 123}));
}

TEST_F(GLDisplayTest, StretchAndWholeRotatedAndQuadFillTheirTargets)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(16, 16, [](int, int) { return Pixel{0, 0, 255, 255}; });
    picture->BlitStretch(0, 0, 16, 16, 10, 20, 74, 52, 1, 0);
    picture->BlitWholeRotated(200, 20, 32, 16, 1, 0);
    picture->BlitQuad(0, 0, 0, 16, 16, 16, 16, 0, 300, 20, 300, 60, 340, 60, 340, 20);
    const Frame frame;
    // The stretch covers 10..73 by 20..51, its end corner exclusive. The quad's corners reach 340
    // by 60, so the overall box is 10..339 by 20..59.
    EXPECT_EQ(frame.BoundsOf({0, 0, 255}), (std::vector<int>{10, 20, 339, 59}));
    for (auto [x, y] : {std::pair{10, 20}, {73, 51}, {200, 20}, {231, 35}, {300, 20}, {339, 59}})
        EXPECT_EQ(frame.At(x, y), (Rgb{0, 0, 255})) << x << ", " << y;
    EXPECT_EQ(frame.At(74, 52), (Rgb{0, 0, 0}));
    EXPECT_EQ(frame.At(232, 20), (Rgb{0, 0, 0}));
    // A quarter turn of the stretched box about its centre makes it stand upright.
    Clear({0, 0, 0});
    picture->BlitStretch(0, 0, 16, 16, 100, 100, 164, 132, 1, 90);
    // The 64 x 32 box from 100..164 by 100..132 is centred on (132, 116). Turned a quarter, it
    // becomes 32 x 64, filling 116..147 by 84..147.
    EXPECT_EQ(Frame().BoundsOf({0, 0, 255}), (std::vector<int>{116, 84, 147, 147}));
}

TEST_F(GLDisplayTest, ShapesDrawUntexturedAndBlendWhenTranslucent)
{
    Clear({0, 0, 0});
    KGraphicGL shapes;
    shapes.DrawRectangle(10, 10, 30, 20, 1, 1, 0, 1);
    shapes.DrawRectangle(40, 10, 60, 20, 1, 1, 1, 0.5f);
    // The half-pixel y puts the line on the centres of row 100. The pixel at (200.5, 200.5) fills
    // exactly pixel (200, 200).
    shapes.DrawLine(100, 100.5f, 150, 100.5f, 0, 1, 1, 1);
    shapes.PlotPixel(200.5f, 200.5f, 1, 0, 1, 1);
    const Frame frame;
    EXPECT_EQ(frame.BoundsOf({255, 255, 0}), (std::vector<int>{10, 10, 29, 19}));
    // White at alpha 0.5 over black gives red about 128.
    EXPECT_NEAR(frame.At(45, 15).r, 128, 1);
    EXPECT_EQ(frame.At(120, 100), (Rgb{0, 255, 255}));
    EXPECT_EQ(frame.BoundsOf({255, 0, 255}), (std::vector<int>{200, 200, 200, 200}));
}

TEST_F(GLDisplayTest, MakingFromPixelsAppliesTheKeyToTheCallersArrayAndRefreshUploadsIt)
{
    // Words are 0xAABBGGRR, matching MakePicture's packing, so 0xFF0000FF is opaque red.
    std::vector<uint32_t> pixels(4 * 4, 0xFF0000FFu); // opaque red
    pixels[5] = 0xFF00FF00u;                          // opaque green
    KGraphicGL picture;
    picture.SetColorKey(true, 0, 255, 0);
    // A null array and a zero width both fail.
    EXPECT_FALSE(picture.MakePictureFromPixels(nullptr, 4, 4, true));
    EXPECT_FALSE(picture.MakePictureFromPixels(pixels.data(), 0, 4, true));
    ASSERT_TRUE(picture.MakePictureFromPixels(pixels.data(), 4, 4, true));
    // The key rewrites the caller's green word in place, to 0, which is transparent black.
    EXPECT_EQ(pixels[5], 0u);
    EXPECT_EQ(picture.GetTextureWidth(), 4);
    Clear({0, 0, 0});
    picture.BlitAlpha(0, 0, 4, 4, 10, 10, false, false);
    EXPECT_EQ(Frame().At(11, 11), (Rgb{0, 0, 0}));
    pixels[5] = 0xFFFF0000u; // opaque blue
    // After the caller changes word 5, which is pixel (1, 1) of the 4-wide picture, the refresh
    // uploads the array again, so (11, 11) now draws blue.
    picture.RefreshFromPixels();
    picture.BlitAlpha(0, 0, 4, 4, 10, 10, false, false);
    EXPECT_EQ(Frame().At(11, 11), (Rgb{0, 0, 255}));
}

// The grab filter gets each pixel's position and its channels by reference, and here it zeroes
// red.
void DropRed(int32_t, int32_t, int32_t& red, int32_t&, int32_t&)
{
    red = 0;
}

TEST_F(GLDisplayTest, GrabbedBackBufferHasTheScreensSizeAndPassesThroughTheFilter)
{
    Clear({200, 150, 100});
    KGraphicGL shapes;
    shapes.DrawRectangle(0, 0, 10, 10, 1, 0, 1, 1); // the key colour, top-left
    KGraphicGL grab;
    // The key is the clear colour as it looks after the filter, with red 0.
    grab.SetColorKey(true, 0, 150, 100); // (200,150,100) with red dropped
    ASSERT_TRUE(grab.GrabBackBuffer(DropRed));
    EXPECT_EQ(grab.GetWidth(), 800);
    EXPECT_EQ(grab.GetHeight(), 600);
    Clear({9, 9, 9});
    grab.BlitAlpha(0, 0, 800, 600, 0, 0, false, false);
    const Frame frame;
    // Magenta with its red dropped is blue. Seeing it at (5, 5) shows the grab is not upside down.
    EXPECT_EQ(frame.At(5, 5), (Rgb{0, 0, 255}));   // red dropped, kept the right way up
    EXPECT_EQ(frame.At(400, 300), (Rgb{9, 9, 9})); // keyed out
}

TEST_F(GLDisplayTest, GrabFrontBufferReadsTheLastPresentedFrame)
{
    Clear({10, 20, 30});
    // The first clear is presented and the second stays in the back buffer, so the front grab must
    // show the first.
    m_display->FlipBackBuffer(false, true);
    Clear({90, 90, 90});
    KGraphicGL front;
    ASSERT_TRUE(front.GrabFrontBuffer());
    front.Blit(0, 0, 100, 100, 0, 0, false, false);
    EXPECT_EQ(Frame().At(50, 50), (Rgb{10, 20, 30}));
    EXPECT_EQ(Frame().At(150, 150), (Rgb{90, 90, 90}));
}

TEST_F(GLDisplayTest, ScreenshotsInEveryFormatDecodeToTheFrameAndLeaveItAsItWas)
{
    TempFolder folder;
    Clear({0, 0, 0});
    auto picture = MakePicture(64, 64, [](int x, int y) { return Pixel{x * 4, y * 4, 200, 255}; });
    picture->Blit(0, 0, 64, 64, 700, 20, false, false);
    KGraphicGL shapes;
    shapes.DrawRectangle(100, 400, 300, 500, 0.2f, 0.9f, 0.4f, 1);
    // A tint left in the GL colour by a modulated blit must not leak into the copies.
    picture->SetColorModulation(0.5f, 0.5f, 0.5f, 1);
    picture->BlitAlpha(0, 0, 1, 1, 0, 599, false, false);
    picture->SetColorModulation(1, 1, 1, 1);
    // Read after the tinted blit, this frame is the one every screenshot must reproduce and leave
    // unchanged.
    const Frame tinted;
    struct Case
    {
        int32_t format;
        const char* name;
        double meanTolerance;
    };
    // BMP, TGA and PNG must match byte for byte. JPEG may differ by a mean of 2 per channel.
    for (const Case& c : {Case{kShotBmp, "shot.bmp", 0}, Case{kShotJpeg, "shot.jpg", 2.0},
                          Case{kShotTga, "shot.tga", 0}, Case{kShotPng, "shot.png", 0}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(picture->SaveScreenshot((folder / c.name).c_str(), c.format, 0, 0));
        EXPECT_EQ(Frame().Bytes(), tinted.Bytes());
        KImage image;
        ASSERT_TRUE(image.LoadFile((folder / c.name).c_str()));
        ASSERT_EQ(image.GetWidth(), 800);
        ASSERT_EQ(image.GetHeight(), 600);
        double total = 0;
        // Every fourth byte, alpha, is skipped, and the rest add up their absolute differences.
        for (size_t i = 0; i < tinted.Bytes().size(); ++i)
            if (i % 4 != 3)
                total += std::abs(int(image.GetPixels()[i]) - int(tinted.Bytes()[i]));
        EXPECT_LE(total / (800 * 600 * 3), c.meanTolerance);
    }
    // An unknown format and a missing folder both fail, and neither one changes the frame.
    EXPECT_FALSE(picture->SaveScreenshot((folder / "shot.gif").c_str(), 4, 0, 0));
    EXPECT_FALSE(picture->SaveScreenshot((folder / "no/such/folder/shot.png").c_str(), kShotPng, 0, 0));
    EXPECT_EQ(Frame().Bytes(), tinted.Bytes());
}

TEST_F(GLDisplayTest, ScaledScreenshotHasTheAskedSizeAndShowsTheWholeFrame)
{
    TempFolder folder;
    Clear({0, 0, 0});
    KGraphicGL shapes;
    shapes.DrawRectangle(400, 0, 800, 600, 1, 0, 0, 1); // right half red
    const Frame before;
    ASSERT_TRUE(shapes.SaveScreenshot((folder / "small.png").c_str(), kShotPng, 200, 150));
    EXPECT_EQ(Frame().Bytes(), before.Bytes());
    KImage image;
    ASSERT_TRUE(image.LoadFile((folder / "small.png").c_str()));
    EXPECT_EQ(image.GetWidth(), 200);
    EXPECT_EQ(image.GetHeight(), 150);
    // At row 75, x 20 falls in the black left half and x 180 in the red right half, so the whole
    // frame was scaled, not cropped.
    EXPECT_EQ(image.GetRow(75)[20 * 4], 0);
    EXPECT_EQ(image.GetRow(75)[180 * 4], 255);
}

TEST_F(GLDisplayTest, FailedLoadsLeaveThePictureEmpty)
{
    TempFolder folder;
    KGraphicGL picture;
    // A missing file, bytes that are not an image, and a bare GIF header each fail to load.
    EXPECT_FALSE(picture.LoadPicture((folder / "missing.png").c_str(), true, true));
    folder.Write("bad.tga", "not a picture at all");
    EXPECT_FALSE(picture.LoadPicture((folder / "bad.tga").c_str(), true, true));
    folder.Write("picture.gif", "GIF89a");
    EXPECT_FALSE(picture.LoadPicture((folder / "picture.gif").c_str(), true, true));
    // The picture is still 0 wide after the failed loads.
    EXPECT_EQ(picture.GetWidth(), 0);
    // Drawing an empty picture is not an error.
    picture.Blit(0, 0, 10, 10, 0, 0, false, false);
    picture.BlitAlpha(0, 0, 10, 10, 0, 0, false, false);
}
} // namespace
