// The mini-games played as the command line's --minigame plays them, from the harness's start
// on the virtual clock: the solution scripts in assets/minigames win, and standing still loses.
#include "app/MinigameHarness.h"

#include "MiniGameFixture.h"
#include "engine/KClock.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// Reads assets/minigames/NAME.txt under GRAVOLITH_SOURCE_DIR, or under the current folder when
// that is unset; a missing file gives "", which the first test rejects with ASSERT_FALSE.
std::string ReadSolution(const char* name)
{
    const char* source = std::getenv("GRAVOLITH_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/assets/minigames/" + name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptedRunsTest : public MiniGameFixture
{
protected:
    // result is what PlayMinigame returns, frames is the last observed frame number plus one,
    // lives is read after the run, and everHit records whether any frame showed a hit or a catch.
    struct Played
    {
        int32_t result = 0;
        uint32_t frames = 0;
        int32_t lives = 0;
        bool everHit = false;
    };

    Played Play(CMinigameKind kind, const std::string& script, uint32_t maxFrames)
    {
        Played played;
        MinigameRun run;
        run.kind = kind;
        run.script = script;
        // Checks whichever state pointers the frame carries, and counts the elevator's "caught" as
        // a hit too.
        run.observer = [&](const MinigameFrame& frame)
        {
            played.frames = frame.number + 1;
            if (frame.jungleHunt)
                played.everHit = played.everHit || frame.jungleHunt->hit;
            if (frame.pteroRaid)
                played.everHit = played.everHit || frame.pteroRaid->hit;
            if (frame.elevatorPuzzle)
                played.everHit = played.everHit || frame.elevatorPuzzle->caught;
        };
        // m_presents keeps counting across plays within one test, so the limit is set relative to
        // its current value: maxFrames more presents, then the window closes.
        m_display.m_closeAfter = m_display.m_presents + maxFrames;
        played.result = PlayMinigame(*m_game, &m_display, run);
        // Lives are read from the game's hero status rather than m_status.
        played.lives = m_game->GetHeroStatus()->m_lives;
        return played;
    }
};
} // namespace

// Each game must win (3) with no hit and all three lives, and must stop before 8000 frames, so the
// result comes from the game itself and not from the window closing.
TEST_F(ScriptedRunsTest, TheSolutionScriptsWinUntouched)
{
    for (CMinigameKind kind :
         {CMinigameKind::JungleHunt, CMinigameKind::PteroRaid, CMinigameKind::ElevatorPuzzle})
    {
        const std::string script = ReadSolution(GetMinigameName(kind));
        ASSERT_FALSE(script.empty()) << GetMinigameName(kind);
        const Played played = Play(kind, script, 8000);
        EXPECT_EQ(played.result, 3) << GetMinigameName(kind);
        EXPECT_FALSE(played.everHit) << GetMinigameName(kind);
        EXPECT_EQ(played.lives, 3) << GetMinigameName(kind);
        EXPECT_LT(played.frames, 8000u) << GetMinigameName(kind);
    }
}

TEST_F(ScriptedRunsTest, StandingStillLosesEveryLife)
{
    // The run and the raid fail; the puzzle only ever restarts, until the window closes.
    for (CMinigameKind kind : {CMinigameKind::JungleHunt, CMinigameKind::PteroRaid})
    {
        // With no input, the run and the raid must return 1 with one life left, and must end
        // before 20000 frames on their own.
        const Played played = Play(kind, "", 20000);
        EXPECT_EQ(played.result, 1) << GetMinigameName(kind);
        EXPECT_EQ(played.lives, 1) << GetMinigameName(kind);
        EXPECT_LT(played.frames, 20000u) << GetMinigameName(kind);
    }
    // The puzzle never ends by itself, so it runs the full 5000 frames and the window closes it.
    const Played puzzle = Play(CMinigameKind::ElevatorPuzzle, "", 5000);
    EXPECT_EQ(puzzle.result, 1);
    EXPECT_EQ(puzzle.frames, 5000u);
    EXPECT_EQ(puzzle.lives, 1); // caught twice in 5000 frames
}

TEST_F(ScriptedRunsTest, TheSwitchWalkWinsWhateverThePattern)
{
    // The walk flips one switch at a time through all sixteen patterns, so it finds any target.
    const std::string script = ReadSolution("elevator");
    std::set<int> differences;
    for (uint32_t t = 0; t < 24; ++t)
    {
        // Each of the 24 runs waits t milliseconds on the virtual clock before the puzzle is
        // built; the check at 576 expects at least 8 distinct starting differences, so the
        // starting pattern follows that time.
        SetClockSource(ClockSource::Virtual);
        WaitMilliseconds(int32_t(t), false);
        CElevatorPuzzle puzzle({&m_display, m_status.get(), m_health.get()});
        bool first = true;
        puzzle.SetFrameObserver(
            [&]
            {
                if (first)
                {
                    int difference = 0;
                    // Bit i is set when lamp i differs from target i; lamps 1,0,1,1 against target
                    // 1,1,1,0 differ at i=1 and i=3, which gives 2+8 = 10.
                    for (size_t i = 0; i < 4; ++i)
                        difference |= (puzzle.GetState().lamps[i] != puzzle.GetState().target[i]) << i;
                    differences.insert(difference);
                    first = false;
                }
            });
        // The script, lives, quit flag and close limit are reset for every run, because the
        // previous run changed each of them.
        StartScript(script);
        m_status->m_lives = 3;
        m_display.m_quit = false;
        m_display.m_closeAfter = m_display.m_presents + 3000;
        EXPECT_EQ(puzzle.Run(), 3) << t;
        EXPECT_EQ(m_status->m_lives, 3) << t;
    }
    EXPECT_GE(differences.size(), 8u);
}
