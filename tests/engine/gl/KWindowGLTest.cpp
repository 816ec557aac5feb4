// The OpenGL display: the whole-frame view, the fade, presents and their pacing, the pump and
// the window procedure with the events it builds, full screen, the probe.
#include "GLDisplay.h"

#include "engine/KClock.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

namespace
{
std::vector<KEvent> g_events;
bool g_handlerAnswer = true;

bool RecordEvent(KEvent* event)
{
    g_events.push_back(*event);
    return g_handlerAnswer;
}

bool SwallowEverything(void*, uint32_t, uintptr_t, intptr_t)
{
    return false;
}

int Scancode(uint32_t virtualKey)
{
    int codes[2] = {};
    EXPECT_GE(platform::ScancodesFromVirtualKey(virtualKey, codes), 1);
    return codes[0];
}

class KWindowGLTest : public GLDisplayTest
{
protected:
    void SetUp() override
    {
        GLDisplayTest::SetUp();
        g_events.clear();
        g_handlerAnswer = true;
    }
    void TearDown() override
    {
        platform::SetScriptedInput(false);
        SetClockSource(ClockSource::Real);
        GLDisplayTest::TearDown();
    }
    // Runs the pump until the queue is empty.
    void Pump()
    {
        for (int i = 0; i < 50; ++i)
            m_display->ProcessEvents();
    }
    void Square(float x, float y, float size)
    {
        m_shapes.DrawRectangle(x, y, x + size, y + size, 1, 0, 0, 1);
    }
    KGraphicGL m_shapes;
};

TEST_F(KWindowGLTest, QuarterTurnViewTurnsTheFrameCounterClockwiseAboutItsCentre)
{
    Clear({0, 0, 0});
    m_display->SetView(0, 0, 90, 1, false);
    Square(500, 100, 10); // right of and above the centre: a quarter turn takes it left and up
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{200, 190, 209, 199}));
}

TEST_F(KWindowGLTest, ViewOffsetShiftsUpAndZoomGrowsAboutTheCentre)
{
    Clear({0, 0, 0});
    m_display->SetView(10, 20, 0, 1, false);
    Square(100, 100, 10);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{110, 80, 119, 89}));
    Clear({0, 0, 0});
    m_display->SetView(0, 0, 0, 2, false);
    Square(400, 300, 10);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{400, 300, 419, 319}));
}

TEST_F(KWindowGLTest, BrightnessBelowOneDarkensThePresentedFrameWithBlack)
{
    Clear({200, 100, 40});
    m_display->SetBrightness(0.25f);
    m_display->FlipBackBuffer(false, true);
    const Rgb faded = Frame(true).At(400, 300);
    EXPECT_NEAR(faded.r, 50, 1);
    EXPECT_NEAR(faded.g, 25, 1);
    EXPECT_NEAR(faded.b, 10, 1);
    for (float unchanged : {1.0f, 1.5f})
    {
        Clear({200, 100, 40});
        m_display->SetBrightness(unchanged);
        m_display->FlipBackBuffer(false, true);
        EXPECT_EQ(Frame(true).At(400, 300), (Rgb{200, 100, 40}));
    }
    Clear({200, 100, 40});
    m_display->SetBrightness(-1);
    m_display->FlipBackBuffer(false, true);
    EXPECT_EQ(Frame(true).At(400, 300), (Rgb{0, 0, 0}));
}

TEST_F(KWindowGLTest, MaxFrameRateSetsTheFrameTime)
{
    const std::pair<int32_t, uint32_t> cases[] = {{30, 33}, {60, 16}, {1, 1000}, {0, 0}, {-1, 0}, {-60, 0}};
    for (auto [rate, frameTime] : cases)
    {
        m_display->SetMaxFrameRate(rate);
        EXPECT_EQ(m_display->GetFrameTime(), frameTime) << rate;
    }
}

