// The OpenGL display: the shared window suite, and what only this back end does: the offset
// zoomed with the frame, swaps held to the vertical blank, and the hardware probe.
#include "GLDisplay.h"

#include "../KWindowSuite.h"
#include "engine/KClock.h"
#include "engine/gl/KGLFrameTarget.h"

// The frame target's back holds the frame drawn, its front the frame last presented.
struct OpenGLBackEnd
{
    using Window = KWindowGL;
    static constexpr KRenderer kRenderer = KRenderer::OpenGL;
    static constexpr int kFadeTolerance = 1;

    static windowsuite::Frame Read(KWindowGL&, bool presented)
    {
        const ::Frame frame(presented);
        std::vector<windowsuite::Rgb> pixels;
        const std::vector<uint8_t>& bytes = frame.Bytes();
        for (size_t i = 0; i + 3 < bytes.size(); i += 4)
            pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
        return windowsuite::Frame(KGraphicGL::GetScreenWidth(), KGraphicGL::GetScreenHeight(),
                                  std::move(pixels));
    }
    static void Opened(KWindowGL&)
    {
        ASSERT_NE(KGLFrameTarget::Current(), nullptr);
        KeepGLLibrariesLoaded();
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(KWindowGL, KWindowSuite, OpenGLBackEnd);

namespace
{
using KWindowGLTest = GLDisplayTest;

TEST_F(KWindowGLTest, ViewOffsetIsZoomedWithTheFrame)
{
    Clear({0, 0, 0});
    m_display->SetView(10, 20, 0, 2, false);
    KGraphicGL shapes;
    shapes.DrawRectangle(400, 300, 410, 310, 1, 0, 0, 1);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{420, 260, 439, 279}));
}

// A driver that holds swaps to the vertical blank, simulated on the virtual clock at rates a
// little off the 60 Hz the display counts with: the swap alone paces presents, so every frame
// shows at one blank, none twice and none skipped. 100 seconds of frames a rate: a second wait
// on top of the swap repeats a frame every 50 s at 60.02 Hz and every 5 s at 60.2 Hz.
TEST(KWindowGLVerticalBlank, ASwapHeldToTheBlankIsTheOnlyWait)
{
    constexpr uint32_t kFrames = 6000;
    for (double hz : {59.94, 60.0, 60.02, 60.2})
    {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        SetClockSource(ClockSource::Virtual);
        SetSimulatedVerticalBlank(hz);
        {
            KWindowGL display(false);
            ASSERT_TRUE(display.CreateGameWindow(64, 64, -1, true, "vertical blank"));
            EXPECT_TRUE(display.IsPacedBySwap());
            SetSimulatedVerticalBlank(hz); // counts from here
            for (uint32_t frame = 0; frame < kFrames; ++frame)
            {
                WaitMilliseconds(int32_t(frame % 9), false); // the frame's own work
                display.FlipBackBuffer(false, false);
            }
            const SimulatedBlanks counts = GetSimulatedBlanks();
            EXPECT_EQ(counts.presents, kFrames);
            EXPECT_EQ(counts.blanks, kFrames) << counts.blanks - counts.presents << " frames shown twice";
        }
        SetSimulatedVerticalBlank(0);
        SetClockSource(ClockSource::Real);
    }
    // Swaps that do not wait (no blank to wait for on the virtual clock): our own wait paces.
    SetClockSource(ClockSource::Virtual);
    KWindowGL display(false);
    ASSERT_TRUE(display.CreateGameWindow(64, 64, -1, true, "no vertical blank"));
    EXPECT_FALSE(display.IsPacedBySwap());
    const uint32_t start = GetMilliseconds();
    for (int i = 0; i < 7; ++i)
        display.FlipBackBuffer(false, false);
    EXPECT_GE(GetMilliseconds() - start, 6u * 1000 / 60);
    SetClockSource(ClockSource::Real);
}

TEST(KWindowGLProbe, MesaSoftwareRasterizersAreNotAccelerated)
{
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "Softpipe", "Mesa Software Rasterizer", "SWRAST"})
        EXPECT_TRUE(KWindowGL::IsSoftwareRenderer(name)) << name;
    EXPECT_FALSE(KWindowGL::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

// This machine's only OpenGL is llvmpipe: the probe window answers false. (Made while the
// fixture's display is open, so the leak check sees the GL libraries still loaded.)
TEST_F(KWindowGLTest, ProbeOfAnUnopenedDisplayFindsNoAcceleration)
{
    KWindowGL display(false);
    EXPECT_FALSE(display.IsHardwareAccelerated());
    EXPECT_FALSE(display.IsQuit());
    EXPECT_EQ(display.GetWindowHandle(), nullptr);
    EXPECT_FALSE(m_display->IsHardwareAccelerated()); // an opened one answers from its own renderer
}
} // namespace
