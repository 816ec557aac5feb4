// The widget tree on an opened software display: clipping, hit order, fades and input, buttons,
// sliders and label placement, scripted pointer input through the window, and the checks.
#include "engine/KWidget.h"
#include "engine/KBitmapFont.h"
#include "engine/KClock.h"
#include "engine/KHeadless.h"
#include "engine/KInputScript.h"
#include "engine/KRenderers.h"
#include "engine/KWidgetButton.h"
#include "engine/KWidgetSlider.h"
#include "engine/KWidgetText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct DrawCall
{
    int32_t screenX, screenY, offsetX, offsetY, width, height;
    bool operator==(const DrawCall&) const = default;
};

// A widget that records where it is asked to draw and which events reach it.
class ProbeWidget : public KWidget
{
public:
    ProbeWidget(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height, float alpha = 1)
        : KWidget(parent, x, y, width, height, alpha)
    {
        SetVisible(true);
        SetState(kWidgetNormal);
    }
    void Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY, int32_t width,
              int32_t height, float alpha) override
    {
        draws.push_back({screenX, screenY, offsetX, offsetY, width, height});
        alphas.push_back(alpha);
    }
    bool HandleEvent(const KEvent& event) override
    {
        events.push_back(event);
        return KWidget::HandleEvent(event);
    }
    std::vector<DrawCall> draws;
    std::vector<float> alphas;
    std::vector<KEvent> events;
};

// A picture that only counts where glyphs and images are put.
class BlitRecorder : public KNullGraphic
{
public:
    struct Placed
    {
        float x1, y1, x2, y2;
        int dx, dy;
    };
    bool LoadPicture(const char*, bool, bool) override { return false; }
    float GetWidth() override { return width; }
    float GetHeight() override { return height; }
    void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool, bool) override
    {
        blits.push_back({x1, y1, x2, y2, dx, dy});
    }
    void BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, float, float,
                              float, bool, bool) override
    {
        blits.push_back({x1, y1, x2, y2, dx, dy});
    }

    float width = 512;
    float height = 512;
    std::vector<Placed> blits;
};

KEvent Pointer(int32_t type, int32_t x, int32_t y)
{
    KEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = 1;
    return event;
}

void Send(int32_t type, int32_t x, int32_t y)
{
    KEvent event = Pointer(type, x, y);
    KWidget::DispatchEvent(&event);
}

class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource(ClockSource::Virtual, 16);
        m_display = CreateDisplay(KRenderer::Software);
        ASSERT_TRUE(m_display && m_display->CreateGameWindow(800, 600, -1, true, "widgets"));
        m_root = std::make_unique<KWidget>(m_display.get());
        KWidget::SetInputEnabled(true);
        KWidget::SetPressHandler(nullptr);
    }
    void TearDown() override
    {
        KInputScript::Stop();
        m_display->SetEventHandler(nullptr);
        m_root.reset();
        m_display.reset();
        SetClockSource(ClockSource::Real);
    }
    // A frame of the widget step with the virtual clock moved on by ms.
    void Frame(int32_t ms)
    {
        WaitMilliseconds(ms, false);
        KWidget::UpdateAndDrawAll(0);
    }

    std::unique_ptr<KWindow> m_display;
    std::unique_ptr<KWidget> m_root;
};

TEST_F(WidgetTest, ChildrenAreClippedToTheirParentsVisibleRectangle)
{
    auto* parent = new ProbeWidget(m_root.get(), 100, 100, 200, 100);
    auto* inside = new ProbeWidget(parent, 10, 10, 50, 50);
    auto* overLeftTop = new ProbeWidget(parent, -20, -30, 50, 50);
    auto* overRightBottom = new ProbeWidget(parent, 180, 90, 50, 50);
    auto* outside = new ProbeWidget(parent, 200, 0, 50, 50);
    // A grandchild of the clipped child is clipped by both.
    auto* grandchild = new ProbeWidget(overLeftTop, -10, 25, 100, 100);
    KWidget::UpdateAndDrawAll(0);

    EXPECT_EQ(parent->draws, (std::vector<DrawCall>{{100, 100, 0, 0, 200, 100}}));
    EXPECT_EQ(inside->draws, (std::vector<DrawCall>{{110, 110, 0, 0, 50, 50}}));
    EXPECT_EQ(overLeftTop->draws, (std::vector<DrawCall>{{100, 100, 20, 30, 30, 20}}));
    EXPECT_EQ(overRightBottom->draws, (std::vector<DrawCall>{{280, 190, 0, 0, 20, 10}}));
    EXPECT_TRUE(outside->draws.empty());
    EXPECT_EQ(grandchild->draws, (std::vector<DrawCall>{{100, 100, 30, 5, 30, 20}}));

    // What is not drawn cannot be hit either: the press lands on the root.
    Send(kEventButtonDown, 320, 110);
    EXPECT_TRUE(outside->events.empty());
    EXPECT_EQ(KWidget::GetPressed(), m_root.get());
    Send(kEventButtonUp, 320, 110);
}

