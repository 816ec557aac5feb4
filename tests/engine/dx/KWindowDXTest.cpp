// The software display on SDL's dummy driver: the view with its own transform order, the clear
// colour, presents (fade, frame cap, the display's own vertical-blank wait), full screen in a
// 16-bit back buffer, pictures kept across resizes and switches, and the window procedure.
#include "engine/dx/KWindowDX.h"
#include "engine/KClock.h"
#include "engine/KImage.h"
#include "engine/dx/KGraphicD3D.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// This is the value Answer returns for every event. SetUp sets it back to true, so a test that
// sets it to false cannot affect the next one.
bool g_handlerAnswer = true;

// The handler ignores the event it is given. In the closing test, false keeps the display from
// quitting and true lets the close through.
bool Answer(KEvent*)
{
    return g_handlerAnswer;
}

class KWindowDXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_handlerAnswer = true;
        // Each test gets a fresh 800 x 600 window, and the helpers below hard-code those sizes.
        ASSERT_TRUE(m_display.CreateGameWindow(800, 600, -1, true, "Gravolith"));
    }
    // Tests that switch to the virtual clock put the real clock back here, so later tests are not
    // timed by it.
    void TearDown() override { SetClockSource(ClockSource::Real); }

    // Reads one 32-bit word of the back buffer and masks off the top byte, so colours compare as
    // 0xRRGGBB. This holds only while the back buffer is 32-bit.
    uint32_t Pixel(int x, int y) { return m_display.GetBackBuffer()->GetRow32(y)[x] & 0xFFFFFF; }
    // The smallest box holding every pixel of this colour: x1, y1, x2, y2 inclusive.
    std::vector<int> BoundsOf(uint32_t colour)
    {
        // The box starts inverted at (800, 600, -1, -1), so the first match sets every side. With
        // no match it stays that way.
        std::vector<int> box{800, 600, -1, -1};
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (Pixel(x, y) == colour)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
        return box;
    }
    // Sets the colour, then calls SetView with a neutral view and its last flag true, and the
    // tests rely on that call to fill the frame.
    void ClearTo(float red, float green, float blue)
    {
        m_display.SetClearColor(red, green, blue, 1);
        m_display.SetView(0, 0, 0, 1, true);
    }
    void Square(float x, float y, float size)
    {
        // Draws opaque red, which BoundsOf finds as 0xFF0000. A square of size 10 at 100 covers
        // pixels 100 to 109.
        m_shapes.DrawRectangle(x, y, x + size, y + size, 1, 0, 0, 1);
    }

    KWindowDX m_display;
    KGraphicD3D m_shapes;
};

TEST_F(KWindowDXTest, ViewTurnsAndZoomsAboutTheCentreThenShifts)
{
    struct Case
    {
        float offsetX, offsetY, angle, zoom, x, y;
        std::vector<int> box;
    } cases[] = {
        {0, 0, 0, 1, 100, 100, {100, 100, 109, 109}},
        {0, 0, 90, 1, 500, 100, {200, 190, 209, 199}},  // a quarter turn counter-clockwise
        {10, 20, 0, 1, 100, 100, {110, 80, 119, 89}},   // a positive offset y moves up
        {10, 20, 0, 2, 400, 300, {410, 280, 429, 299}}, // the offset is not zoomed, unlike OpenGL's
    };
    // The frame is cleared before each case, so only this case's square is measured. In the 90
    // case the square's centre (505, 105) sits (105, -195) from the screen centre (400, 300). The
    // quarter turn moves it to (-195, -105), giving (205, 195) and the box 200..209 by 190..199.
    // In the last case, zoom 2 stretches 400..410 to 400..420, and the unzoomed offset then shifts
    // it to 410..429 by 280..299.
    for (const Case& c : cases)
    {
        ClearTo(0, 0, 0);
        m_display.SetView(c.offsetX, c.offsetY, c.angle, c.zoom, false);
        Square(c.x, c.y, 10);
        EXPECT_EQ(BoundsOf(0xFF0000), c.box) << c.angle << " " << c.zoom;
    }
}

TEST_F(KWindowDXTest, ClearColourAndBrightness)
{
    m_display.SetClearColor(1, 0, 0, 1);
    // The colour reads back with alpha in the top byte and red below it, so (1, 0, 0, 1) gives
    // 0xFFFF0000.
    EXPECT_EQ(m_display.GetClearColor(), 0xFFFF0000u);
    m_display.SetView(0, 0, 0, 1, true);
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(799, 599), 0xFF0000u);

    m_display.SetBrightness(0.5f);
    m_display.FlipBackBuffer(false, true);
    // A brightness of 0.5 applied at the present halves red 255 to 0x80, which is 128.
    EXPECT_EQ(Pixel(400, 300), 0x800000u) << "half darkened by the fade";
    m_display.SetBrightness(-1);
    // A negative brightness is stored as 0.
    EXPECT_EQ(m_display.GetBrightness(), 0);
    // After a present the back buffer still holds the faded frame, which is where Pixel reads it,
    // so each case clears again first.
    m_display.SetView(0, 0, 0, 1, true);
    m_display.FlipBackBuffer(false, true);
    EXPECT_EQ(Pixel(400, 300), 0u) << "brightness 0 presents black";
    m_display.SetBrightness(1.5f);
    m_display.SetView(0, 0, 0, 1, true);
    m_display.FlipBackBuffer(false, true);
    // A brightness above 1 does not brighten: red stays at 255.
    EXPECT_EQ(Pixel(400, 300), 0xFF0000u);
}

