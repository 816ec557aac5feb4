// The virtual clock, the display's refresh wait and the frame pacer's groups of three.
#include "engine/KClock.h"
#include "engine/KFramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class VirtualClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource(ClockSource::Virtual);
        ResetFramePacer();
    }
    void TearDown() override
    {
        SetPacerRefreshRate(0);
        SetPacerVerticalBlank(false);
        SetClockSource(ClockSource::Real);
    }

    // Runs one frame that works for workMs and returns its measured time, start mark to pace.
    uint32_t Frame(int32_t workMs)
    {
        MarkFrameStart();
        const uint32_t start = GetMilliseconds();
        WaitMilliseconds(workMs, false);
        PaceFrame();
        return GetMilliseconds() - start;
    }
};
} // namespace

TEST_F(VirtualClock, MovesOnlyWhenWaitedOn)
{
    EXPECT_EQ(GetMilliseconds(), 0u);
    WaitMilliseconds(25, true);
    EXPECT_EQ(GetMilliseconds(), 25u);
    WaitMilliseconds(-3, false);
    EXPECT_EQ(GetMilliseconds(), 25u);
}

TEST_F(VirtualClock, RefreshWaitKeepsSixtyPresentsASecond)
{
    std::vector<uint32_t> times;
    for (int i = 0; i < 61; ++i)
    {
        WaitForRefresh(60);
        times.push_back(GetMilliseconds());
    }
    for (int i = 1; i <= 60; ++i)
        EXPECT_TRUE(times[i] - times[i - 1] == 16u || times[i] - times[i - 1] == 17u) << i;
    EXPECT_EQ(times[60] - times[0], 1000u);
    EXPECT_EQ(GetPresentCount(), 61u);
    // A frame that already took longer than a period is not held back further.
    WaitMilliseconds(40, false);
    const uint32_t before = GetMilliseconds();
    WaitForRefresh(60);
    EXPECT_EQ(GetMilliseconds(), before);
}

TEST_F(VirtualClock, PacerFillsEachGroupOfThreeToWholeRefreshPeriods)
{
    SetPacerRefreshRate(60);
    SetPacerVerticalBlank(false);
    // Quick frames are held to 16, 33 and 50 ms over a group, then the group starts afresh.
    const uint32_t quick[] = {Frame(2), Frame(2), Frame(2), Frame(2)};
    EXPECT_EQ(quick[0], 16u);
    EXPECT_EQ(quick[0] + quick[1], 33u);
    EXPECT_EQ(quick[0] + quick[1] + quick[2], 50u);
    EXPECT_EQ(quick[3], 16u);
    // A slow first frame leaves less to wait for the second.
    ResetFramePacer();
    EXPECT_EQ(Frame(30), 30u);
    EXPECT_EQ(Frame(1), 3u);
    EXPECT_EQ(Frame(1), 17u);
}

TEST_F(VirtualClock, PacingIsOffWithoutARateOrWithTheVerticalBlank)
{
    SetPacerRefreshRate(0);
    EXPECT_EQ(Frame(2), 2u);
    SetPacerRefreshRate(60);
    SetPacerVerticalBlank(true);
    EXPECT_EQ(Frame(2), 2u);
}

TEST(RealClock, WaitSpinsAtLeastTheDuration)
{
    SetClockSource(ClockSource::Real);
    const uint32_t start = GetMilliseconds();
    WaitMilliseconds(5, false);
    EXPECT_GE(GetMilliseconds() - start, 5u);
}
