// The hero played through the level's real frame: walking with its single-precision
// acceleration, the jump arc and its cut, fall damage, pushing the wheel, blinking while hurt,
// ladders, and giving up with Escape.
#include "LevelFixture.h"
#include "engine/KInputScript.h"

#include <algorithm>

namespace
{
// Test fixture that adds a standard flat room and a per-frame change sampler to LevelFixture's
// level building and frame stepping.
class GLevelHeroTest : public LevelFixture
{
protected:
    // A floor at row 10; the hero starts in column 1, the wheel in column `wheelColumn`.
    void MakeFloorLevel(int wheelColumn = 10)
    {
        // The object row has 12 columns: '.' is empty, 'H' marks the hero's start and 'W' the
        // wheel. wheelColumn must lie in 0 to 11 and differ from 1, or it overwrites the hero's
        // marker.
        std::string objects(12, '.');
        objects[1] = 'H';
        objects[size_t(wheelColumn)] = 'W';
        // Objects sit on row 9, directly above the solid rows 10 and 11, so both the hero and the
        // wheel start resting on the floor.
        MakeLevel("", {Rows(12, "............"),
                       Grid({Rows(10, "............"), Rows(2, "############")}),
                       {},
                       {},
                       {},
                       Grid({Rows(9, "............"), {objects}, Rows(2, "............")})});
    }

    // Frame-by-frame change of a value while frames run.
    template <class Read> std::vector<int32_t> Deltas(int frames, Read read)
    {
        // Each entry is the change during one frame: read is called before and after every
        // Frames() step, so entry i covers frame i + 1.
        std::vector<int32_t> deltas;
        for (int i = 0; i < frames; ++i)
        {
            const int32_t before = read();
            Frames();
            deltas.push_back(read() - before);
        }
        return deltas;
    }
};
} // namespace

TEST_F(GLevelHeroTest, StartsStandingOnTheFloorBelowHisStart)
{
    MakeFloorLevel();
    Begin();
    EXPECT_EQ(Hero().state, kHeroStanding);
    // Column 1 times 64 gives x 64. The floor's top is row 10, which is 640, and the hero's y is
    // 102 above it. The wheel's top is row 9, which is 576.
    EXPECT_EQ(Hero().x, 64);
    EXPECT_EQ(Hero().y, 640 - 102);
    EXPECT_EQ(Wheel().x, 640);
    EXPECT_EQ(Wheel().y, 576);
}

TEST_F(GLevelHeroTest, WalkingRightAcceleratesInSinglePrecision)
{
    MakeFloorLevel();
    Begin("0: press Right\n45: release Right, press Left\n");
    // The per-frame steps match truncating 2.7 + 0.035 × (k − 1) in frame k. Frame 9 moves at
    // 2.98, so 2. Frame 10 moves at 3.015, so 3. Frame 39 moves at 4.03, so 4.
    const std::vector<int32_t> steps = Deltas(45, [&] { return Hero().x; });
    for (int frame = 1; frame <= 45; ++frame)
        EXPECT_EQ(steps[size_t(frame - 1)], frame < 10 ? 2 : frame < 39 ? 3 : 4) << "frame " << frame;
    // The speed stops at the first single-precision sum not below 4.
    float speed = 2.7f;
    // The exact comparison below holds only because this loop repeats the same float additions in
    // the same order.
    while (speed < 4)
        speed += 0.035f;
    EXPECT_EQ(Hero().speed, speed);
    EXPECT_NEAR(speed, 4.03f, 1e-5);
    // Pressing Left at frame 45 turns him around and starts him again at the base speed of 2.7.
    Frames();
    EXPECT_TRUE(Hero().facingLeft);
    EXPECT_EQ(Hero().speed, 2.7f);
}

TEST_F(GLevelHeroTest, FullJumpRises96AndLandsOnThe37thFrame)
{
    MakeFloorLevel();
    Begin("0: press Up, press Right\n37: release Up, release Right\n");
    const int32_t startX = Hero().x;
    const int32_t startY = Hero().y;
    // Up and Right are both held until frame 37, so the whole arc is a full, uncut jump that also
    // travels right.
    Frames(); // take-off
    EXPECT_EQ(Hero().state, kHeroJumping);
    int32_t rise = 0;
    for (int frame = 1; frame <= 36; ++frame)
    {
        Frames();
        // The rise is measured on drawY, keeping the highest point seen over the whole arc.
        rise = std::max(rise, startY - Hero().drawY);
        ASSERT_NE(Hero().state, kHeroStanding) << "frame " << frame;
    }
    EXPECT_EQ(rise, 96);
    Frames();
    EXPECT_EQ(Hero().state, kHeroStanding);
    EXPECT_EQ(Hero().drawY, startY);
    // The 185 pixels are covered over the 37 frames from take-off to landing.
    EXPECT_EQ(Hero().x - startX, 185);
}