TEST_F(WidgetTest, TheLastAddedOfOverlappingChildrenTakesThePress)
{
    auto* first = new ProbeWidget(m_root.get(), 0, 0, 100, 100);
    auto* second = new ProbeWidget(m_root.get(), 50, 50, 100, 100);
    Send(kEventButtonDown, 75, 75);
    EXPECT_EQ(KWidget::GetPressed(), second);
    EXPECT_TRUE(first->events.empty());
    ASSERT_EQ(second->events.size(), 1u);
    // Events arrive relative to the widget's corner.
    EXPECT_EQ(second->events[0].x, 25);
    EXPECT_EQ(second->events[0].y, 25);
    Send(kEventButtonUp, 75, 75);
    EXPECT_EQ(KWidget::GetPressed(), nullptr);
}

TEST_F(WidgetTest, ATransparentWidgetCannotBeHitAndHidesItsChildren)
{
    auto* ghost = new ProbeWidget(m_root.get(), 0, 0, 100, 100, 0.0f);
    auto* child = new ProbeWidget(ghost, 0, 0, 50, 50);
    KWidget::UpdateAndDrawAll(0);
    EXPECT_TRUE(child->draws.empty());
    Send(kEventButtonDown, 10, 10);
    EXPECT_TRUE(ghost->events.empty());
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(KWidget::GetPressed(), m_root.get());
    Send(kEventButtonUp, 10, 10);

    // Opacity multiplies down the tree.
    ghost->SetAlpha(0.5f);
    child->SetAlpha(0.5f);
    KWidget::UpdateAndDrawAll(0);
    ASSERT_EQ(child->alphas.size(), 1u);
    EXPECT_FLOAT_EQ(child->alphas[0], 0.25f);
}

TEST_F(WidgetTest, FadesBlockInputButReleasesAndHoverTheWidgetUnderThePointerAtTheEnd)
{
    auto* page = new ProbeWidget(m_root.get(), 0, 0, 400, 300);
    auto* button = new ProbeWidget(page, 100, 100, 100, 50);
    KWidget::UpdateAndDrawAll(0);

    Send(kEventButtonDown, 120, 120);
    EXPECT_EQ(KWidget::GetPressed(), button);
    page->StartFade(0, 1, 100, 500);
    EXPECT_EQ(KWidget::GetRunningFades(), 1);
    // The release gets through; presses and moves do not.
    Send(kEventButtonUp, 120, 120);
    EXPECT_EQ(KWidget::GetPressed(), nullptr);
    const size_t seen = button->events.size();
    Send(kEventMouseMove, 150, 110);
    Send(kEventButtonDown, 150, 110);
    EXPECT_EQ(button->events.size(), seen);
    EXPECT_EQ(KWidget::GetPressed(), nullptr);

    // The delay, then 500 ms of fade.
    Frame(16);
    Frame(100);
    EXPECT_FLOAT_EQ(page->GetAlpha(), 1.0f); // not yet touched by the fade
    Frame(250);
    EXPECT_FLOAT_EQ(page->GetAlpha(), 0.5f);
    button->SetState(kWidgetNormal);
    Frame(250);
    EXPECT_FLOAT_EQ(page->GetAlpha(), 1.0f);
    EXPECT_EQ(KWidget::GetRunningFades(), 0);
    // The pointer rested at (150, 110) all along: the button is now hovered.
    EXPECT_EQ(KWidget::GetHovered(), button);
    EXPECT_EQ(button->GetState(), kWidgetHovered);
}

TEST_F(WidgetTest, InputSwitchedOffIgnoresAllButReleases)
{
    auto* widget = new ProbeWidget(m_root.get(), 0, 0, 100, 100);
    Send(kEventButtonDown, 10, 10);
    KWidget::SetInputEnabled(false);
    Send(kEventMouseMove, 20, 20);
    Send(kEventButtonUp, 20, 20);
    EXPECT_EQ(widget->events.size(), 2u); // the press and the release
    EXPECT_EQ(widget->events[1].type, kEventButtonUp);
    KWidget::SetInputEnabled(true);
}

