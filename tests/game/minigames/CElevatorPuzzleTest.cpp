// The elevator puzzle played frame by frame on recording pictures: patterns that never start
// solved, the switches and their cooldown, dead switches while the elevator moves, being caught
// by the triceratops, and winning.
#include "game/minigames/CElevatorPuzzle.h"

#include "MiniGameFixture.h"
#include "engine/KClock.h"
#include "game/GGame.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
class CElevatorPuzzleTest : public MiniGameFixture
{
protected:
    void TearDown() override
    {
        // The cooldown is the module's: let it run out so the next test starts fresh.
        while (CElevatorPuzzle::GetSwitchCooldown() > 0)
            PlayFrames(1);
        MiniGameFixture::TearDown();
    }

    // Plays a new puzzle until the end or until each(frame, state), run at the end of every
    // frame, says stop.
    int32_t Play(const std::function<bool(uint32_t, CElevatorPuzzleState&)>& each)
    {
        CElevatorPuzzle puzzle({&m_display, m_status.get(), m_health.get()});
        const uint32_t start = m_display.m_presents;
        puzzle.SetFrameObserver(
            [&]
            {
                if (!each(m_display.m_presents - start, puzzle.GetState()))
                    m_display.m_closeAfter = m_display.m_presents + 1;
            });
        m_display.m_quit = false;
        m_display.m_closeAfter = 0;
        return puzzle.Run();
    }
    void PlayFrames(uint32_t count)
    {
        Play([&](uint32_t frame, CElevatorPuzzleState&) { return frame + 1 < count; });
    }
};
} // namespace

TEST_F(CElevatorPuzzleTest, APatternNeverStartsSolved)
{
    int fallbacks = 0;
    for (int32_t t = 0; t < 200; ++t)
    {
        SetClockSource(ClockSource::Virtual);
        WaitMilliseconds(t, false);
        // The pattern the clock gives; when it is already solved, every try gives it again.
        std::srand(uint32_t(t));
        std::array<bool, 4> lamps{};
        std::array<bool, 4> target{};
        for (size_t i = 0; i < 4; ++i)
        {
            std::rand();
            lamps[i] = std::rand() % 2 == 1;
            target[i] = std::rand() % 2 == 1;
        }
        Play(
            [&](uint32_t, CElevatorPuzzleState& s)
            {
                EXPECT_NE(s.lamps, s.target) << t;
                EXPECT_EQ(s.state, 1);
                if (lamps == target)
                {
                    ++fallbacks;
                    EXPECT_EQ(s.lamps, (std::array<bool, 4>{true, false, false, false})) << t;
                    EXPECT_EQ(s.target, (std::array<bool, 4>{false, true, true, false})) << t;
                }
                else
                {
                    EXPECT_EQ(s.lamps, lamps) << t;
                    EXPECT_EQ(s.target, target) << t;
                }
                return false;
            });
    }
    EXPECT_GT(fallbacks, 0);
}

TEST_F(CElevatorPuzzleTest, ASwitchReactsOnceInFiftyOneFramesAndTheElevatorWaitsForTheMatch)
{
    // Under switch 1 (x 320 to 355), jumping all the time.
    std::vector<uint32_t> toggles;
    std::array<bool, 4> previous{};
    Play(
        [&](uint32_t frame, CElevatorPuzzleState& s)
        {
            if (frame == 0)
            {
                previous = s.lamps;
                // Make sure no jump matches the pattern: the elevator must stay up.
                s.target = s.lamps;
                s.target[0] = !s.target[0];
                s.heroX = 300;
                HoldKeys("Up");
            }
            else if (s.lamps != previous)
            {
                EXPECT_EQ(s.lamps[1], !previous[1]);
                toggles.push_back(frame);
                EXPECT_EQ(CElevatorPuzzle::GetSwitchCooldown(), CElevatorPuzzle::kSwitchCooldown);
                previous = s.lamps;
            }
            EXPECT_EQ(s.elevatorY, -67) << frame;
            EXPECT_EQ(s.elevatorSpeed, 0) << frame;
            return frame < 400;
        });
    ASSERT_GE(toggles.size(), 3u);
    // The first jump's own contact lasts 35 frames: one toggle; then the cooldown decides.
    EXPECT_EQ(toggles[0], 5u);
    for (size_t i = 1; i < toggles.size(); ++i)
        EXPECT_GE(toggles[i] - toggles[i - 1], 51u) << i;
    EXPECT_EQ(toggles[1] - toggles[0], 51u);
}

TEST_F(CElevatorPuzzleTest, OnceTheElevatorMovesSwitchesClickButTheLampsStay)
{
    std::array<bool, 4> matched{};
    bool clicked = false;
    const int32_t result = Play(
        [&](uint32_t frame, CElevatorPuzzleState& s)
        {
            if (frame == 0)
            {
                s.target = s.lamps; // solved: the next frame's check starts the elevator
                matched = s.lamps;
                s.heroX = 450; // under switch 2
            }
            if (frame == 1)
            {
                EXPECT_EQ(s.state, -1);
                EXPECT_EQ(s.elevatorSpeed, 1);
                HoldKeys("Up");
            }
            if (frame > 1)
            {
                EXPECT_EQ(s.lamps, matched) << frame;
                clicked = clicked || CElevatorPuzzle::GetSwitchCooldown() == CElevatorPuzzle::kSwitchCooldown;
                // The triceratops turns back.
                EXPECT_LT(s.triceratopsX, -50);
            }
            if (frame == 40)
                HoldKeys("");
            return frame < 2000;
        });
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, CElevatorPuzzle::kPassed);
    // Down 352 pixels at 1 a frame, the cheer over 136 frames, then 20 frames of fade, the first of
    // them the cheer's last.
    EXPECT_EQ(m_display.m_presents, 2u + 352 + 136 + 20 - 1);
}

TEST_F(CElevatorPuzzleTest, CaughtByTheTriceratopsTheHeroDiesAndANewPuzzleStarts)
{
    m_status->m_lives = 2;
    bool wasCaught = false;
    float wheelFrame = 0;
    std::vector<uint32_t> restarts;
    std::vector<int32_t> livesAfter;
    const int32_t result = Play(
        [&](uint32_t frame, CElevatorPuzzleState& s)
        {
            if (s.caught)
            {
                EXPECT_GT(s.triceratopsX, 630);
                wheelFrame = s.wheelFrame;
            }
            else if (wasCaught)
            {
                restarts.push_back(frame);
                livesAfter.push_back(m_status->m_lives);
                EXPECT_NE(s.lamps, s.target);
                EXPECT_EQ(s.elevatorY, -67);
                EXPECT_EQ(s.heroX, 350);
            }
            wasCaught = s.caught;
            return restarts.size() < 2;
        });
    // Only a closed window ends it without the elevator coming down.
    EXPECT_EQ(result, CElevatorPuzzle::kFailed);
    ASSERT_EQ(restarts.size(), 2u);
    EXPECT_EQ(wheelFrame, 9); // the wheel was smashed
    // The last life goes; with none left the puzzle simply starts again.
    EXPECT_EQ(livesAfter, (std::vector<int32_t>{1, 1}));
    // About 2270 frames for the triceratops, 84 for the death, 20 for the fade.
    EXPECT_NEAR(double(restarts[1] - restarts[0]), 2272 + 103, 3);
}
