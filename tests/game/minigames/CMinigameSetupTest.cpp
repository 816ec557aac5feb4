// The one set-up the campaign and the harness play every mini-game through: the stage begins
// before the mini-game is made (the puzzle seeds from the clock as it is made), the caller sees
// it before its first frame, and a stage that cannot begin plays nothing.
#include "game/minigames/CMinigameSetup.h"

#include "MiniGameFixture.h"
#include "game/GGame.h"

#include <string>
#include <vector>

namespace
{
class CMinigameSetupTest : public MiniGameFixture
{
protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        m_game->CreateHeroStatus();
        m_game->CreateHealth();
        m_game->GetHeroStatus()->m_lives = kMaxLives;
        m_game->GetHeroStatus()->m_health = kFullHealth;
    }

    // Plays kind for one frame (the window then closes) and lists what happened, in order.
    std::vector<std::string> PlayOneFrame(CMinigameKind kind, bool begins, int32_t& result)
    {
        std::vector<std::string> events;
        CMinigameHooks hooks;
        hooks.begin = [&]
        {
            events.push_back("begin");
            return begins;
        };
        hooks.made = [&](CMinigame& minigame)
        {
            events.push_back("made");
            minigame.SetFrameObserver([&] { events.push_back("frame"); });
        };
        m_display.m_quit = false;
        m_display.m_closeAfter = m_display.m_presents + 1;
        result = RunMinigame(*m_game, &m_display, kind, hooks);
        return events;
    }
};

constexpr CMinigameKind kKinds[] = {CMinigameKind::JungleHunt, CMinigameKind::PteroRaid,
                                    CMinigameKind::ElevatorPuzzle};
} // namespace

TEST_F(CMinigameSetupTest, TheStageBeginsBeforeTheMinigameIsMadeAndSeesItBeforeItsFirstFrame)
{
    for (CMinigameKind kind : kKinds)
    {
        SCOPED_TRACE(GetMinigameName(kind));
        int32_t result = 0;
        EXPECT_EQ(PlayOneFrame(kind, true, result), (std::vector<std::string>{"begin", "made", "frame"}));
        EXPECT_EQ(result, CMinigame::kFailed); // the window closed
    }
}

TEST_F(CMinigameSetupTest, AStageThatCannotBeginPlaysNothingAndFails)
{
    for (CMinigameKind kind : kKinds)
    {
        SCOPED_TRACE(GetMinigameName(kind));
        const uint32_t presents = m_display.m_presents;
        int32_t result = 0;
        EXPECT_EQ(PlayOneFrame(kind, false, result), std::vector<std::string>{"begin"});
        EXPECT_EQ(result, CMinigame::kFailed);
        EXPECT_EQ(m_display.m_presents, presents);
    }
}

TEST_F(CMinigameSetupTest, EachMinigameIsFoundByItsStageName)
{
    for (CMinigameKind kind : kKinds)
    {
        CMinigameKind found{};
        EXPECT_TRUE(ParseMinigameName(GetMinigameName(kind), found));
        EXPECT_EQ(found, kind);
    }
    CMinigameKind found{};
    EXPECT_FALSE(ParseMinigameName("pong", found));
}
