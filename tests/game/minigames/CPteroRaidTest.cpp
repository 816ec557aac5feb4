// The pterodactyl raid played frame by frame on recording pictures: the first pterodactyl, the
// aimed drop, which rocks hurt, the goal, and the two results.
#include "game/minigames/CPteroRaid.h"

#include "MiniGameFixture.h"
#include "game/GGame.h"

#include <functional>

namespace
{
class CPteroRaidTest : public MiniGameFixture
{
protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        m_tiles = m_game->LoadDataPicture("tiles2.tga", false);
        m_raid = std::make_unique<CPteroRaid>(
            CMinigameParts{&m_display, m_status.get(), m_health.get(), m_tiles.get()});
    }
    void TearDown() override
    {
        m_raid.reset();
        MiniGameFixture::TearDown();
    }

    // Plays until the end or until each(frame, state), run at the end of every frame, says stop.
    int32_t Play(const std::function<bool(uint32_t, CPteroRaidState&)>& each)
    {
        m_raid->SetFrameObserver(
            [&]
            {
                if (!each(m_display.m_presents, m_raid->GetState()))
                    m_display.m_closeAfter = m_display.m_presents + 1;
            });
        return m_raid->Run();
    }

    // No more pterodactyls, so a test's own rocks are the only ones.
    static void ClearSky(CPteroRaidState& s)
    {
        for (CPterodactyl& p : s.pterodactyls)
            p.active = false;
        s.spawnTimer = 1000000;
    }

    static void DropRockAt(CPteroRaidState& s, int32_t x, float y)
    {
        CFallingRock& rock = s.rocks[0];
        rock = CFallingRock{};
        rock.active = true;
        rock.x = x;
        rock.y = y;
        rock.fallSpeed = 4;
    }

    std::unique_ptr<KGraphic> m_tiles;
    std::unique_ptr<CPteroRaid> m_raid;
};
} // namespace

TEST_F(CPteroRaidTest, TheTilesPictureIsSmoothed)
{
    EXPECT_TRUE(static_cast<RecordingGraphic*>(m_tiles.get())->m_smooth);
}

TEST_F(CPteroRaidTest, TheFirstPterodactylComesOnTheFirstFrame)
{
    Play(
        [&](uint32_t, CPteroRaidState& s)
        {
            const CPterodactyl& p = s.pterodactyls[0];
            EXPECT_TRUE(p.active);
            EXPECT_GE(p.speed, 1.5f);
            EXPECT_LE(p.speed, 3.0f);
            EXPECT_EQ(p.x, 800 - p.speed);
            EXPECT_EQ((p.y - 10) % 7, 0);
            EXPECT_FALSE(s.pterodactyls[1].active);
            EXPECT_GE(s.spawnTimer, 4000u);
            return false;
        });
}

TEST_F(CPteroRaidTest, AStillHeroGetsTheRockAimedAtHimWhenItFallsBelow441)
{
    // Frames of the first pterodactyl's cut countdown and drop, and where it was then.
    uint32_t cutFrame = 0;
    float cutX = 0;
    uint32_t dropFrame = 0;
    float dropX = 0;
    float lastY = 0;
    Play(
        [&](uint32_t frame, CPteroRaidState& s)
        {
            const CPterodactyl& p = s.pterodactyls[0];
            if (cutFrame == 0 && p.dropCountdown <= 128)
            {
                cutFrame = frame;
                cutX = p.x;
                // Cut where its rock, falling, would land on him: (492 - y) / 20 pixels of lead.
                EXPECT_LE(p.x + 48 - 400 - float((492 - p.y) / 20), 128);
                EXPECT_GT(p.x + p.speed + 48 - 400 - float((492 - p.y) / 20), 128);
            }
            if (dropFrame == 0 && p.dropCountdown == CPteroRaid::kDropped)
            {
                dropFrame = frame;
                dropX = p.x;
                EXPECT_TRUE(s.rocks[0].active);
                EXPECT_EQ(s.rocks[0].x, int32_t(p.x + 48));
                // Ahead of him, and well within reach.
                EXPECT_GT(s.rocks[0].x, 400);
                EXPECT_LT(s.rocks[0].x + 16, 400 + 60);
            }
            if (s.hit)
            {
                EXPECT_GT(s.rocks[0].y, 441);
                EXPECT_LE(lastY, 441); // one frame earlier it was still harmless
                EXPECT_EQ(s.rocks[0].breakCounter, 0);
                EXPECT_EQ(s.runFrame, 0);
                return false;
            }
            lastY = s.rocks[0].y;
            return frame < 2000;
        });
    ASSERT_NE(cutFrame, 0u);
    ASSERT_NE(dropFrame, 0u);
    // About 128 pixels after the cut.
    EXPECT_NEAR(cutX - dropX, 128, m_raid->GetState().pterodactyls[0].speed);
    EXPECT_TRUE(m_raid->GetState().hit);
}

TEST_F(CPteroRaidTest, PiecesOfABrokenRockNeverHurt)
{
    bool everHit = false;
    bool broke = false;
    Play(
        [&](uint32_t frame, CPteroRaidState& s)
        {
            ClearSky(s);
            if (frame == 0)
                DropRockAt(s, 470, 300);
            // Walk through the pieces as they burst.
            if (s.rocks[0].breakCounter != 0 && !broke)
            {
                broke = true;
                HoldKeys("Right");
            }
            everHit = everHit || s.hit;
            return frame < 300;
        });
    EXPECT_TRUE(broke);
    EXPECT_FALSE(everHit);
    EXPECT_GT(m_raid->GetState().heroX, 650);
}

TEST_F(CPteroRaidTest, AfterTheGoalNothingHitsAndTheHeroWalksOffIntoTheFade)
{
    HoldKeys("Right");
    uint32_t wonFrame = 0;
    bool everHit = false;
    const int32_t result = Play(
        [&](uint32_t frame, CPteroRaidState& s)
        {
            ClearSky(s);
            if (frame == 20)
            {
                s.distance = 4499;
                // A rock about to come down on his head as he crosses the line.
                DropRockAt(s, int32_t(s.heroX), 440);
            }
            if (wonFrame == 0 && s.won)
                wonFrame = frame;
            everHit = everHit || s.hit;
            return frame < 1000;
        });
    EXPECT_EQ(result, CPteroRaid::kPassed);
    EXPECT_EQ(wonFrame, 21u);
    EXPECT_FALSE(everHit);
    EXPECT_EQ(m_display.m_brightness, 0);
    EXPECT_GE(m_raid->GetState().heroX, 750);
}

TEST_F(CPteroRaidTest, ALostLifeStartsTheWalkAgainAndTheLastOneFails)
{
    m_status->m_lives = 2;
    int32_t livesSeen = 2;
    bool checkedReset = false;
    const int32_t result = Play(
        [&](uint32_t frame, CPteroRaidState& s)
        {
            if (m_status->m_lives != livesSeen)
            {
                livesSeen = m_status->m_lives;
                EXPECT_EQ(s.distance, 0);
                EXPECT_EQ(s.heroX, 400);
                EXPECT_TRUE(s.refill);
                EXPECT_FALSE(s.hit);
                EXPECT_EQ(s.fade, 0); // it keeps its value
                EXPECT_FALSE(s.pterodactyls[0].active);
                checkedReset = true;
            }
            return frame < 10000;
        });
    EXPECT_EQ(result, CPteroRaid::kFailed);
    EXPECT_TRUE(checkedReset);
    EXPECT_EQ(m_status->m_lives, 1);         // the last life is not taken
    EXPECT_LT(m_display.m_presents, 10000u); // lost, not closed
}
