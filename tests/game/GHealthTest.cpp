// The health indicator: the damage cover, the slide with visibility, the lives icons while
// frozen and unfrozen, the 16-frame loss and gain animations, and the progress gauge.
#include "game/GHealth.h"
#include "GameFixture.h"

#include <cmath>

namespace
{
// Each test gets a fresh GHealth built on a 256 x 256 recording picture, and reads back what a
// draw did through m_picture's call log.
class GHealthTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The picture must be on disk before GHealth is constructed; once it is removed, the
        // constructor ends the program, as MissingPictureEndsTheProgram checks.
        WritePicture("health.tga", 256, 256);
        m_health = std::make_unique<GHealth>(nullptr);
        // Asserting here stops SetUp before any test reaches Draw, which would otherwise use a
        // null m_picture.
        m_picture = FindPicture("health.tga");
        ASSERT_NE(m_picture, nullptr);
    }
    void TearDown() override
    {
        // The GHealth is destroyed before the base teardown runs, while the fixture it was built
        // on is still set up.
        m_health.reset();
        GameFixture::TearDown();
    }

    // Clearing the log first means the result holds only this Draw's rotate-scale blits; the
    // block, cover, icon row and lives frame all arrive through that call.
    std::vector<GraphicCall> Draw(int32_t health, int32_t lives, bool frozen, float visibility = 1,
                                  float tint = 1)
    {
        m_picture->m_calls.clear();
        m_health->Draw(health, lives, frozen, visibility, tint);
        return m_picture->CallsOf("BlitAlphaRotateScale");
    }

    // The blits whose source starts at the icon row's top edge.
    static std::vector<GraphicCall> Icons(const std::vector<GraphicCall>& blits)
    {
        std::vector<GraphicCall> icons;
        // args[1] is the source top: 60 takes the icon row and the animated icon, leaving out the
        // block (top 0), the cover (162) and the lives frame (98).
        for (const GraphicCall& call : blits)
            if (call.args[1] == 60)
                icons.push_back(call);
        return icons;
    }

    std::unique_ptr<GHealth> m_health;
    RecordingGraphic* m_picture = nullptr;
};
} // namespace

TEST_F(GHealthTest, DamageCoverGrowsAsHealthDrops)
{
    struct Case
    {
        int32_t health;
        int coverHeight; // 0: no cover drawn
    };
    // Height is source bottom minus the cover's top of 162: none at 256, 6 pixels after a single
    // point is lost, 34 at 128, 60 at 1 and 62 at 0.
    for (const Case& c : {Case{256, 0}, Case{255, 6}, Case{128, 34}, Case{1, 60}, Case{0, 62}})
    {
        const std::vector<GraphicCall> blits = Draw(c.health, 3, false);
        int cover = 0;
        for (const GraphicCall& call : blits)
            if (call.args[1] == 162)
            {
                cover = int(call.args[3] - 162);
                // The cover's place does not depend on health; only its source height changes.
                EXPECT_EQ(call.args[4], 624);
                EXPECT_EQ(call.args[5], 48);
                EXPECT_FLOAT_EQ(float(call.args[8]), 0.6f);
            }
        EXPECT_EQ(cover, c.coverHeight) << "health " << c.health;
    }
}

TEST_F(GHealthTest, VisibilitySlidesTheHealthBlockAwayButNotTheLives)
{
    // Visibility 0 moves the block up by its full 128-pixel height, from y 16 to -112, and the
    // cover from 48 to -80, both with args[8] 0, while the icon row and frame stay at y 526 and
    // 564 with args[8] 1; the 0.5 tint is recorded as a colour modulation before any blit.
    const std::vector<GraphicCall> blits = Draw(100, 2, false, 0, 0.5f);
    ASSERT_EQ(blits.size(), 4u); // block, cover, icon row, lives frame
    EXPECT_EQ(blits[0].args, (std::vector<double>{0, 0, 160, 128, 624, -112, 0, 1, 0, 0, 0}));
    EXPECT_EQ(blits[1].args[5], 48 - 128);
    EXPECT_EQ(blits[1].args[8], 0);
    EXPECT_EQ(blits[2].args, (std::vector<double>{160, 60, 212, 98, 688, 526, 0, 1, 1, 0, 0}));
    EXPECT_EQ(blits[3].args, (std::vector<double>{160, 98, 256, 128, 688, 564, 0, 1, 1, 0, 0}));
    EXPECT_EQ(m_picture->m_calls[0].operation, "SetColorModulation");
    EXPECT_EQ(m_picture->m_calls[0].args, (std::vector<double>{0.5, 0.5, 0.5, 1}));

    // Half visibility moves the block by half its height, 16 - 64 = -48, and halves args[8].
    const std::vector<GraphicCall> half = Draw(256, 1, false, 0.5f);
    EXPECT_EQ(half[0].args[5], 16 - 64);
    EXPECT_EQ(half[0].args[8], 0.5);
}

