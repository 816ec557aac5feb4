// The Jungle Hunt played frame by frame on recording pictures: the run-up, jumping and
// crouching, the death and its timeline, the banana, the rocks, and the two results.
#include "game/minigames/CJungleHunt.h"

#include "MiniGameFixture.h"
#include "game/GGame.h"
#include "game/GLevel.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
class CJungleHuntTest : public MiniGameFixture
{
protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        m_level = std::make_unique<GLevel>(&m_display);
        m_level->LoadLevelPictures(2);
        m_tiles = m_game->LoadDataPicture("tiles1.tga", false);
        m_wheel = m_game->LoadDataPicture("wheel.tga", false);
        m_hunt = std::make_unique<CJungleHunt>(Parts());
    }
    void TearDown() override
    {
        m_hunt.reset();
        m_level.reset();
        MiniGameFixture::TearDown();
    }

    // Plays until the end or the window closes after maxFrames; each(frame, state) runs at the
    // end of every frame and may end the run by returning false.
    int32_t Play(uint32_t maxFrames, const std::function<bool(uint32_t, CJungleHuntState&)>& each)
    {
        return PlayWith(*m_hunt, maxFrames, each);
    }
    int32_t PlayWith(CJungleHunt& hunt, uint32_t maxFrames,
                     const std::function<bool(uint32_t, CJungleHuntState&)>& each)
    {
        m_display.m_closeAfter = maxFrames;
        hunt.SetFrameObserver(
            [&]
            {
                if (!each(m_display.m_presents, hunt.GetState()))
                    m_display.m_closeAfter = m_display.m_presents + 1;
            });
        return hunt.Run();
    }

    CMinigameParts Parts()
    {
        CMinigameParts parts;
        parts.display = &m_display;
        parts.status = m_status.get();
        parts.health = m_health.get();
        parts.tiles = m_tiles.get();
        parts.wheel = m_wheel.get();
        parts.level = m_level.get();
        return parts;
    }

    static void ClearRocks(CJungleHuntState& s)
    {
        for (CJungleRock& rock : s.rocks)
            rock.active = false;
    }

    std::vector<GraphicCall> BananaBlits() const
    {
        std::vector<GraphicCall> blits;
        for (const GraphicCall& call : FindPicture("banana.tga")->CallsOf("BlitAlphaRotateScale"))
            if (call.args[2] == 26) // the banana itself, not the ring's sparkles
                blits.push_back(call);
        return blits;
    }

    std::unique_ptr<GLevel> m_level;
    std::unique_ptr<KGraphic> m_tiles;
    std::unique_ptr<KGraphic> m_wheel;
    std::unique_ptr<CJungleHunt> m_hunt;
};
} // namespace

TEST_F(CJungleHuntTest, TheTilesPictureIsSmoothedForTheSlope)
{
    ASSERT_FALSE(static_cast<RecordingGraphic*>(m_tiles.get())->m_smooth);
    Play(1, [](uint32_t, CJungleHuntState&) { return false; });
    EXPECT_TRUE(static_cast<RecordingGraphic*>(m_tiles.get())->m_smooth);
}

TEST_F(CJungleHuntTest, StandsStillWithoutKeysThenRightReachesFullSpeedInSixFrames)
{
    std::vector<float> speeds;
    const int32_t result = Play(0,
                                [&](uint32_t frame, CJungleHuntState& s)
                                {
                                    ClearRocks(s);
                                    if (frame < 30)
                                    {
                                        EXPECT_EQ(s.distance, 0) << frame;
                                        EXPECT_EQ(s.heroX, 150) << frame;
                                        EXPECT_EQ(s.groundScroll, 0) << frame;
                                    }
                                    if (frame == 29)
                                        HoldKeys("Right");
                                    if (frame >= 30)
                                        speeds.push_back(s.speed);
                                    return frame < 40;
                                });
    EXPECT_EQ(result, CJungleHunt::kFailed); // the window was closed
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
    EXPECT_EQ(speeds, expected);
}