TEST_F(WidgetTest, AButtonClicksOnlyWhenPressedAndReleasedOverIt)
{
    int presses = 0;
    static int* counter = nullptr;
    counter = &presses;
    KWidget::SetPressHandler([] { ++*counter; });
    auto* button = new KWidgetButton(m_root.get(), 100, 100, 200, 60, 1);
    button->SetVisible(true);
    EXPECT_EQ(button->GetState(), kWidgetNormal);

    Send(kEventMouseMove, 150, 120);
    EXPECT_EQ(button->GetState(), kWidgetHovered);
    Send(kEventButtonDown, 150, 120);
    EXPECT_EQ(button->GetState(), kWidgetPressed);
    EXPECT_EQ(presses, 1);
    Send(kEventButtonUp, 150, 120);
    EXPECT_EQ(button->GetState(), kWidgetHovered);
    EXPECT_TRUE(button->WasClicked());
    EXPECT_FALSE(button->WasClicked());

    // Pressed, then dragged off and released outside: no click, normal once the pointer left.
    Send(kEventButtonDown, 150, 120);
    EXPECT_EQ(presses, 2);
    Send(kEventMouseMove, 500, 500);
    EXPECT_EQ(button->GetState(), kWidgetNormal);
    Send(kEventButtonUp, 500, 500);
    EXPECT_FALSE(button->WasClicked());
    EXPECT_EQ(button->GetState(), kWidgetNormal);

    // The strip shows the frame of the state: the image child moves up by state x height.
    button->SetState(kWidgetPressed);
    EXPECT_EQ(button->GetImageWidget()->GetY(), -180);
    EXPECT_EQ(presses, 3);
    KWidget::SetPressHandler(nullptr);
}

TEST_F(WidgetTest, SetHoverMovesTheHoverLikeThePointer)
{
    auto* a = new KWidgetButton(m_root.get(), 0, 0, 100, 50, 1);
    auto* b = new KWidgetButton(m_root.get(), 0, 100, 100, 50, 1);
    KWidget::SetHover(a);
    EXPECT_EQ(a->GetState(), kWidgetHovered);
    KWidget::SetHover(b);
    EXPECT_EQ(a->GetState(), kWidgetNormal);
    EXPECT_EQ(b->GetState(), kWidgetHovered);
    EXPECT_EQ(KWidget::GetHovered(), b);
    // Deleting the hovered widget forgets it.
    delete b;
    EXPECT_EQ(KWidget::GetHovered(), nullptr);
}

TEST_F(WidgetTest, ALabelIsCentredByItsWidthWithoutSpacing)
{
    BlitRecorder fontPicture;
    KBitmapFont font;
    font.SetFontPicture(&fontPicture);
    font.SetGlyphTable(KBitmapFont::GetGameGlyphTable());
    auto* button = new KWidgetButton(m_root.get(), 100, 200, 240, 72, 1);
    button->SetVisible(true);
    button->SetFont(&font, 52);
    button->SetSpacing(-4);
    button->SetText("abc");
    KWidget::UpdateAndDrawAll(0);

    ASSERT_EQ(fontPicture.blits.size(), 3u);
    // Drawn from the first glyph's corner to the end of the last glyph's advance.
    const KGlyph& c = KBitmapFont::GetGameGlyphTable()[font.FindGlyph('c')];
    const int left = fontPicture.blits[0].dx;
    const int right = fontPicture.blits[2].dx + c.advance;
    EXPECT_EQ(left + right, 2 * (100 + 120) - 8); // the centre sits 4 pixels left of the button's
    EXPECT_EQ(fontPicture.blits[0].dy, 200 + (72 - 52) / 2);

    // Pressed, the label shifts one pixel right and down.
    fontPicture.blits.clear();
    button->SetState(kWidgetPressed);
    KWidget::UpdateAndDrawAll(0);
    EXPECT_EQ(fontPicture.blits[0].dx, left + 1);
    EXPECT_EQ(fontPicture.blits[0].dy, 200 + (72 - 52) / 2 + 1);
    font.SetFontPicture(nullptr);
}

