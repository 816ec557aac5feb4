// The tests every display back end passes, written once. Each back end's test program includes
// this file and instantiates the suite with a description of itself:
//
//   struct BackEnd
//   {
//       using Window = KWindowDX;                       // what CreateDisplay makes for it
//       static constexpr KRenderer kRenderer = ...;     // what CreateDisplay is asked for
//       static constexpr int kFadeTolerance = ...;      // how far a faded channel may be off
//       static windowsuite::Frame Read(Window&, bool presented); // the frame drawn, or the last shown
//       static void Opened(Window&);                    // after CreateGameWindow succeeded
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(KWindowXX, KWindowSuite, BackEnd);
//
// What only one back end does (its own view order, surfaces, context, probe) stays in its file.
#pragma once

#include "engine/KClock.h"
#include "engine/KGraphic.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace windowsuite
{
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A frame read back from a display, top row first.
class Frame
{
public:
    Frame(int width, int height, std::vector<Rgb> pixels)
        : m_width(width), m_height(height), m_pixels(std::move(pixels))
    {
    }
    Rgb At(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    // The smallest box holding every pixel of this colour: x1, y1, x2, y2 inclusive; -1s if none.
    std::vector<int> BoundsOf(Rgb colour) const
    {
        std::vector<int> box{-1, -1, -1, -1};
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) == colour)
                    box = box[0] < 0 ? std::vector<int>{x, y, x, y}
                                     : std::vector<int>{std::min(box[0], x), std::min(box[1], y),
                                                        std::max(box[2], x), std::max(box[3], y)};
        return box;
    }

private:
    int m_width, m_height;
    std::vector<Rgb> m_pixels;
};

inline std::vector<KEvent> g_events;
inline bool g_handlerAnswer = true;

inline bool RecordEvent(KEvent* event)
{
    g_events.push_back(*event);
    return g_handlerAnswer;
}

inline bool SwallowEverything(void*, uint32_t, uintptr_t, intptr_t)
{
    return false;
}

inline int Scancode(uint32_t virtualKey)
{
    int codes[2] = {};
    EXPECT_GE(platform::ScancodesFromVirtualKey(virtualKey, codes), 1);
    return codes[0];
}
} // namespace windowsuite

// An 800 x 600 window of the back end, made through the renderer factory, so pictures made by
// CreatePicture (the software pointer's too) are the back end's own.
template <typename BackEnd> class KWindowSuite : public ::testing::Test
{
protected:
    using Window = typename BackEnd::Window;
    using Rgb = windowsuite::Rgb;

    void SetUp() override
    {
        windowsuite::g_events.clear();
        windowsuite::g_handlerAnswer = true;
        m_owned = CreateDisplay(BackEnd::kRenderer);
        m_display = dynamic_cast<Window*>(m_owned.get());
        ASSERT_NE(m_display, nullptr) << "the factory makes the back end's display";
        ASSERT_TRUE(m_display->CreateGameWindow(800, 600, -1, true, "Gravolith"));
        BackEnd::Opened(*m_display);
    }
    void TearDown() override
    {
        platform::SetScriptedInput(false);
        SetClockSource(ClockSource::Real);
        // Pictures go before the display that holds their textures.
        m_pictures.clear();
        m_shapes.reset();
        m_owned.reset();
    }

    Window& Display() { return *m_display; }
    windowsuite::Frame Drawn() { return BackEnd::Read(*m_display, false); }
    windowsuite::Frame Presented() { return BackEnd::Read(*m_display, true); }
    void Clear(Rgb colour)
    {
        m_display->SetClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
        m_display->SetView(0, 0, 0, 1, true);
    }
    void RedSquare(float x, float y, float size)
    {
        if (!m_shapes)
            m_shapes = CreatePicture();
        m_shapes->DrawRectangle(x, y, x + size, y + size, 1, 0, 0, 1);
    }
    // A picture of one colour (0xAABBGGRR words) whose pixels the fixture keeps alive.
    KGraphic& Picture(int width, int height, uint32_t colour)
    {
        auto& pixels = m_arrays.emplace_back(size_t(width) * size_t(height), colour);
        auto& picture = m_pictures.emplace_back(CreatePicture());
        EXPECT_TRUE(picture->MakePictureFromPixels(pixels.data(), width, height, true));
        return *picture;
    }
    // Runs the pump until the queue is empty.
    void Pump()
    {
        for (int i = 0; i < 50; ++i)
            m_display->ProcessEvents();
    }
    // A present that does not wait while the window is in the background.
    void Present() { m_display->FlipBackBuffer(false, true); }

    std::unique_ptr<KWindow> m_owned;
    Window* m_display = nullptr;
    std::unique_ptr<KGraphic> m_shapes;
    std::vector<std::vector<uint32_t>> m_arrays;
    std::vector<std::unique_ptr<KGraphic>> m_pictures;
};