TEST_F(CJungleHuntTest, DownWinsOverUpAndNeitherWorksInTheAir)
{
    HoldKeys("Up Down");
    Play(0,
         [&](uint32_t frame, CJungleHuntState& s)
         {
             ClearRocks(s);
             if (frame < 5)
             {
                 EXPECT_TRUE(s.crouching) << frame;
                 EXPECT_EQ(s.heroY, 365) << frame;
                 EXPECT_EQ(s.speedY, 0) << frame;
             }
             if (frame == 4)
                 // Started from here, step k is seen by frame 4 + k.
                 StartScript("1: press Up\n"
                             "2: release Up, press Down\n" // crouch in the air: no
                             "11: press Up\n");            // jump again in the air: no
             if (frame >= 5 && frame < 25)
             {
                 EXPECT_FALSE(s.crouching) << frame;
                 EXPECT_LT(s.heroY, 365) << frame;
                 // One take-off only: gravity alone changes the vertical speed.
                 EXPECT_NEAR(s.speedY, -10 + 0.45f * float(frame - 4), 1e-4) << frame;
             }
             if (frame == 25)
                 HoldKeys("Down");
             if (frame == 60)
             {
                 // Landed with Down held: now he crouches.
                 EXPECT_EQ(s.heroY, 365);
                 EXPECT_TRUE(s.crouching);
                 EXPECT_EQ(s.heroBox.y1, 365 + 26);
             }
             return frame < 60;
         });
}

TEST_F(CJungleHuntTest, DeathAtHealth100DrainsAfterTheAnimationThenFadesBeforeTheLifeGoes)
{
    m_status->m_health = 100;
    uint32_t hitFrame = 0;
    struct Seen
    {
        float runFrame;
        int32_t health;
        int32_t lives;
        float fade;
        int32_t lossCounter;
    };
    std::vector<Seen> seen;
    Play(4000,
         [&](uint32_t frame, CJungleHuntState& s)
         {
             // Standing still, sooner or later a rock rolls into him.
             if (hitFrame == 0 && s.hit)
                 hitFrame = frame;
             if (hitFrame != 0)
                 seen.push_back(
                     {s.runFrame, m_status->m_health, m_status->m_lives, s.fade, m_health->GetLossCounter()});
             return hitFrame == 0 || frame < hitFrame + 140;
         });
    ASSERT_NE(hitFrame, 0u);
    ASSERT_GE(seen.size(), 131u);
    EXPECT_EQ(seen[0].runFrame, 0);
    for (size_t i = 1; i < 84; ++i)
    {
        EXPECT_EQ(seen[i].runFrame, 0.5f * float(i)) << i;
        EXPECT_EQ(seen[i].health, 100) << i;
    }
    // After the 84-frame animation, 4 a frame: 25 frames to empty.
    for (size_t i = 84; i <= 108; ++i)
    {
        EXPECT_EQ(seen[i].runFrame, 42);
        EXPECT_EQ(seen[i].health, 100 - 4 * int32_t(i - 83)) << i;
        EXPECT_EQ(seen[i].fade, 1) << i;
    }
    // Then the screen fades out over 20 frames and the life goes with the last.
    for (size_t i = 109; i < 128; ++i)
    {
        EXPECT_GT(seen[i].fade, 0) << i;
        EXPECT_LT(seen[i].fade, 1) << i;
        EXPECT_EQ(seen[i].lives, 3) << i;
    }
    EXPECT_EQ(seen[128].lives, 2);
    EXPECT_EQ(seen[127].lossCounter, 0);
    EXPECT_EQ(seen[128].lossCounter, GHealth::kAnimationStart); // frozen while the screen fades in
    // A new run: back at the start, health refilling 4 a frame, fading in.
    EXPECT_EQ(seen[128].fade, 0.05f);
    EXPECT_EQ(seen[129].health, 4);
    EXPECT_EQ(seen[130].health, 8);
    EXPECT_FLOAT_EQ(seen[130].fade, 0.15f);
}

