// The world digest the traces carry: the same play gives the same digest, and a one-step change
// to any part of the world (an enemy, a mechanism, the camera) changes it, even where the hero
// and the wheel do not notice.
#include "game/GStateDigest.h"
#include "LevelFixture.h"
#include "engine/KClock.h"
#include "game/minigames/CElevatorPuzzle.h"
#include "game/minigames/CJungleHunt.h"
#include "game/minigames/CPteroRaid.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
class GStateDigestTest : public LevelFixture
{
protected:
    // A busy room: a dinosaur, a spider, an acid drip, a plant, a lamp with its switch, fire,
    // a geyser and fruit, played for a few seconds so that everything has moved.
    void Play(int frames)
    {
        MakeLevel("[options]\nlights=1\nfire=1\ngeyser=1\n[nean]\nstartx=20\nstarty=538\n"
                  "[wheel]\nstartx=704\nstarty=64\n[dino1]\nstartx=400\nstarty=538\n",
                  {Grid({Rows(7, "............"),
                         {"...L........"},
                         {"..F......G.."},
                         {".../........"},
                         Rows(2, "............")}),
                   Grid({Rows(2, "............"),
                         {"...........#"},
                         Rows(7, "............"),
                         Rows(2, "############")}),
                   {},
                   {},
                   {},
                   Grid({Rows(2, "............"),
                         {"..S..A......"},
                         Rows(4, "............"),
                         {"......P....."},
                         {"............"},
                         {"........0..."},
                         Rows(2, "............")})});
        // The same clock and generator each time, as a replay starts.
        SetClockSource(ClockSource::Virtual);
        std::srand(1);
        Begin();
        Frames(frames);
    }
};
} // namespace

TEST_F(GStateDigestTest, TheSamePlayGivesTheSameDigest)
{
    Play(200);
    const uint64_t first = DigestLevelWorld(*m_level);
    Play(200);
    EXPECT_EQ(DigestLevelWorld(*m_level), first);
    Frames(1);
    EXPECT_NE(DigestLevelWorld(*m_level), first);
}

TEST_F(GStateDigestTest, AOneStepChangeAnywhereChangesTheDigest)
{
    struct Mutation
    {
        const char* what;
        std::function<void(GLevel&)> apply;
    };
    const std::vector<Mutation> mutations = {
        {"a dinosaur one pixel on", [](GLevel& l) { l.GetEnemies().dinosaurs[0].x += 1; }},
        {"a dinosaur's frame", [](GLevel& l) { l.GetEnemies().dinosaurs[0].frame += 0.0625f; }},
        {"the dinosaurs' freeze", [](GLevel& l) { l.GetEnemies().freezeTime += 1; }},
        {"a spider's wait", [](GLevel& l) { l.GetEnemies().spiders[0].wait += 1; }},
        {"an acid drop", [](GLevel& l) { l.GetEnemies().acidDrips[0].dropY += 1; }},
        {"a plant's shot", [](GLevel& l) { l.GetEnemies().plants[0].shotX += 1; }},
        {"a lamp's glow", [](GLevel& l) { l.GetMechanisms().lamps[0].intensity += 0.001f; }},
        {"a geyser's wait", [](GLevel& l) { l.GetMechanisms().geysers[0].wait += 1; }},
        {"the fruit countdown", [](GLevel& l) { l.GetMechanisms().fruit.countdown += 1; }},
        {"the elevator", [](GLevel& l) { l.GetMechanisms().elevator.y += 1; }},
        {"the wheel's velocity by its last bit",
         [](GLevel& l) { l.GetWheel().velocity = std::nextafter(l.GetWheel().velocity, 1.0f); }},
        {"the hero's idle time", [](GLevel& l) { l.GetHero().motion.idleTime += 1; }},
        {"the camera", [](GLevel& l) { l.SetCameraY(l.GetCameraY() + 1); }},
        {"the hero's lives", [](GLevel& l) { l.GetHero().status->m_lives -= 1; }},
    };
    for (const Mutation& m : mutations)
    {
        Play(120);
        const uint64_t before = DigestLevelWorld(*m_level);
        m.apply(*m_level);
        EXPECT_NE(DigestLevelWorld(*m_level), before) << m.what;
    }
}

TEST(GStateDigestMinigameTest, EachActorOfEachMinigameCounts)
{
    CJungleHuntState hunt;
    const uint64_t huntBefore = DigestMinigame(hunt);
    hunt.rocks[1].angle += 1;
    EXPECT_NE(DigestMinigame(hunt), huntBefore);

    CPteroRaidState raid;
    const uint64_t raidBefore = DigestMinigame(raid);
    raid.rocks[15].pieces[3].height += 1;
    EXPECT_NE(DigestMinigame(raid), raidBefore);

    CElevatorPuzzleState puzzle;
    const uint64_t puzzleBefore = DigestMinigame(puzzle);
    puzzle.flicker[3] += 1;
    EXPECT_NE(DigestMinigame(puzzle), puzzleBefore);
}

TEST(GStateDigestMinigameTest, FloatsArePrintedExactly)
{
    EXPECT_EQ(ExactFloat(3.0), "0x1.8p+1");
    EXPECT_EQ(ExactFloat(double(0.1f)), "0x1.99999ap-4");
    EXPECT_EQ(ExactFloat(0.0), "0x0p+0");
}