TEST_F(GLevelHeroTest, ReleasingUpCutsTheJumpAtTheHeightReached)
{
    MakeFloorLevel();
    // Releasing Up at frame 5 cuts the arc. The 40 frames cover both the cut ascent and the
    // landing.
    Begin("0: press Up\n5: release Up\n");
    const int32_t startY = Hero().y;
    int32_t rise = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frames();
        rise = std::max(rise, startY - Hero().drawY);
    }
    EXPECT_EQ(rise, 40); // 96 x sin 25 degrees, never more
    EXPECT_EQ(Hero().state, kHeroStanding);
}

TEST_F(GLevelHeroTest, LongFallsHurt)
{
    struct Case
    {
        int32_t fall;
        uint32_t damage;
        bool dies;
    };
    MakeFloorLevel();
    // Each case gives a fall height, the damage it must deal and whether it kills. A 192-pixel
    // fall is harmless, a 200-pixel fall already costs 32, and a 400-pixel fall costs 256 and
    // kills.
    for (const Case& c :
         {Case{192, 0, false}, Case{200, 32, false}, Case{300, 64, false}, Case{400, 256, true}})
    {
        // Health is reset before each case because the previous case drained it. Begin restarts
        // the level.
        Status().m_health = kFullHealth;
        Begin();
        // The fall is faked by putting fallStartY above the hero while he already stands on the
        // floor. He therefore lands in the very next frame, from a height of y − fallStartY.
        Hero().state = kHeroFalling;
        Hero().fallStartY = Hero().y - c.fall;
        Frames();
        EXPECT_EQ(Hero().state, c.dies ? kHeroDying : kHeroStanding) << c.fall;
        EXPECT_EQ(Hero().damage, c.damage) << c.fall;
        EXPECT_EQ(Hero().dieRequest, c.dies) << c.fall;
        // The value 59 fits a blink of 60 frames already counted down once in the landing frame.
        // The blink test shows the same count dropping by one per frame.
        EXPECT_EQ(Hero().hurtBlink, c.damage != 0 && !c.dies ? 59 : 0) << c.fall;
        // Damage drains 4 a frame once the level has faded in.
        Frames(24);
        EXPECT_EQ(Status().m_health, kFullHealth) << c.fall;
        Frames(36);
        // After the 24 fade-in frames, 36 frames at 4 a frame can drain 144. A damage of 32 is
        // gone after 8 frames, so health ends 32 short. A damage of 256 is still draining, so
        // health ends exactly 144 short.
        EXPECT_EQ(Status().m_health, c.dies ? kFullHealth - 36 * 4 : kFullHealth - int32_t(c.damage))
            << c.fall;
        // Play must end before the next case calls Begin again.
        m_level->EndPlay();
    }
}