TEST_F(CJungleHuntTest, NoBananaAtFullHealthAndOneOnScreenVanishesWhenHealthIsFull)
{
    uint32_t firstBanana = 0;
    size_t blitsWhenFull = 0;
    size_t blitsAtEnd = 0;
    Play(0,
         [&](uint32_t frame, CJungleHuntState& s)
         {
             ClearRocks(s);
             if (frame == 400)
             {
                 EXPECT_TRUE(BananaBlits().empty());
                 EXPECT_EQ(s.bananaCounter, 0);
                 m_status->m_health = 200;
             }
             if (frame > 400 && firstBanana == 0 && !BananaBlits().empty())
                 firstBanana = frame;
             if (frame == 750)
             {
                 m_status->m_health = kFullHealth;
                 blitsWhenFull = BananaBlits().size();
             }
             blitsAtEnd = BananaBlits().size();
             return frame < 800;
         });
    // The counter runs only while he is hurt: 300 frames from 401.
    EXPECT_EQ(firstBanana, 700u);
    EXPECT_EQ(blitsWhenFull, 51u);
    EXPECT_EQ(blitsAtEnd, blitsWhenFull);
}

TEST_F(CJungleHuntTest, EatingTheBananaHealsSeventyTwoOverEighteenFrames)
{
    m_status->m_health = 100;
    uint32_t eaten = 0;
    std::vector<int32_t> health;
    Play(3000,
         [&](uint32_t frame, CJungleHuntState& s)
         {
             ClearRocks(s);
             if (eaten == 0 && s.ringRadius == 0)
                 eaten = frame;
             if (eaten != 0)
             {
                 health.push_back(m_status->m_health);
                 return frame < eaten + 30;
             }
             // Walk under the banana once it shows, and jump into it.
             if (s.bananaCounter >= 300)
             {
                 const float centre = s.heroX + 35;
                 const float banana = float(s.bananaX + 13);
                 if (centre < banana - 4)
                     HoldKeys("Right");
                 else if (centre > banana + 4)
                     HoldKeys("Left");
                 else
                     HoldKeys("Up");
             }
             return true;
         });
    ASSERT_NE(eaten, 0u);
    EXPECT_EQ(health.front(), 100);
    EXPECT_EQ(health[18], 172);
    EXPECT_EQ(health.back(), 172);
}

TEST_F(CJungleHuntTest, ARockSpawnedWithin200PixelsOfTheOtherIsPushed300Further)
{
    int pushed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        // The rocks of a run are drawn before the run seeds the generator from the clock.
        std::srand(seed);
        const int x0 = std::rand() % 150 + 800;
        std::rand();
        std::rand();
        const int x1 = std::rand() % 150 + 1100;
        const int expected = x1 - x0 <= 200 ? x1 + 300 : x1;
        pushed += expected != x1;

        std::srand(seed);
        CJungleHunt hunt(Parts()); // a new one: the first rock is compared with the other's last place
        PlayWith(hunt, 0,
                 [&](uint32_t, CJungleHuntState& s)
                 {
                     // One frame in: both have moved 2.5 to the left.
                     EXPECT_EQ(s.rocks[0].x, float(x0) - 2.5f) << seed;
                     EXPECT_EQ(s.rocks[1].x, float(expected) - 2.5f) << seed;
                     EXPECT_TRUE(s.rocks[0].active);
                     EXPECT_FALSE(s.rocks[1].active); // the second joins at 2500
                     return false;
                 });
        m_display.m_quit = false;
    }
    EXPECT_GT(pushed, 0);
    EXPECT_LT(pushed, 40);
}

TEST_F(CJungleHuntTest, LosingTheLastLifeFailsAndSoDoesClosingTheWindow)
{
    m_status->m_lives = 1;
    uint32_t frames = 0;
    EXPECT_EQ(Play(5000,
                   [&](uint32_t frame, CJungleHuntState&)
                   {
                       frames = frame;
                       return true;
                   }),
              CJungleHunt::kFailed);
    EXPECT_LT(frames + 1, 5000u); // lost, not closed
    EXPECT_EQ(m_status->m_lives, 1);
    EXPECT_EQ(m_status->m_health, 0);

    m_display.m_quit = false;
    m_display.m_presents = 0;
    m_status->m_lives = 3;
    m_status->m_health = kFullHealth;
    EXPECT_EQ(Play(10, [](uint32_t, CJungleHuntState&) { return true; }), CJungleHunt::kFailed);
    EXPECT_EQ(m_display.m_presents, 10u);
    EXPECT_EQ(m_status->m_lives, 3);
}
