// The mechanisms through the level's frame: the geyser's jet by counter and its lift, the
// elevator's rows and its rider, the lamp switch and the swarm flying in, and the fruit's offer
// cycle and effects.
#include "LevelFixture.h"

#include <cmath>

namespace
{
// Fixture that builds a 12-column room. Any of its background, ground or object layers can be
// replaced, and an INI string can switch mechanisms on or place objects.
class GLevelMechanismsTest : public LevelFixture
{
protected:
    // A floor at row 10, hero start in column 1 and the wheel in column 10, unless placed by the INI.
    void MakeRoom(const std::string& ini, const std::vector<std::string>& back, std::string objectRow = "",
                  const std::vector<std::string>& ground = {})
    {
        // An empty object row means the default room: hero in column 1, wheel in column 10.
        if (objectRow.empty())
            objectRow = ".H........W.";
        // The background and the ground are replaced only when a non-empty grid is passed.
        MakeLevel(ini, {back.empty() ? Rows(12, "............") : back,
                        ground.empty() ? Grid({Rows(10, "............"), Rows(2, "############")}) : ground,
                        {},
                        {},
                        {},
                        Grid({Rows(9, "............"), {objectRow}, Rows(2, "............")})});
    }
};
} // namespace

TEST_F(GLevelMechanismsTest, GeyserJetRisesAndSinksByItsCounterAndLiftsTheWheel)
{
    std::vector<std::string> back = Rows(12, "............");
    // A 'G' at row 9, column 6 places the geyser. The object row puts the wheel in the same
    // column, directly above it.
    back[9] = "......G.....";
    MakeRoom("[options]\ngeyser=1\n", back, ".H....W.....");
    Begin();
    Frames(30);
    GGeyserState& geyser = m_level->GetMechanisms().geysers[0];
    ASSERT_GT(geyser.wait, 4000); // at least 5000 ms from the reset
    // Setting wait to 0 starts the eruption in the next frame, so the counter can be followed from
    // 0.
    geyser.wait = 0;
    const int32_t wheelY = Wheel().y;
    ASSERT_EQ(wheelY, 9 * 64);
    std::vector<int32_t> jets;
    int32_t firstLift = -1;
    // The counter must advance by exactly one per frame. The jet height is recorded after each
    // frame, and firstLift keeps the first counter at which the wheel's y changed.
    for (int32_t counter = 0; counter <= 285; ++counter)
    {
        ASSERT_EQ(geyser.counter, counter);
        Frames();
        jets.push_back(geyser.jetHeight);
        if (firstLift < 0 && Wheel().y != wheelY)
            firstLift = counter;
    }
    // The jet's top is truncated from the level's y, so its height rounds up.
    for (int32_t c = 0; c < 285; ++c)
    {
        // Below counter 195 the angle is (c − 150) × 2 degrees, and from 195 it is c − 105. At c =
        // 155, 128 sin 10° = 22.2, which rounds up to 23. At c = 284, 128 sin 179° = 2.2, which
        // becomes 3. The 1e-9 keeps exact whole heights from rounding up.
        const double angle = c < 195 ? (c - 150) * 2 : c - 195 + 90;
        const int32_t expected = c < 155 ? 0 : int32_t(std::ceil(128 * std::sin(angle * M_PI / 180) - 1e-9));
        EXPECT_EQ(jets[size_t(c)], expected) << c;
    }
    EXPECT_EQ(jets[154], 0);
    EXPECT_EQ(jets[155], 23);
    EXPECT_EQ(jets[195], 128);
    EXPECT_EQ(jets[284], 3);
    EXPECT_EQ(firstLift, 156); // taken at 155, raised from the next rise on
    // After the cycle the geyser is reset: a new wait of at least 5000 ms, the counter back at 0
    // and no jet.
    EXPECT_GE(geyser.wait, 5000);
    EXPECT_EQ(geyser.counter, 0);
    EXPECT_EQ(geyser.jet, nullptr);
}