TEST_F(KWindowDXTest, PresentsWaitForTheRefreshAndTheFrameCap)
{
    // Negative rates give a frame time of 0, meaning no cap. A rate of 30 gives 1000 / 30,
    // truncated to 33 ms.
    m_display.SetMaxFrameRate(-5);
    EXPECT_EQ(m_display.GetFrameTime(), 0u);
    m_display.SetMaxFrameRate(30);
    EXPECT_EQ(m_display.GetFrameTime(), 33u);

    SetClockSource(ClockSource::Virtual);
    m_display.SetMaxFrameRate(0);
    // This first present is left out of the timing, so the measurement starts right after a
    // present.
    m_display.FlipBackBuffer(false, true);
    uint32_t before = GetMilliseconds();
    for (int i = 0; i < 3; ++i)
        m_display.FlipBackBuffer(false, true);
    EXPECT_EQ(GetPresentCount(), 4u);
    // Three presents must take at least 48 ms, three refresh periods of about 16 ms each.
    EXPECT_GE(GetMilliseconds() - before, 48u) << "one refresh period a present";

    // At 10 frames a second the cap holds the next present until 100 ms after the previous one,
    // longer than a refresh period.
    m_display.SetMaxFrameRate(10);
    m_display.FlipBackBuffer(false, true);
    before = GetMilliseconds();
    m_display.FlipBackBuffer(false, true);
    EXPECT_GE(GetMilliseconds() - before, 100u);
}

TEST_F(KWindowDXTest, FullScreenDrawsInSixteenBitsAndPicturesComeBack)
{
    TempFolder folder;
    KImage image;
    image.Create(4, 4, false);
    // Sets the first three bytes of each 4-byte pixel to 0xFF to make white. The fourth byte is
    // left as Create made it.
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

    // Switching to full screen changes the back buffer to R5G6B5. The picture loaded earlier must
    // still draw without another file load.
    m_display.SetFullScreen(true);
    ASSERT_EQ(m_display.GetBackBuffer()->GetFormat(), KDxFormat::R5G6B5);
    m_display.SetView(0, 0, 0, 1, true);
    picture.Blit(0, 0, 4, 4, 10, 10, false, false);
    // White in R5G6B5 is 0xFFFF.
    EXPECT_EQ(m_display.GetBackBuffer()->GetRow16(11)[11], 0xFFFF) << "the picture survived the switch";
    EXPECT_EQ(KGraphicD3D::GetFileLoadCount(), loads) << "without a reload";
    KGraphicD3D grab;
    // Grabs the 16-bit back buffer with no filter while it holds the white square at 10..13.
    ASSERT_TRUE(grab.GrabBackBuffer(nullptr));
    m_display.FlipBackBuffer(false, true);

    m_display.SetFullScreen(false);
    ASSERT_EQ(m_display.GetBackBuffer()->GetFormat(), KDxFormat::X8R8G8B8);
    ClearTo(0, 0, 0);
    // Copies the 2 x 1 source at the grab's (10, 10) to (0, 0). Pixel (0, 0) gets grabbed white,
    // and (2, 0) is past the copy and stays black.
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
    // The resize goes through Dispatch like a message from the window system, and a present
    // follows it.
    m_display.Dispatch({platform::kMsgSize, 0, 0x03200258});
    m_display.FlipBackBuffer(false, true);
    ClearTo(0, 0, 0);
    picture.Blit(0, 0, 2, 2, 5, 5, false, false);
    // The green top-left texel drawn at (5, 5) shows the texture survived the resize without the
    // deleted file.
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(KGraphicD3D::GetFileLoadCount(), loads) << "pictures reloaded on a resize";
}

TEST(KWindowDXFocus, LosingTheFocusInFullScreenMinimises)
{
    struct Display : KWindowDX
    {
        // Counting the calls instead of minimising lets the test see only the decision to
        // minimise.
        void Minimize() override { ++minimised; }
        int minimised = 0;
    } display;
    ASSERT_TRUE(display.CreateGameWindow(800, 600, -1, true, "Gravolith"));
    display.Dispatch({kWmActivateApp, 0, 0});
    EXPECT_EQ(display.minimised, 0) << "a window stays where it is";
    display.SetFullScreen(true);
    // Activation does nothing even in full screen. Only losing the focus in full screen minimises.
    display.Dispatch({kWmActivateApp, 1, 0});
    EXPECT_EQ(display.minimised, 0);
    display.Dispatch({kWmActivateApp, 0, 0});
    EXPECT_EQ(display.minimised, 1) << "full screen gives the desktop back";
}

TEST_F(KWindowDXTest, ClosingSetsQuitUnlessTheHandlerSwallowsIt)
{
    m_display.SetEventHandler(Answer);
    g_handlerAnswer = false;
    // With the handler answering false the close is swallowed. The second dispatch, answered true,
    // sets quit.
    m_display.Dispatch({kWmClose, 0, 0});
    EXPECT_FALSE(m_display.IsQuit());
    g_handlerAnswer = true;
    m_display.Dispatch({kWmClose, 0, 0});
    EXPECT_TRUE(m_display.IsQuit());
}
} // namespace
