// The hero's pictures: the two loading halves, the animation table's metrics, and which cell of
// which picture a frame draws, also past the end of a row that goes on in the next picture.
#include "GameFixture.h"
#include "game/GHero.h"

namespace
{
// Index i here is index i of GetHeroPicture: LoadHeroPictures(0) fills the first five and
// LoadHeroPictures(1) the last five.
const char* const kHeroPictures[] = {"herowalk.tga",    "heropush.tga",    "herojump.tga",  "heroclimb.tga",
                                     "herocrouch1.tga", "herocrouch2.tga", "heroslide.tga", "herodie.tga",
                                     "heroidle.tga",    "herowin.tga"};

class GHeroPicturesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // All ten are written as 512 x 512 so either half can load; nothing is loaded until a test
        // asks for it.
        for (const char* name : kHeroPictures)
            WritePicture(name, 512, 512);
    }
};
} // namespace

TEST_F(GHeroPicturesTest, GroupsLoadTheirHalfOnceAndSmooth)
{
    GHero::LoadHeroPictures(0);
    for (int32_t i = 0; i < 5; ++i)
    {
        auto* picture = static_cast<RecordingGraphic*>(GHero::GetHeroPicture(i));
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->m_fileName, std::string("data\\") + kHeroPictures[i]);
        EXPECT_FALSE(picture->m_highQuality);
        EXPECT_TRUE(picture->m_smooth);
    }
    for (int32_t i = 5; i < 10; ++i)
        EXPECT_EQ(GHero::GetHeroPicture(i), nullptr) << i;
    // Kept to show that loading half 0 a second time leaves the same picture object in place.
    KGraphic* walk = GHero::GetHeroPicture(0);
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    EXPECT_EQ(GHero::GetHeroPicture(0), walk);
    EXPECT_NE(GHero::GetHeroPicture(9), nullptr);
}

// Metrics give a frame's offset and cell size: walk cells are 80 x 102 drawn 8 and 11 pixels in
// from the draw point, die cells 176 x 129 drawn 8 and 0 in.
TEST_F(GHeroPicturesTest, MetricsComeFromTheAnimationRow)
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    GHero::GetHeroFrameMetrics(kHeroWalk, x, y, w, h);
    EXPECT_EQ((std::array{x, y, w, h}), (std::array{8, 11, 80, 102}));
    GHero::GetHeroFrameMetrics(kHeroDie, x, y, w, h);
    EXPECT_EQ((std::array{x, y, w, h}), (std::array{8, 0, 176, 129}));
    GHero::GetHeroFrameMetrics(kHeroIdle, x, y, w, h);
    EXPECT_EQ((std::array{x, y, w, h}), (std::array{18, 8, 34, 105}));
}

TEST_F(GHeroPicturesTest, FrameSelectsCellAndPicture)
{
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    struct Case
    {
        int32_t animation;
        uint32_t frame;
        int32_t picture;
        double sourceX, sourceY;
        double width, height;
        double dx, dy;
    };
    // Destinations are the draw point plus the metric offsets, so walk at (100, 200) lands at
    // (108, 211); frames past the count wrap, so walk frame 43 draws frame 7, row 1, column 1 of
    // 80 x 102 cells; crouch runs on from picture 4 into picture 5, so frame 32 is column 2 of
    // picture 5's first row.
    const Case cases[] = {
        {kHeroWalk, 0, 0, 0, 0, 80, 102, 108, 211},         {kHeroWalk, 7, 0, 80, 102, 80, 102, 108, 211},
        {kHeroWalk, 36 + 7, 0, 80, 102, 80, 102, 108, 211}, // modulo the 36 frames
        {kHeroPush, 12, 1, 184, 200, 92, 100, 108, 212},    {kHeroCrouch, 29, 4, 425, 348, 85, 87, 108, 226},
        {kHeroCrouch, 32, 5, 170, 0, 85, 87, 108, 226},     // continued in the second crouch picture
        {kHeroCrouch, 36 + 4, 4, 340, 0, 85, 87, 108, 226}, // 36 frames over both pictures
        {kHeroDie, 42, 7, 0, 1806, 176, 129, 108, 200},     {kHeroIdle, 30, 8, 0, 210, 34, 105, 118, 208},
    };
    for (const Case& c : cases)
    {
        // Every picture is cleared so that a blit left over from an earlier case cannot be
        // counted.
        for (const char* name : kHeroPictures)
            FindPicture(name)->m_calls.clear();
        GHero::DrawHeroFrame(c.animation, c.frame, 100, 200, true);
        auto* picture = static_cast<RecordingGraphic*>(GHero::GetHeroPicture(c.picture));
        const std::vector<GraphicCall> blits = picture->CallsOf("BlitAlpha");
        ASSERT_EQ(blits.size(), 1u) << c.animation << " " << c.frame;
        EXPECT_EQ(blits[0].args, (std::vector<double>{c.sourceX, c.sourceY, c.sourceX + c.width,
                                                      c.sourceY + c.height, c.dx, c.dy, 1, 0}))
            << c.animation << " " << c.frame;
    }
}

TEST_F(GHeroPicturesTest, ControllerReleasesThePictures)
{
    GHero::LoadHeroPictures(0);
    EXPECT_NE(GHero::GetHeroPicture(0), nullptr);
    // Destroying the game controller frees the loaded hero pictures, after which GetHeroPicture
    // returns null.
    m_game.reset();
    EXPECT_EQ(GHero::GetHeroPicture(0), nullptr);
}