TEST_F(GLevelMechanismsTest, ElevatorCarriesTheHeroDownToItsStopRow)
{
    // The same room is played twice: once with the hero beside the elevator at x 64, and once on
    // it at x 320.
    for (const bool onIt : {false, true})
    {
        // The cabin's floor is at 153 + 167 = 320, the top of row 5; its stop is 665.
        MakeLevel("[options]\nelevator=1\n[nean]\nstartx=" + std::string(onIt ? "320" : "64") +
                      "\nstarty=200\n[elevator]\nstartx=320\nstarty=130\nstopy=700\nropebasey=0\n",
                  {Rows(16, "............"),
                   Grid({Rows(5, "............"),
                         {"###........."},
                         Rows(8, "............"),
                         Rows(2, "############")}),
                   {},
                   {},
                   {},
                   Grid({Rows(13, "............"), {"..........W."}, Rows(2, "............")})});
        Begin();
        EXPECT_EQ(m_level->GetMechanisms().elevator.y, 153);
        EXPECT_EQ(Hero().onElevator, onIt);
        Frames(100);
        // The cabin moves only with a rider aboard, 1 pixel a frame: 100 frames take it from 153
        // to 253.
        EXPECT_EQ(m_level->GetMechanisms().elevator.y, onIt ? 253 : 153) << onIt;
        if (onIt)
        {
            // The hero's feet (y + 102) stay on the cabin floor, which is the cabin's y + 167.
            EXPECT_EQ(Hero().y + 102, 253 + 167);
            // 600 frames are more than the 412 pixels left to the stop at 665, so the cabin
            // arrives and holds there.
            Frames(600);
            EXPECT_EQ(m_level->GetMechanisms().elevator.y, 665);
            EXPECT_EQ(Hero().y + 102, 665 + 167);
            EXPECT_EQ(Hero().state, kHeroStanding);
        }
        m_level->EndPlay();
    }
}

TEST_F(GLevelMechanismsTest, LitLampDrawsItsSwarmInFromTheFarSide)
{
    struct Case
    {
        int column;
        int heroX; // standing on the switch
        int32_t startX;
    };
    // A lamp in column 5 draws its swarm from x 950 on the right. A lamp in column 6 draws it from
    // x −300 on the left.
    for (const Case& c : {Case{5, 300, 950}, Case{6, 364, -300}})
    {
        std::vector<std::string> back = Rows(12, "............");
        // 'L' puts the lamp on row 7, and '/' puts its switch on row 9, under the hero's start x.
        back[7][size_t(c.column)] = 'L';
        back[9][size_t(c.column)] = '/';
        MakeRoom("[options]\nlights=1\n[nean]\nstartx=" + std::to_string(c.heroX) + "\nstarty=400\n", back,
                 "..........W.");
        Begin();
        const int32_t lampX = c.column * 64;
        const GFlySwarm& swarm = m_level->GetEnemies().flySwarms[0];
        EXPECT_FALSE(swarm.active) << c.column;
        EXPECT_EQ(m_level->GetMap().layers[kBackLayer].GetCode(c.column, 9),
                  kTileSwitchOff); // reset turns it off
        Frames();
        EXPECT_TRUE(swarm.active) << c.column;
        EXPECT_EQ(m_level->GetMap().layers[kBackLayer].GetCode(c.column, 9), kTileSwitchOn);
        const int32_t elapsed = swarm.elapsed;
        // The swarm moves in a straight line over 3000 ms, with integer division and a 32-pixel
        // half-tile offset. For column 5 at 16 ms: 950 + (−630 × 16) / 3000 + 32 = 950 − 3 + 32 =
        // 979.
        EXPECT_EQ(swarm.centreX, c.startX + (lampX - c.startX) * elapsed / 3000 + 32) << c.column;
        EXPECT_EQ(swarm.centreY, 7 * 64 + 70);
        EXPECT_EQ(swarm.fromLeft, c.startX < 0);
        Frames(190); // past 3000 ms
        EXPECT_EQ(swarm.centreX, lampX + 32);
        m_level->EndPlay();
    }
}

TEST_F(GLevelMechanismsTest, RestartPutsTheLampOutAndSendsItsSwarmAway)
{
    std::vector<std::string> back = Rows(12, "............");
    back[7][5] = 'L';
    back[9][5] = '/';
    MakeRoom("[options]\nlights=1\n[nean]\nstartx=300\nstarty=400\n", back, "..........W.");
    // A single press of Escape at frame 20 costs a life and restarts the attempt.
    Begin("20: press Escape\n21: release Escape\n");
    const GFlySwarm& swarm = m_level->GetEnemies().flySwarms[0];
    Frames(2);
    ASSERT_TRUE(swarm.active);
    int frames = 0;
    // The loop waits for the lost life, with 300 frames as a bound.
    while (Status().m_lives == 3 && frames++ < 300)
        Frames();
    ASSERT_EQ(Status().m_lives, 2);
    EXPECT_FALSE(swarm.active);
    EXPECT_EQ(m_level->GetMap().layers[kBackLayer].GetCode(5, 9), kTileSwitchOff);
    m_level->EndPlay();
}