TEST_F(KWindowGLTest, EveryPresentWaitsARefreshPeriodAndTheCapHoldsLonger)
{
    SetClockSource(ClockSource::Virtual);
    const uint32_t start = GetMilliseconds();
    const uint32_t presents = GetPresentCount();
    for (int i = 0; i < 6; ++i)
        m_display->FlipBackBuffer(false, true);
    EXPECT_EQ(GetPresentCount() - presents, 6u);
    EXPECT_GE(GetMilliseconds() - start, 5u * 1000 / 60);
    m_display->SetMaxFrameRate(20);
    const uint32_t capped = GetMilliseconds();
    for (int i = 0; i < 4; ++i)
        m_display->FlipBackBuffer(false, true);
    EXPECT_GE(GetMilliseconds() - capped, 3u * 50);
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

TEST_F(KWindowGLTest, WindowProcedureBuildsEventsFromKeysButtonsAndWheel)
{
    Pump(); // what the window system said about the new window
    m_display->SetEventHandler(RecordEvent);
    platform::SetScriptedInput(true);
    platform::ScriptMouseMove(321, 123);
    platform::ScriptKey(Scancode(0x25), true); // Left
    platform::ScriptKey(Scancode(0x25), false);
    platform::ScriptKey(Scancode(0x0D), true); // Return: a key and its character
    platform::ScriptMouseButton(2, true);
    platform::ScriptMouseButton(2, false);
    Pump();
    m_display->Dispatch({0x020A, uintptr_t(0xFF88) << 16, 0}); // the wheel turned one notch back

    std::vector<std::vector<int64_t>> got;
    for (const KEvent& e : g_events)
        got.push_back({e.type, e.x, e.y, e.button, e.wheel, e.code, e.virtualKey, e.message, e.key});
    const std::vector<std::vector<int64_t>> expected = {
        {1, 321, 123, 0, 0, 0, 0, 0x200, 93},      {6, 321, 123, 0, 0, 0x4B, 0x25, 0x100, 0},
        {7, 321, 123, 0, 0, 0x25, 0x25, 0x101, 0}, {6, 321, 123, 0, 0, 0x1C, 0x0D, 0x100, 7},
        {5, 321, 123, 0, 0, 0x0D, 0, 0x102, 93},   {3, 321, 123, 2, 0, 0, 0, 0x204, 93},
        {2, 321, 123, 2, 0, 0, 0, 0x205, 93},      {11, 321, 123, 0, -120, 0, 0, 0x20A, 93},
    };
    EXPECT_EQ(got, expected);
    // The pointer's place in frame pixels rides in lParam.
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events[0].lParam, uint32_t(123 << 16 | 321));
}

TEST_F(KWindowGLTest, ClosingSetsQuitUnlessTheHandlerOrHookSwallowsIt)
{
    Pump();
    m_display->SetEventHandler(RecordEvent);
    g_handlerAnswer = false;
    platform::ScriptClose();
    Pump();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].message, 0x10u);
    EXPECT_EQ(g_events[0].type, 0);
    EXPECT_FALSE(m_display->IsQuit());

    g_events.clear();
    m_display->SetMessageHook(SwallowEverything);
    g_handlerAnswer = true;
    platform::ScriptClose();
    Pump();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(m_display->IsQuit());

    m_display->SetMessageHook(nullptr);
    platform::ScriptClose();
    Pump();
    EXPECT_TRUE(m_display->IsQuit());
}

TEST_F(KWindowGLTest, TerminateSetsQuit)
{
    m_display->Terminate();
    EXPECT_TRUE(m_display->IsQuit());
    Pump();
    EXPECT_TRUE(m_display->IsQuit());
}

TEST_F(KWindowGLTest, FullScreenAndBackKeepTheContextAndPictures)
{
    std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00u);
    KGraphicGL picture;
    ASSERT_TRUE(picture.MakePictureFromPixels(pixels.data(), 16, 16, true));
    for (bool full : {true, false})
    {
        SCOPED_TRACE(full);
        m_display->SetFullScreen(full);
        EXPECT_EQ(m_display->IsFullScreen(), full);
        Pump();
        Clear({0, 0, 0});
        picture.Blit(0, 0, 16, 16, 10, 10, false, false);
        EXPECT_EQ(Frame().BoundsOf({0, 255, 0}), (std::vector<int>{10, 10, 25, 25}));
        m_display->FlipBackBuffer(false, true);
        EXPECT_EQ(Frame(true).At(12, 12), (Rgb{0, 255, 0}));
    }
}

TEST_F(KWindowGLTest, SoftwarePointerIsDrawnAtThePointerWhenPresenting)
{
    CreateDisplay(true); // pictures of the OpenGL renderer for the pointer
    platform::SetScriptedInput(true);
    platform::ScriptMouseMove(300, 200);
    Clear({0, 0, 255});
    m_display->SetSoftwarePointer(true);
    m_display->FlipBackBuffer(false, true);
    const Frame shown(true);
    EXPECT_EQ(shown.At(300, 200), (Rgb{255, 255, 255})); // the white tip
    EXPECT_EQ(shown.At(301, 203), (Rgb{0, 0, 0}));       // black inside
    EXPECT_EQ(shown.At(310, 200), (Rgb{0, 0, 255}));     // transparent around it
    m_display->SetSoftwarePointer(false);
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