TYPED_TEST_SUITE_P(KWindowSuite);

TYPED_TEST_P(KWindowSuite, ViewTurnsAndZoomsTheFrameAboutItsCentreAndOffsetMovesIt)
{
    struct Case
    {
        float offsetX, offsetY, angle, zoom, x, y;
        std::vector<int> box;
    } cases[] = {
        {0, 0, 0, 1, 100, 100, {100, 100, 109, 109}},
        {0, 0, 90, 1, 500, 100, {200, 190, 209, 199}}, // a quarter turn counter-clockwise
        {10, 20, 0, 1, 100, 100, {110, 80, 119, 89}},  // a positive offset y moves up
        {0, 0, 0, 2, 400, 300, {400, 300, 419, 319}},  // the zoom grows from the centre
    };
    for (const Case& c : cases)
    {
        this->Clear({0, 0, 0});
        this->Display().SetView(c.offsetX, c.offsetY, c.angle, c.zoom, false);
        this->RedSquare(c.x, c.y, 10);
        EXPECT_EQ(this->Drawn().BoundsOf({255, 0, 0}), c.box) << c.angle << " " << c.zoom;
    }
}

TYPED_TEST_P(KWindowSuite, ClearingFillsTheWholeFrameWithTheClearColour)
{
    this->Clear({255, 0, 0});
    const windowsuite::Frame frame = this->Drawn();
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {400, 300}, {0, 599}, {799, 599}})
        EXPECT_EQ(frame.At(x, y), (windowsuite::Rgb{255, 0, 0})) << x << ", " << y;
}

TYPED_TEST_P(KWindowSuite, BrightnessBelowOneDarkensThePresentedFrameWithBlack)
{
    struct Case
    {
        windowsuite::Rgb colour;
        float brightness;
        windowsuite::Rgb shown;
    } cases[] = {
        {{200, 100, 40}, 0.25f, {50, 25, 10}},  // black at alpha 0.75
        {{255, 0, 0}, 0.5f, {128, 0, 0}},       // half
        {{200, 100, 40}, 1.0f, {200, 100, 40}}, // no fade
        {{200, 100, 40}, 1.5f, {200, 100, 40}}, // never brighter
        {{200, 100, 40}, -1.0f, {0, 0, 0}},     // 0 or below presents black
    };
    for (const Case& c : cases)
    {
        this->Clear(c.colour);
        this->Display().SetBrightness(c.brightness);
        this->Present();
        const windowsuite::Rgb shown = this->Presented().At(400, 300);
        const int tolerance = TypeParam::kFadeTolerance;
        EXPECT_NEAR(shown.r, c.shown.r, tolerance) << c.brightness;
        EXPECT_NEAR(shown.g, c.shown.g, tolerance) << c.brightness;
        EXPECT_NEAR(shown.b, c.shown.b, tolerance) << c.brightness;
    }
}

