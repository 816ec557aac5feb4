// Enemies and hazards through the level's frame: a dinosaur turning at its ledge's end or
// standing with no ground, dinosaurs crushed by a falling wheel or breaking a resting one, the
// spider's cycle, an acid drop that hurts once, and a plant shot that keeps hurting.
#include "LevelFixture.h"
#include "engine/KInputScript.h"

#include <algorithm>

namespace
{
class GLevelEnemiesTest : public LevelFixture
{
protected:
    // The hero stands at heroX on the floor (row 10); the wheel rests high up in column 11.
    void MakeRoom(const std::string& ini, const std::vector<std::string>& objects,
                  const std::vector<std::string>& ground = {}, int heroX = 20)
    {
        MakeLevel("[nean]\nstartx=" + std::to_string(heroX) +
                      "\nstarty=538\n[wheel]\nstartx=704\nstarty=64\n" + ini,
                  {Rows(12, "............"),
                   ground.empty() ? Grid({Rows(2, "............"),
                                          {"...........#"},
                                          Rows(7, "............"),
                                          Rows(2, "############")})
                                  : ground,
                   {},
                   {},
                   {},
                   objects.empty() ? Rows(12, "............") : objects});
    }
};
} // namespace

TEST_F(GLevelEnemiesTest, SmallDinosaurTurnsWhereItsLedgeEnds)
{
    // A three-tile ledge, columns 4 to 6, at row 6; its left end is at x 256.
    const std::vector<std::string> ground = Grid({Rows(2, "............"),
                                                  {"...........#"},
                                                  Rows(3, "............"),
                                                  {"....###....."},
                                                  Rows(3, "............"),
                                                  Rows(2, "############")});
    struct Case
    {
        int startX;
        int turnX; // the leftmost x it reaches
    };
    for (const Case& c : {Case{301, 256}, Case{302, 257}, Case{303, 255}})
    {
        MakeRoom("[dino1]\nstartx=" + std::to_string(c.startX) + "\nstarty=320\n", {}, ground);
        Begin();
        int leftmost = c.startX;
        for (int frame = 0; frame < 40; ++frame)
        {
            Frames();
            leftmost = std::min(leftmost, int(m_level->GetEnemies().dinosaurs[0].x));
        }
        EXPECT_EQ(leftmost, c.turnX) << c.startX;
        EXPECT_FALSE(m_level->GetEnemies().dinosaurs[0].walksLeft) << c.startX;
        EXPECT_GT(m_level->GetEnemies().dinosaurs[0].x, float(c.turnX)) << c.startX;
        m_level->EndPlay();
    }
}

TEST_F(GLevelEnemiesTest, DinosaurWithNoGroundStandsStill)
{
    MakeRoom("[dino1]\nstartx=300\nstarty=100\n", {});
    Begin();
    Frames(20);
    const GDinosaur& dinosaur = m_level->GetEnemies().dinosaurs[0];
    EXPECT_EQ(dinosaur.x, 300.0f);
    EXPECT_FALSE(dinosaur.moving);
    EXPECT_EQ(dinosaur.frame, 0.0f);
}

TEST_F(GLevelEnemiesTest, WheelFallingOnADinosaurCrushesIt)
{
    // A triceratops (row 7 spawns type 1) on a two-tile ledge under the wheel's shaft.
    std::vector<std::string> objects = Rows(12, "............");
    objects[7][4] = 'D';
    objects[0][5] = 'W';
    MakeLevel(
        "[nean]\nstartx=20\nstarty=538\n",
        {Rows(12, "............"),
         Grid({Rows(8, "............"), {"....##......"}, Rows(1, "............"), Rows(2, "############")}),
         {},
         {},
         {},
         objects});
    Begin();
    ASSERT_EQ(m_level->GetEnemies().dinosaurs[0].type, 1);
    int frames = 0;
    while (m_level->GetEnemies().dinosaurs[0].deathAngle == 0 && frames++ < 100)
        Frames();
    EXPECT_NE(m_level->GetEnemies().dinosaurs[0].deathAngle, 0);
    EXPECT_LT(Wheel().y, 448);
    // It flips over and falls off the screen.
    while (m_level->GetEnemies().dinosaurs[0].active && frames++ < 300)
        Frames();
    EXPECT_FALSE(m_level->GetEnemies().dinosaurs[0].active);
}