TEST_F(GLevelMechanismsTest, LifeFruitHealsPastFullIntoALife)
{
    // The fruit '1' is in column 1, and the hero is placed at x 20 so that he is already at it
    // when it appears.
    MakeRoom("[nean]\nstartx=20\nstarty=538\n", {}, ".1........W.");
    Status().m_lives = 2;
    Status().m_health = 200;
    Begin();
    int frames = 0;
    while (m_level->GetMechanisms().fruit.current < 0 && frames++ < 200)
        Frames();
    EXPECT_EQ(m_level->GetMechanisms().fruit.current, 0);
    // The fruit starts to sparkle once he eats it.
    while (m_level->GetMechanisms().fruit.sparkle == 0 && frames++ < 400)
        Frames();
    EXPECT_TRUE(m_level->GetMechanisms().fruit.eaten[0]);
    Frames(70);
    EXPECT_EQ(Status().m_lives, 3);
    // The life fruit's healing turns into a life: lives go from 2 to 3 while health ends where it
    // started.
    EXPECT_EQ(Status().m_health, 200);
    // Eaten, it never comes back in this attempt.
    Frames(400);
    EXPECT_EQ(m_level->GetMechanisms().fruit.current, -1);
}

TEST_F(GLevelMechanismsTest, HealingFruitNeverShowsAtFullHealth)
{
    MakeRoom("[nean]\nstartx=20\nstarty=538\n", {}, ".2........W.");
    Begin();
    for (int frame = 0; frame < 500; ++frame)
    {
        Frames();
        ASSERT_EQ(m_level->GetMechanisms().fruit.current, -1) << frame;
    }
    // The fruit is marked as offered even though it was never shown.
    EXPECT_TRUE(m_level->GetMechanisms().fruit.offered[0]);
}

TEST_F(GLevelMechanismsTest, EveryFruitIsOfferedOnceBeforeANewRound)
{
    // Four healing fruits at full health: each pick is offered and declined, one per 100 frames.
    MakeRoom("", {}, ".H2345....W.");
    Begin();
    auto offered = [&]
    {
        int count = 0;
        for (bool mark : m_level->GetMechanisms().fruit.offered)
            count += mark;
        return count;
    };
    for (int round = 1; round <= 4; ++round)
    {
        Frames(100);
        EXPECT_EQ(offered(), round);
    }
    Frames(100);
    // Once all four have been offered, a new round clears the marks and the next pick is the only
    // one marked.
    EXPECT_EQ(offered(), 1);
}

TEST_F(GLevelMechanismsTest, FreezingFruitStopsTheDinosaursForFiveSeconds)
{
    // The wheel rests on a block high up, out of the dinosaur's way.
    MakeRoom(
        "[nean]\nstartx=20\nstarty=538\n[wheel]\nstartx=704\nstarty=64\n[dino1]\nstartx=400\nstarty=576\n"
        "startright=1\n",
        {}, ".0..........",
        Grid({Rows(2, "............"), {"...........#"}, Rows(7, "............"), Rows(2, "############")}));
    Begin();
    int frames = 0;
    // The loop waits until the fruit has been eaten and the freeze has started, with 400 frames as
    // a bound.
    while (m_level->GetEnemies().freezeTime == 0 && frames++ < 400)
        Frames();
    ASSERT_GT(m_level->GetEnemies().freezeTime, 4900);
    const float x = m_level->GetEnemies().dinosaurs[0].x;
    Frames(290); // 290 frames of 16 or 17 ms stay within 5000 ms
    EXPECT_EQ(m_level->GetEnemies().dinosaurs[0].x, x);
    // After these 20 further frames, 310 frames in all, the 5000 ms have run out: freezeTime is 0
    // and the dinosaur walks again.
    Frames(20);
    EXPECT_EQ(m_level->GetEnemies().freezeTime, 0);
    EXPECT_NE(m_level->GetEnemies().dinosaurs[0].x, x);
}
