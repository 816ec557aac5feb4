// Input through a real display: scripted events reach the window procedure as KEvents, and the
// software pointer draws its arrow at the pointer.
#include "engine/KImage.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/KRenderers.h"

#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<KEvent> g_events;

bool Collect(KEvent* event)
{
    if (event->type != kEventOther)
        g_events.push_back(*event);
    return true;
}

class InputOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = CreateDisplay(KRenderer::Software);
        ASSERT_TRUE(m_display);
        ASSERT_TRUE(m_display->CreateGameWindow(800, 600, -1, true, "input"));
        // Each test starts from an empty queue: without the window's own opening events, and
        // without what scripts of earlier tests posted for no window while video was up.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        g_events.clear();
    }
    void TearDown() override
    {
        KInputScript::Stop();
        m_display.reset();
    }
    void Pump()
    {
        for (int i = 0; i < 16; ++i)
            m_display->ProcessEvents();
    }

    std::unique_ptr<KWindow> m_display;
};
} // namespace

TEST_F(InputOnDisplay, ScriptedInputArrivesAsWindowEvents)
{
    m_display->SetEventHandler(Collect);
    std::string error;
    ASSERT_TRUE(
        KInputScript::Start("0: mouse 120 80, press Right\n1: click mouse-left, release Right\n", error));
    Pump();
    m_display->FlipBackBuffer(false, true);
    Pump();
    m_display->SetEventHandler(nullptr);

    std::vector<std::tuple<int32_t, int32_t, int32_t, uint32_t>> seen; // type, key, button, message
    for (const KEvent& e : g_events)
        seen.emplace_back(e.type, e.key, e.button, e.message);
    const std::vector<std::tuple<int32_t, int32_t, int32_t, uint32_t>> expected = {
        {kEventMouseMove, kKeyNone, 0, kWmMouseMove},
        {kEventKeyDown, kKeyRight, 0, kWmKeyDown},
        {kEventButtonDown, kKeyNone, 1, kWmLButtonDown},
        {kEventKeyUp, kKeyRight, 0, kWmKeyUp},
    };
    EXPECT_EQ(seen, expected);
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events[0].x, 120);
    EXPECT_EQ(g_events[0].y, 80);
    EXPECT_EQ(g_events[1].virtualKey, 0x27u);
}

TEST_F(InputOnDisplay, AClickBehindABurstOfMovesArrivesWithinTwoFrames)
{
    // A quick gesture of a high-rate mouse: 200 moves, then a click.
    std::string script = "0: ";
    for (int i = 0; i < 200; ++i)
        script += "mouse " + std::to_string(100 + i) + " " + std::to_string(300 - i) + ", ";
    script += "press mouse-left\n";
    m_display->SetEventHandler(Collect);
    std::string error;
    ASSERT_TRUE(KInputScript::Start(script, error)) << error;
    // Two frames of a screen loop: its own pump and the one of the present.
    for (int frame = 0; frame < 2; ++frame)
    {
        m_display->ProcessEvents();
        m_display->FlipBackBuffer(false, true);
    }
    m_display->SetEventHandler(nullptr);
    int moves = 0;
    bool clicked = false;
    for (const KEvent& e : g_events)
    {
        moves += e.type == kEventMouseMove;
        clicked = clicked || (e.type == kEventButtonDown && e.button == 1);
    }
    EXPECT_TRUE(clicked) << g_events.size() << " events taken";
    EXPECT_EQ(moves, 1) << "the moves merge into the latest";
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events[0].x, 299);
    EXPECT_EQ(g_events[0].y, 101);
}

TEST_F(InputOnDisplay, SoftwarePointerDrawsTheTabledArrowAtThePointer)
{
    std::string error;
    ASSERT_TRUE(KInputScript::Start("0: mouse 100 50\n", error));
    m_display->SetClearColor(0, 0, 1, 1);
    m_display->SetView(0, 0, 0, 1, true);
    KInput::DrawSoftwarePointer();
    TempFolder folder;
    const std::string shot = folder / "pointer.png";
    auto picture = CreatePicture();
    ASSERT_TRUE(picture->SaveScreenshot(shot.c_str(), kShotPng, 0, 0));
    KInput::DestroySoftwarePointer();
    KImage image;
    ASSERT_TRUE(image.LoadFile(shot.c_str()));
    // Rows 1, 9 and 13 of the arrow: 'o' white, 'x' black, '.' the blue behind it.
    const struct
    {
        int row;
        const char* pixels;
    } rows[] = {
        {0, "oo.............."}, {8, "oxxxxxxxxo......"}, {12, "oxxoxo.........."}, {15, "................"}};
    for (const auto& r : rows)
        for (int x = 0; x < 16; ++x)
        {
            const uint8_t* p = image.GetRow(50 + r.row) + (100 + x) * 4;
            const char want = r.pixels[x];
            const uint8_t expected[3] = {uint8_t(want == 'o' ? 255 : 0), uint8_t(want == 'o' ? 255 : 0),
                                         uint8_t(want == 'x' ? 0 : 255)};
            EXPECT_EQ(p[0], expected[0]) << "row " << r.row << " x " << x;
            EXPECT_EQ(p[1], expected[1]) << "row " << r.row << " x " << x;
            EXPECT_EQ(p[2], expected[2]) << "row " << r.row << " x " << x;
        }
}