TEST_F(GLevelHeroTest, PushingMovesHeroAndWheelTwoPixelsThenTheWheelCoasts)
{
    // With the wheel in column 4 (x 256), the walking hero reaches it within the first 45 frames.
    MakeFloorLevel(4);
    Begin("0: press Right\n60: release Right\n");
    Frames(45);
    ASSERT_EQ(Hero().animation, kHeroPush);
    for (int frame = 45; frame < 60; ++frame)
    {
        const int32_t hero = Hero().x;
        const int32_t wheel = Wheel().x;
        Frames();
        EXPECT_EQ(Hero().x - hero, 2) << frame;
        EXPECT_EQ(Wheel().x - wheel, 2) << frame;
    }
    // Right is released at frame 60, so from here on only the wheel moves.
    Frames(); // released: the wheel keeps the push's speed
    EXPECT_EQ(Wheel().velocity, 2.7f);
    const std::vector<int32_t> coast = Deltas(16, [&] { return Wheel().x; });
    // The wheel slows from 2.7 to a stop: 4 frames of 2, then 5 of 1, then 7 of 0.
    EXPECT_EQ(coast, (std::vector<int32_t>{2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Wheel().velocity, 0);
}

TEST_F(GLevelHeroTest, BlinksInFiveOfTenFramesWhileHurt)
{
    MakeFloorLevel();
    Begin();
    Frames(5);
    // The blink is set after 5 frames so that the level's opening frames do not affect the count.
    Hero().hurtBlink = 60;
    int drawn = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        // Clearing both hero pictures' recorded calls makes TakeCalls count only the blits of the
        // frame about to run.
        for (const char* name : {"herowalk.tga", "heroidle.tga"})
            FindPicture(name)->m_calls.clear();
        Frames();
        drawn += int(TakeCalls("herowalk.tga", "BlitAlpha").size() +
                     TakeCalls("heroidle.tga", "BlitAlpha").size());
    }
    // Ten of the twenty frames draw the hero, and the counter drops by one per frame, from 60 to
    // 40.
    EXPECT_EQ(drawn, 10);
    EXPECT_EQ(Hero().hurtBlink, 40);
}

TEST_F(GLevelHeroTest, ClimbsALadderAndStepsOffAtTheTop)
{
    // A ladder in column 2 from the floor at row 10 up through the ledge at row 6.
    MakeLevel(
        "",
        {Rows(12, "............"),
         Grid({Rows(6, "............"), {"##.#########"}, Rows(3, "............"), Rows(2, "############")}),
         Grid({Rows(5, "............"), Rows(5, "..|........."), Rows(2, "............")}),
         {},
         {},
         Grid({Rows(8, "............"), {"..H........."}, {"........W..."}, Rows(2, "............")})});
    // The hero starts in column 2, on the ladder ('|' in rows 5 to 9), and row 6 leaves a gap in
    // column 2 for it.
    Begin("0: press Up\n");
    Frames();
    EXPECT_EQ(Hero().state, kHeroClimbing);
    const int32_t startY = Hero().y;
    Frames(10);
    // He climbs 2 pixels a frame: 10 frames make 20.
    EXPECT_EQ(Hero().y, startY - 20);
    // Up to the ledge, then off to the right onto it.
    int frames = 0;
    // 384 is the top of row 6. The loop climbs until his y is within 6 of standing height on the
    // ledge, with 200 frames as a bound.
    while (Hero().state == kHeroClimbing && Hero().y > 384 - 102 + 6 && frames++ < 200)
        Frames();
    EXPECT_EQ(Hero().state, kHeroClimbing);
    std::string error;
    // A new script replaces the running one mid-level: Right is held for one frame to step off.
    ASSERT_TRUE(KInputScript::Start("0: press Right\n1: release Right\n", error)) << error;
    Frames();
    EXPECT_EQ(Hero().state, kHeroStanding);
    EXPECT_EQ(Hero().y, 384 - 102);
}

TEST_F(GLevelHeroTest, EscapeThreeTimesEndsTheGame)
{
    MakeFloorLevel();
    std::string error;
    ASSERT_TRUE(KInputScript::Start("0: press Escape\n", error)) << error;
    // The window's limit of 5000 presents only stops a runaway loop. Staying below it shows that
    // the game ended by itself.
    m_window.m_closeAfter = 5000;
    EXPECT_EQ(m_level->PlayLevel(1, 1), 1);
    EXPECT_EQ(Status().m_lives, 1);
    EXPECT_LT(m_window.m_presents, 5000u);
}

TEST_F(GLevelHeroTest, WalkingOffALedgeCrouchedFallsFromSpeedFour)
{
    // Ground under columns 0 to 3 only: crouch-walking right, he steps off into the shaft.
    MakeLevel("", {Rows(12, "............"),
                   Grid({Rows(10, "............"), Rows(2, "####........")}),
                   {},
                   {},
                   {},
                   Grid({Rows(9, "............"), {".H.........W"}, Rows(2, "............")})});
    // Down crouches him at frame 0, and Right from frame 2 crouch-walks him toward the edge of
    // column 3.
    Begin("0: press Down\n2: press Right\n");
    int frames = 0;
    // The loop runs until he drops into the shaft, with 200 frames as a bound.
    while (Hero().state != kHeroFalling && frames++ < 200)
        Frames();
    ASSERT_EQ(Hero().state, kHeroFalling);
    EXPECT_EQ(Hero().animation, kHeroCrouch);
    EXPECT_EQ(Hero().speed, 4.0f);
    Frames();
    // His speed rises from 4.0 to 4.75 in his first frame of falling.
    EXPECT_EQ(Hero().speed, 4.75f);
}

TEST_F(GLevelHeroTest, InputThatDoesNothingLetsHimIdle)
{
    // Up and Down together while standing move him nowhere: after 50 ms he idles.
    MakeFloorLevel();
    // Five frames of input that cancels out are enough for the standing hero to switch to the idle
    // animation.
    Begin("0: press Up, press Down\n");
    Frames(5);
    EXPECT_EQ(Hero().state, kHeroStanding);
    EXPECT_EQ(Hero().animation, kHeroIdle);
}

TEST_F(GLevelHeroTest, SteeringAFallIsInput)
{
    // Steering left while he lands: the landing frame is not an idle one.
    MakeFloorLevel();
    Begin("0: press Left\n");
    // y, drawY and fallStartY are all raised together by 100, so he falls 100 pixels. That is
    // below the 192 that does harm, so he lands unhurt.
    Hero().state = kHeroFalling;
    Hero().fallStartY = Hero().y - 100;
    Hero().y -= 100;
    Hero().drawY -= 100;
    int frames = 0;
    while (Hero().state == kHeroFalling && frames++ < 100)
        Frames();
    ASSERT_EQ(Hero().state, kHeroStanding);
    // Holding Left through the landing counts as input, so the idle time is not counting up.
    EXPECT_EQ(Hero().idleTime, 0);
}