TYPED_TEST_P(KWindowSuite, MaxFrameRateSetsTheFrameTime)
{
    const std::pair<int32_t, uint32_t> cases[] = {{30, 33}, {60, 16}, {1, 1000}, {0, 0},
                                                  {-1, 0},  {-5, 0},  {-60, 0}};
    for (auto [rate, frameTime] : cases)
    {
        this->Display().SetMaxFrameRate(rate);
        EXPECT_EQ(this->Display().GetFrameTime(), frameTime) << rate;
    }
}

TYPED_TEST_P(KWindowSuite, EveryPresentWaitsARefreshPeriodAndTheCapHoldsLonger)
{
    SetClockSource(ClockSource::Virtual);
    this->Present();
    const uint32_t start = GetMilliseconds();
    for (int i = 0; i < 5; ++i)
        this->Present();
    EXPECT_EQ(GetPresentCount(), 6u) << "one wait for the refresh a present";
    EXPECT_GE(GetMilliseconds() - start, 5u * 1000 / 60);

    for (auto [rate, presents] : {std::pair{20, 3}, {10, 1}})
    {
        this->Display().SetMaxFrameRate(rate);
        this->Present(); // the cap counts from the last present
        const uint32_t capped = GetMilliseconds();
        for (int i = 0; i < presents; ++i)
            this->Present();
        EXPECT_GE(GetMilliseconds() - capped, uint32_t(presents * 1000 / rate)) << rate;
    }
}

TYPED_TEST_P(KWindowSuite, WindowProcedureBuildsEventsFromKeysButtonsAndWheel)
{
    using windowsuite::Scancode;
    this->Pump(); // what the window system said about the new window
    this->Display().SetEventHandler(windowsuite::RecordEvent);
    platform::SetScriptedInput(true);
    platform::ScriptMouseMove(321, 123);
    platform::ScriptKey(Scancode(0x25), true); // Left
    platform::ScriptKey(Scancode(0x25), false);
    platform::ScriptKey(Scancode(0x0D), true); // Return: a key and its character
    platform::ScriptMouseButton(2, true);
    platform::ScriptMouseButton(2, false);
    this->Pump();
    this->Display().Dispatch({0x020A, uintptr_t(0xFF88) << 16, 0}); // the wheel turned one notch back

    std::vector<std::vector<int64_t>> got;
    for (const KEvent& e : windowsuite::g_events)
        got.push_back({e.type, e.x, e.y, e.button, e.wheel, e.code, e.virtualKey, e.message, e.key});
    const std::vector<std::vector<int64_t>> expected = {
        {1, 321, 123, 0, 0, 0, 0, 0x200, 93},      {6, 321, 123, 0, 0, 0x4B, 0x25, 0x100, 0},
        {7, 321, 123, 0, 0, 0x25, 0x25, 0x101, 0}, {6, 321, 123, 0, 0, 0x1C, 0x0D, 0x100, 7},
        {5, 321, 123, 0, 0, 0x0D, 0, 0x102, 93},   {3, 321, 123, 2, 0, 0, 0, 0x204, 93},
        {2, 321, 123, 2, 0, 0, 0, 0x205, 93},      {11, 321, 123, 0, -120, 0, 0, 0x20A, 93},
    };
    EXPECT_EQ(got, expected);
    // The pointer's place in frame pixels rides in lParam.
    ASSERT_FALSE(windowsuite::g_events.empty());
    EXPECT_EQ(windowsuite::g_events[0].lParam, uint32_t(123 << 16 | 321));
}

TYPED_TEST_P(KWindowSuite, ClosingSetsQuitUnlessTheHandlerOrHookSwallowsIt)
{
    auto& events = windowsuite::g_events;
    this->Pump();
    this->Display().SetEventHandler(windowsuite::RecordEvent);
    windowsuite::g_handlerAnswer = false;
    platform::ScriptClose();
    this->Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 0x10u);
    EXPECT_EQ(events[0].type, 0);
    EXPECT_FALSE(this->Display().IsQuit());

    events.clear();
    this->Display().SetMessageHook(windowsuite::SwallowEverything);
    windowsuite::g_handlerAnswer = true;
    platform::ScriptClose();
    this->Pump();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(this->Display().IsQuit());

    this->Display().SetMessageHook(nullptr);
    platform::ScriptClose();
    this->Pump();
    EXPECT_TRUE(this->Display().IsQuit());
}

