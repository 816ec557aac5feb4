// The wheel through the level's frame: coasting with single-precision friction, long falls that
// break it, cushions that soften a landing, and the fifty frames of crumbling.
#include "LevelFixture.h"

namespace
{
class GLevelWheelTest : public LevelFixture
{
protected:
    // The wheel starts in row 0, column 5, above a floor at floorRow; a cushion under it on request.
    void MakeDropLevel(int floorRow, bool cushion)
    {
        std::vector<std::string> back = Rows(12, "............");
        if (cushion)
            back[size_t(floorRow - 1)] = ".....C......";
        std::vector<std::string> objects = Rows(12, "............");
        objects[0] = ".....W......";
        objects[size_t(floorRow - 1)][1] = 'H';
        MakeLevel("[options]\ncushions=1\n",
                  {back,
                   Grid({Rows(floorRow, "............"), Rows(12 - floorRow, "############")}),
                   {},
                   {},
                   {},
                   objects});
    }

    // The wheel frame drawn this frame (-1: none), from the wheel picture's blit.
    int WheelFrameDrawn()
    {
        const std::vector<GraphicCall> blits = TakeCalls("wheel.tga", "BlitAlphaRotateScale");
        if (blits.empty())
            return -1;
        const int x = int(blits.back().args[0]);
        const int y = int(blits.back().args[1]);
        return (y - 1) / 66 * 5 + (x - 1) / 66;
    }

    void FallUntilLanded()
    {
        int frames = 0;
        do
            Frames();
        while ((Wheel().falling || Wheel().y == 0) && frames++ < 200);
    }
};
} // namespace

TEST_F(GLevelWheelTest, CoastingSlowsByAFifthOfAPixelEachFrame)
{
    MakeDropLevel(9, false);
    Begin();
    FallUntilLanded();
    Frames(30);
    struct Case
    {
        float velocity;
        std::vector<int32_t> moves;
    };
    // Single precision: 3 - 5 x 0.2 is just below 2, so the fifth step already moves 1 pixel.
    for (const Case& c :
         {Case{3.0f, {3, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
          Case{-3.0f, {-3, -2, -2, -2, -2, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0}}, Case{0.3f, {0, 0}}})
    {
        Wheel().velocity = c.velocity;
        std::vector<int32_t> moves;
        for (size_t i = 0; i < c.moves.size(); ++i)
        {
            const int32_t x = Wheel().x;
            Frames();
            moves.push_back(Wheel().x - x);
        }
        EXPECT_EQ(moves, c.moves) << c.velocity;
        EXPECT_EQ(Wheel().velocity, 0) << c.velocity;
    }
}

TEST_F(GLevelWheelTest, LongFallsBreakTheWheelUnlessCushioned)
{
    struct Case
    {
        int floorRow;
        bool cushion;
        bool breaks;
    };
    // The floor at row 6 gives a 320-pixel fall, at row 5 exactly 256.
    for (const Case& c : {Case{6, false, true}, Case{6, true, false}, Case{5, false, false}})
    {
        MakeDropLevel(c.floorRow, c.cushion);
        Begin();
        FallUntilLanded();
        EXPECT_EQ(Wheel().y, (c.floorRow - 1) * 64) << c.floorRow;
        EXPECT_EQ(Wheel().breaking, c.breaks) << c.floorRow << " " << c.cushion;
        // It lands with a bounce as high as its last fall speed plus 12.
        EXPECT_GT(Wheel().bounceHeight, 12 + 10) << c.floorRow;
        if (c.cushion)
        {
            const GLevelLayer& back = m_level->GetMap().layers[kBackLayer];
            EXPECT_EQ(back.GetCode(5, c.floorRow - 1), 12);
            // Squashed under the resting wheel for 30 frames with the landing one, then spent.
            Frames(28);
            EXPECT_EQ(back.GetCode(5, c.floorRow - 1), 12);
            Frames();
            EXPECT_EQ(back.GetCode(5, c.floorRow - 1), 20);
        }
        m_level->EndPlay();
    }
}

TEST_F(GLevelWheelTest, BrokenWheelCrumblesThroughTenFramesAndStrikesTheHero)
{
    MakeDropLevel(6, false);
    Begin();
    FallUntilLanded();
    ASSERT_TRUE(Wheel().breaking);
    std::vector<int> shown;
    TakeCalls("wheel.tga", "BlitAlphaRotateScale");
    int frames = 0;
    for (;;)
    {
        Frames();
        ++frames;
        const int frame = WheelFrameDrawn();
        if (frame < 0)
            break;
        if (shown.empty() || shown.back() != frame)
            shown.push_back(frame);
        ASSERT_FALSE(Hero().dieRequest);
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // It starts crumbling in the landing frame; fifty single-precision steps of 0.2 stay just
    // below 10, so the 50th frame after the landing is the first without the wheel.
    EXPECT_EQ(frames, 50);
    EXPECT_TRUE(Hero().dieRequest);
    EXPECT_FALSE(Wheel().breaking);
}