TEST_F(WidgetTest, SliderValueKnobAndTrackPresses)
{
    BlitRecorder knobPicture;
    knobPicture.width = 30;
    knobPicture.height = 170;
    auto* slider = new KWidgetSlider(m_root.get(), 300, 200, 256, 84, 1);
    slider->SetVisible(true);
    slider->SetKnobPicture(&knobPicture, 0, 0, 0, 0);
    KWidgetButton* knob = slider->GetKnob();
    EXPECT_EQ(knob->GetWidth(), 30);
    EXPECT_EQ(knob->GetHeight(), 34);

    struct Case
    {
        float value;
        float stored;
        int32_t knobX;
    };
    for (const Case& c : {Case{1.5f, 1.0f, 29 + 154}, Case{-0.5f, 0.0f, 29}, Case{0.5f, 0.5f, 29 + 77}})
    {
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.stored);
        EXPECT_EQ(knob->GetX(), c.knobX);
        EXPECT_TRUE(slider->WasChanged());
        EXPECT_FALSE(slider->WasChanged());
    }

    // A press on the track at its far left stores 0 and shows the knob pressed for a moment.
    int presses = 0;
    static int* counter = nullptr;
    counter = &presses;
    KWidget::SetPressHandler([] { ++*counter; });
    Send(kEventButtonDown, 301, 210);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(KWidget::GetPressed(), slider);
    Send(kEventButtonUp, 301, 210);
    KWidget::SetPressHandler(nullptr);
}

// The knob's events reach the slider, so a drag moves the value; this runs through the window
// with a scripted pointer, as the options page is used.
TEST_F(WidgetTest, DraggingTheKnobThroughTheWindowMovesTheValue)
{
    m_display->SetEventHandler(KWidget::DispatchEvent);
    BlitRecorder knobPicture;
    knobPicture.width = 30;
    knobPicture.height = 170;
    auto* slider = new KWidgetSlider(m_root.get(), 300, 200, 256, 84, 1);
    slider->SetVisible(true);
    slider->SetKnobPicture(&knobPicture, 0, 0, 0, 0);
    slider->SetValue(0);
    slider->WasChanged();

    // Knob at x 329..358, y 228..261; drag its centre 77 pixels right: half the travel.
    std::string error;
    ASSERT_TRUE(KInputScript::Start("0: mouse 343 240\n"
                                    "1: press mouse-left\n"
                                    "2: mouse 380 240\n"
                                    "3: mouse 421 300\n"
                                    "4: release mouse-left\n",
                                    error))
        << error;
    for (int frame = 0; frame < 6; ++frame)
    {
        for (int i = 0; i < 4; ++i)
            m_display->ProcessEvents();
        m_display->SetView(0, 0, 0, 1, true);
        KWidget::UpdateAndDrawAll(0);
        m_display->FlipBackBuffer(true, true);
    }
    EXPECT_TRUE(slider->WasChanged());
    EXPECT_NEAR(slider->GetValue(), 77.0f / 154.0f, 1e-6);
    EXPECT_EQ(slider->GetKnob()->GetX(), 29 + 77);
    EXPECT_EQ(KWidget::GetPressed(), nullptr);
}

using WidgetDeathTest = WidgetTest;

TEST_F(WidgetDeathTest, MisuseStopsAtTheNumberedChecks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KWidget* root = m_root.get();
    KWindow* display = m_display.get();
    EXPECT_EXIT(KWidget second(display), ::testing::ExitedWithCode(1),
                "Module:\tKWidget.cpp\r\nLine:\t54\r\n");
    EXPECT_EXIT(KWidget orphan(nullptr, 0, 0, 1, 1, 1), ::testing::ExitedWithCode(1), "Line:\t122\r\n");
    EXPECT_EXIT(new KWidget(root, 0, 0, -1, 1, 1), ::testing::ExitedWithCode(1), "Line:\t125\r\n");
    EXPECT_EXIT((new KWidget(root, 0, 0, 1, 1, 1))->SetRect(0, 0, 1, -1), ::testing::ExitedWithCode(1),
                "Line:\t239\r\n");
    EXPECT_EXIT(
        {
            m_root.reset();
            new KWidget(root, 0, 0, 1, 1, 1);
        },
        ::testing::ExitedWithCode(1), "Line:\t119\r\n");
    // Destroying a widget forgets every running fade; fades that end after that drive the count
    // below zero, which the second one reports.
    EXPECT_EXIT(
        {
            auto* a = new KWidget(root, 0, 0, 1, 1, 1);
            auto* b = new KWidget(root, 0, 0, 1, 1, 1);
            a->StartFade(0, 1, 0, 10);
            b->StartFade(0, 1, 0, 10);
            delete new KWidget(root, 0, 0, 1, 1, 1);
            Frame(16);
            Frame(16);
        },
        ::testing::ExitedWithCode(1), "Line:\t930\r\n");
}
} // namespace