TYPED_TEST_P(KWindowSuite, TerminateSetsQuit)
{
    this->Display().Terminate();
    EXPECT_TRUE(this->Display().IsQuit());
    this->Pump();
    EXPECT_TRUE(this->Display().IsQuit());
}

TYPED_TEST_P(KWindowSuite, FullScreenAndBackKeepThePictures)
{
    KGraphic& picture = this->Picture(16, 16, 0xFF00FF00u);
    for (bool full : {true, false})
    {
        SCOPED_TRACE(full);
        this->Display().SetFullScreen(full);
        EXPECT_EQ(this->Display().IsFullScreen(), full);
        this->Pump();
        this->Clear({0, 0, 0});
        picture.Blit(0, 0, 16, 16, 10, 10, false, false);
        EXPECT_EQ(this->Drawn().BoundsOf({0, 255, 0}), (std::vector<int>{10, 10, 25, 25}));
        this->Present();
        EXPECT_EQ(this->Presented().At(12, 12), (windowsuite::Rgb{0, 255, 0}));
    }
}

TYPED_TEST_P(KWindowSuite, SoftwarePointerIsDrawnAtThePointerWhenPresenting)
{
    platform::SetScriptedInput(true);
    platform::ScriptMouseMove(300, 200);
    this->Clear({0, 0, 255});
    this->Display().SetSoftwarePointer(true);
    this->Present();
    const windowsuite::Frame shown = this->Presented();
    EXPECT_EQ(shown.At(300, 200), (windowsuite::Rgb{255, 255, 255})); // the white tip
    EXPECT_EQ(shown.At(301, 203), (windowsuite::Rgb{0, 0, 0}));       // black inside
    EXPECT_EQ(shown.At(310, 200), (windowsuite::Rgb{0, 0, 255}));     // transparent around it
    this->Display().SetSoftwarePointer(false);
}

TYPED_TEST_P(KWindowSuite, LosingTheFocusInFullScreenMinimises)
{
    struct Spy : TypeParam::Window
    {
        void Minimize() override { ++minimised; }
        int minimised = 0;
    };
    this->m_owned.reset(); // one window at a time
    Spy display;
    ASSERT_TRUE(display.CreateGameWindow(800, 600, -1, true, "Gravolith"));
    display.Dispatch({kWmActivateApp, 0, 0});
    EXPECT_EQ(display.minimised, 0) << "a window stays where it is";
    display.SetFullScreen(true);
    display.Dispatch({kWmActivateApp, 1, 0});
    EXPECT_EQ(display.minimised, 0);
    display.Dispatch({kWmActivateApp, 0, 0});
    EXPECT_EQ(display.minimised, 1) << "full screen gives the desktop back";
}

REGISTER_TYPED_TEST_SUITE_P(KWindowSuite, ViewTurnsAndZoomsTheFrameAboutItsCentreAndOffsetMovesIt,
                            ClearingFillsTheWholeFrameWithTheClearColour,
                            BrightnessBelowOneDarkensThePresentedFrameWithBlack, MaxFrameRateSetsTheFrameTime,
                            EveryPresentWaitsARefreshPeriodAndTheCapHoldsLonger,
                            WindowProcedureBuildsEventsFromKeysButtonsAndWheel,
                            ClosingSetsQuitUnlessTheHandlerOrHookSwallowsIt, TerminateSetsQuit,
                            FullScreenAndBackKeepThePictures,
                            SoftwarePointerIsDrawnAtThePointerWhenPresenting,
                            LosingTheFocusInFullScreenMinimises);