TEST_F(GLevelEnemiesTest, DinosaurWalkingIntoARestingWheelBreaksIt)
{
    MakeLevel("[nean]\nstartx=20\nstarty=538\n[dino1]\nstartx=200\nstarty=576\nstartright=1\n",
              {Rows(12, "............"),
               Grid({Rows(10, "............"), Rows(2, "############")}),
               {},
               {},
               {},
               Grid({Rows(9, "............"), {"......W....."}, Rows(2, "............")})});
    Begin();
    int frames = 0;
    while (!Wheel().breaking && frames++ < 100)
        Frames();
    EXPECT_TRUE(Wheel().breaking);
    EXPECT_EQ(m_level->GetEnemies().dinosaurs[0].deathAngle, 0);
}

TEST_F(GLevelEnemiesTest, SpiderGoesDownWaitsAndClimbsBack)
{
    std::vector<std::string> objects = Rows(12, "............");
    objects[1][8] = 'S';
    MakeRoom("", objects);
    Begin();
    Frames(30);
    GSpiderState& spider = m_level->GetEnemies().spiders[0];
    ASSERT_GT(spider.wait, 0);
    spider.wait = 0;
    std::vector<int32_t> ys;
    for (int frame = 0; frame < 350; ++frame)
    {
        Frames();
        ys.push_back(spider.currentY);
    }
    const int32_t top = 64 + 24;
    const int32_t bottom = 640 - 96;
    EXPECT_EQ(ys[0], top);
    for (int frame = 1; frame < 180; ++frame)
        EXPECT_GE(ys[size_t(frame)], ys[size_t(frame - 1)]) << frame;
    EXPECT_LT(ys[179], bottom);
    for (int frame = 180; frame < 260; ++frame)
        EXPECT_EQ(ys[size_t(frame)], bottom) << frame;
    for (int frame = 261; frame < 350; ++frame)
        EXPECT_LE(ys[size_t(frame)], ys[size_t(frame - 1)]) << frame;
    EXPECT_GT(ys[349], top);
    EXPECT_EQ(spider.state, 0);
    EXPECT_GE(spider.wait, 1000);
}

TEST_F(GLevelEnemiesTest, AcidDropHurtsOnce)
{
    std::vector<std::string> objects = Rows(12, "............");
    objects[2][1] = 'A';
    MakeRoom("", objects, {}, 40);
    Begin("0: press Down\n"); // crouching: a wide box under the drip
    Frames(30);
    GAcidState& drip = m_level->GetEnemies().acidDrips[0];
    drip.wait = 0;
    int hurts = 0;
    for (int frame = 0; frame < 200; ++frame)
    {
        const int32_t blink = Hero().hurtBlink;
        Frames();
        hurts += Hero().hurtBlink > blink;
    }
    EXPECT_EQ(hurts, 1);
    EXPECT_EQ(Status().m_health, kFullHealth - 32);
}

TEST_F(GLevelEnemiesTest, PlantShotFlyingThroughTheHeroCostsMoreThan32)
{
    std::vector<std::string> objects = Rows(12, "............");
    objects[9][0] = 'P';
    // Standing idle, his box is 6 pixels wide: placed so that two steps of the shot overlap it.
    MakeRoom("", objects, {}, 201);
    Begin();
    Frames(30);
    m_level->GetEnemies().plants[0].wait = 0;
    Frames(60);
    EXPECT_LT(Status().m_health, kFullHealth - 32);
    EXPECT_GT(Status().m_health, 0);
}