// Frozen frames keep the loss counter at 256 and still draw two icons; each unfrozen frame takes
// 16 off, and the vanishing icon at x 716 is scaled by counter / 128 and faded by counter / 256,
// so frame 4 leaves 192, scale 1.5, args[8] 0.75.
TEST_F(GHealthTest, LostLifeShowsWhileFrozenThenShrinksAwayOverSixteenFrames)
{
    // Lives went from 2 to 1.
    m_health->StartLossAnimation();
    for (int frame = 0; frame < 3; ++frame)
    {
        const std::vector<GraphicCall> icons = Icons(Draw(256, 1, true));
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].args[2], 212) << "two icons in the row";
    }
    EXPECT_EQ(m_health->GetLossCounter(), 256);

    for (int frame = 1; frame <= 16; ++frame)
    {
        const std::vector<GraphicCall> icons = Icons(Draw(256, 1, false));
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ(icons[0].args[2], 188) << "one icon in the row";
        const int counter = 256 - 16 * frame;
        EXPECT_EQ(icons[1].args, (std::vector<double>{188, 60, 212, 98, 716, 526, 0, counter / 128.0,
                                                      counter / 256.0, 0, 0}));
    }
    EXPECT_EQ(m_health->GetLossCounter(), 0);
    // With the counter at 0 the extra icon is no longer drawn and the row shows one icon.
    EXPECT_EQ(Icons(Draw(256, 1, false)).size(), 1u);
}

// Frozen, the counter stays at 256 and only the one-icon row is drawn; unfrozen, the new icon's
// size is 16 per frame, reaching 256 at frame 16 (scale 2, args[8] 1), after which the row itself
// shows two icons.
TEST_F(GHealthTest, GainedLifeGrowsInOverSixteenFrames)
{
    // A life gained: lives went from 1 to 2.
    m_health->StartGainAnimation();
    const std::vector<GraphicCall> frozen = Icons(Draw(256, 2, true));
    ASSERT_EQ(frozen.size(), 1u) << "frozen: the row only, without the new icon";
    EXPECT_EQ(frozen[0].args[2], 188);
    EXPECT_EQ(m_health->GetGainCounter(), 256);

    for (int frame = 1; frame <= 16; ++frame)
    {
        const std::vector<GraphicCall> icons = Icons(Draw(256, 2, false));
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ(icons[0].args[2], 188);
        const int grown = 16 * frame;
        EXPECT_EQ(icons[1].args,
                  (std::vector<double>{188, 60, 212, 98, 716, 526, 0, grown / 128.0, grown / 256.0, 0, 0}));
    }
    const std::vector<GraphicCall> after = Icons(Draw(256, 2, false));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].args[2], 212) << "the row has two icons again";
}

TEST_F(GHealthTest, NoLivesDrawsNoIconRow)
{
    EXPECT_TRUE(Icons(Draw(0, 0, false)).empty());
}

using GHealthDeathTest = GHealthTest;

// With a loss pending, 3 lives is refused; with a gain pending, 0 and 4 lives are refused by a
// second assertion in GHealth.cpp.
TEST_F(GHealthDeathTest, AnimationsOfImpossibleIconCountsAreAssertions)
{
    // The threadsafe style runs each death test in a freshly started copy of the test binary
    // rather than in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_health->StartLossAnimation();
    EXPECT_EXIT(Draw(256, 3, false), ::testing::ExitedWithCode(1), "Module:\tGHealth.cpp\r\nLine:\t92\r\n");
    // A new GHealth drops the pending loss; m_picture is looked up again so Draw clears and reads
    // the log of the picture found after this construction.
    m_health = std::make_unique<GHealth>(nullptr);
    m_picture = FindPicture("health.tga");
    m_health->StartGainAnimation();
    EXPECT_EXIT(Draw(256, 0, false), ::testing::ExitedWithCode(1), "Module:\tGHealth.cpp\r\nLine:\t104\r\n");
    EXPECT_EXIT(Draw(256, 4, false), ::testing::ExitedWithCode(1), "Module:\tGHealth.cpp\r\nLine:\t104\r\n");
}

TEST_F(GHealthDeathTest, MissingPictureEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::remove((m_folder / "data/health.tga").c_str());
    EXPECT_EXIT(GHealth(nullptr), ::testing::ExitedWithCode(1), "health.tga not found.");
}

TEST(ProgressGauge, MarkerFollowsTheProgressWithinItsBar)
{
    RecordingGraphic gauge;
    struct Case
    {
        double progress;
        int markerX;
    };
    for (const Case& c :
         {Case{0.5, 124}, Case{0, 45}, Case{1, 203}, Case{-2, 45}, Case{7, 203}, Case{0.3, 92}})
    {
        gauge.m_calls.clear();
        DrawProgressGauge(&gauge, c.progress, -20, 0.75f);
        ASSERT_EQ(gauge.m_calls.size(), 3u);
        EXPECT_EQ(gauge.m_calls[0].args, (std::vector<double>{22, 0, 256, 46, 16, -10, 0, 1, 0.75, 0, 0}));
        EXPECT_EQ(gauge.m_calls[1].args, (std::vector<double>{32, 46, 256, 84, 26, 36, 0, 1, 0.75, 0, 0}));
        EXPECT_EQ(gauge.m_calls[2].args,
                  (std::vector<double>{4, 53, 32, 80, double(c.markerX), 23, 0, 1, 0.75, 0, 0}))
            << c.progress;
    }
}
