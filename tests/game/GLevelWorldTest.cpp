// The level as a whole, through its real frame: the camera and the looping, the title, the lamp
// veil, the endings (a restart with one life less, the win walk to PlayLevel's 3), and the menu's
// replayed level.
#include "LevelFixture.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/platform/PlatformInput.h"
#include "game/GLevelGeometry.h"
#include "game/GLevelMapFile.h"

#include <cstdlib>

namespace
{
class GLevelWorldTest : public LevelFixture
{
protected:
    // rows rows, a floor on the last two; hero in column 1, wheel in column 10.
    void MakeTallLevel(int rows, const std::string& ini = "")
    {
        MakeLevel(ini, {Rows(rows, "............"),
                        Grid({Rows(rows - 2, "............"), Rows(2, "############")}),
                        {},
                        {},
                        {},
                        Grid({Rows(rows - 3, "............"), {".H........W."}, Rows(2, "............")})});
    }

    // The picture the level draws its fade with: made empty, never loaded.
    RecordingGraphic* FadePicture()
    {
        for (RecordingGraphic* picture : LivePictures())
            if (picture->m_fileName.empty() && !picture->CallsOf("DrawRectangle").empty())
                return picture;
        return nullptr;
    }
};
} // namespace

TEST_F(GLevelWorldTest, CameraClosesAnEighthOfTheDistanceToHoldTheHero236PixelsDown)
{
    MakeTallLevel(40);
    struct Case
    {
        int32_t camera;
        int32_t heroBelow; // hero y - camera y
        int32_t expected;
    };
    for (const Case& c :
         {Case{0, 300, 8}, Case{100, 236, 100}, Case{100, 200, 96}, Case{2, 36, 0}, Case{1958, 1042, 1960}})
    {
        Begin();
        m_level->SetCameraY(c.camera);
        Hero().state = kHeroFalling;
        Hero().y = c.camera + c.heroBelow;
        Hero().drawY = Hero().y;
        Frames();
        EXPECT_EQ(m_level->GetCameraY(), c.expected) << c.camera << " " << c.heroBelow;
        m_level->EndPlay();
    }
}

TEST_F(GLevelWorldTest, LoopingLevelJumpsBackByItsLoopRows)
{
    MakeTallLevel(40, "[options]\nlooprow=20\n");
    Begin();
    m_level->SetCameraY(1272);
    Hero().state = kHeroFalling;
    Hero().y = 1272 + 300;
    Hero().drawY = Hero().y;
    Wheel().y = 1400;
    Wheel().falling = true;
    Wheel().fallSpeed = 0;
    Frames();
    EXPECT_EQ(m_level->GetLoopCount(), 1);
    EXPECT_EQ(m_level->GetCameraY(), 0);
    EXPECT_GE(Hero().y, 1272 + 300 - 1280); // and then falls on
    EXPECT_LE(Hero().y, 1272 + 300 - 1280 + 4);
    EXPECT_EQ(Wheel().y, 1400 - 1280);
}

// Values at the ends of 32 bits are held within the level's coordinate range when read, so the
// frames that add to them stay defined (the sanitizer run checks every sum).
TEST_F(GLevelWorldTest, LevelValuesAtTheEndsOf32BitsPlayWithoutOverflow)
{
    std::string adjustAll = "[adjust]\n";
    for (int i = 0; i < 128; ++i)
        adjustAll += "tile" + std::to_string(i) + "=" + (i % 2 ? "2147483647" : "-2147483648") + "\n";
    const char* const cases[] = {
        "[options]\nlooprow=2000000000\n",
        "[options]\nlooprow=-2147483648\n",
        "[options]\nelevator=1\n[elevator]\nstartx=2147483647\nstarty=2147483647\nstopy=-2147483648\n"
        "ropebasey=2147483647\n",
        "[dino1]\nstartx=2147483647\nstarty=-2147483648\n[dino2]\nstartx=-2147483648\nstarty=2147483647\n",
        "[nean]\nstartx=2147483647\nstarty=2147483647\n[wheel]\nstartx=-2147483648\nstarty=-2147483648\n",
        adjustAll.c_str(),
    };
    for (const char* ini : cases)
    {
        MakeLevel(ini, {Rows(12, "............"), Grid({Rows(10, "............"), Rows(2, "############")})});
        Begin();
        Frames(240);
        EXPECT_GE(m_level->GetMap().loopRows, 0) << ini;
        EXPECT_LE(m_level->GetMap().loopRows, kMaxLevelCoordinate / kTileSize) << ini;
        const GElevatorSettings& elevator = m_level->GetMap().elevator;
        for (const int32_t value : {elevator.startX, elevator.startY, elevator.stopY, elevator.ropeBaseY,
                                    m_level->GetMap().heroStart.x, m_level->GetMap().heroStart.y,
                                    m_level->GetMap().wheelStart.x, m_level->GetMap().wheelStart.y,
                                    m_level->GetMap().GetAdjustment(1), m_level->GetMap().GetAdjustment(2)})
            EXPECT_LE(std::abs(value), kMaxLevelCoordinate + kTileSize) << ini;
        for (const GDinosaurSpawn& spawn : m_level->GetMap().dinosaurs)
            EXPECT_LE(std::abs(spawn.y), kMaxLevelCoordinate) << ini;
        m_level->EndPlay();
    }
}

// The gamepad is read anew each frame, through its controller mapping: plugged in again, the
// hero walks again. Pulled out mid-level it pauses the level: the frames go on presenting, but
// the hero stands, until the window closes here.
TEST_F(GLevelWorldTest, AGamepadPluggedInAgainMovesTheHeroAgainAndPullingItOutPauses)
{
    m_settings.gamepad = true;
    MakeTallLevel(12);
    Begin();
    KInputScript::Stop(); // the real devices from here on
    ASSERT_EQ(platform::AttachVirtualJoystick(), 0) << "no virtual joystick";
    ASSERT_TRUE(KInput::CaptureJoystick(0));
    platform::SetVirtualJoystick(0, 32767, 0, 0);
    Frames(60);
    const int32_t walked = Hero().x;
    EXPECT_GT(walked, m_level->GetMap().heroStart.x);

    // Out and in again between two frames: read anew, it steers the other way.
    platform::DetachVirtualJoysticks();
    EXPECT_FALSE(platform::IsJoystickConnected(0));
    EXPECT_FALSE(KInput::IsJoystickRight(0));
    ASSERT_EQ(platform::AttachVirtualJoystick(), 0);
    platform::SetVirtualJoystick(0, -32768, 0, 0);
    Frames(40);
    EXPECT_LT(Hero().x, walked - 20);

    // Out during a frame: the level pauses, presenting without playing, until closed.
    const int32_t paused = Hero().x;
    platform::DetachVirtualJoysticks();
    m_window.m_closeAfter = m_window.m_presents + 30;
    EXPECT_FALSE(Frames(1));
    EXPECT_GE(m_window.m_presents, m_window.m_closeAfter);
    EXPECT_NEAR(Hero().x, paused, 8); // the one frame played before the pause
    KInput::ReleaseJoystick(0);
    m_level->EndPlay();
}

TEST_F(GLevelWorldTest, TitleWaitsForTheFadeThenDropsSlowsAndLeaves)
{
    MakeTallLevel(12);
    Begin();
    EXPECT_EQ(m_level->GetDisplays().titleY, -64);
    EXPECT_EQ(m_level->GetDisplays().titleSpeed, 10);
    Frames(24);
    EXPECT_EQ(m_level->GetDisplays().titleY, -64); // still fading in
    bool crawled = false;                          // one pixel a frame before the middle of the screen
    int frames = 0;
    while (m_level->GetDisplays().titleSpeed != 0 && frames++ < 1000)
    {
        Frames();
        crawled = crawled || (m_level->GetDisplays().titleY <= 300 && m_level->GetDisplays().titleSpeed == 1);
    }
    EXPECT_TRUE(crawled);
    EXPECT_GT(m_level->GetDisplays().titleY, 600);
}

TEST_F(GLevelWorldTest, LampsLeaveABlackVeilWhenFadedIn)
{
    for (const bool lamps : {false, true})
    {
        MakeLevel(lamps ? "[options]\nlights=1\n" : "",
                  {Grid({Rows(7, "............"),
                         {"......L....."},
                         Rows(1, "............"),
                         {"....../....."},
                         Rows(2, "............")}),
                   Grid({Rows(10, "............"), Rows(2, "############")}),
                   {},
                   {},
                   {},
                   Grid({Rows(9, "............"), {".H........W."}, Rows(2, "............")})});
        Begin();
        Frames(30);
        RecordingGraphic* fade = FadePicture();
        ASSERT_NE(fade, nullptr);
        fade->m_calls.clear();
        Frames();
        const std::vector<GraphicCall> veil = fade->CallsOf("DrawRectangle");
        ASSERT_EQ(veil.size(), 1u);
        EXPECT_EQ(veil[0].args[0], 16);
        EXPECT_EQ(veil[0].args[2], 784);
        EXPECT_NEAR(veil[0].args[7], lamps ? 0.35 : 0, 1e-6) << lamps;
        m_level->EndPlay();
    }
}

TEST_F(GLevelWorldTest, DyingWithLivesLeftRestartsTheLevelWithOneLifeLess)
{
    MakeLevel("[dino1]\nstartx=500\nstarty=576\n",
              {Rows(12, "............"),
               Grid({Rows(10, "............"), Rows(2, "############")}),
               {},
               {},
               {},
               Grid({Rows(9, "............"), {".H........W."}, Rows(2, "............")})});
    Begin("0: press Escape\n1: release Escape\n");
    Frames(40);
    EXPECT_EQ(Hero().state, kHeroDying);
    EXPECT_NE(m_level->GetEnemies().dinosaurs[0].x, 500.0f); // it has walked
    int frames = 0;
    while (Status().m_lives == 3 && frames++ < 300)
        Frames();
    EXPECT_EQ(Status().m_lives, 2);
    EXPECT_EQ(m_level->GetEnding(), 0);
    EXPECT_EQ(m_level->GetDisplays().fade, 0);
    EXPECT_EQ(m_level->GetDisplays().fadeDirection, 1);
    EXPECT_EQ(Hero().state, kHeroStanding);
    EXPECT_EQ(Hero().heal, uint32_t(kFullHealth));
    EXPECT_EQ(m_game->GetHealth()->GetLossCounter(), GHealth::kAnimationStart);
    EXPECT_EQ(m_level->GetEnemies().dinosaurs[0].x, 500.0f);
    EXPECT_EQ(m_level->GetCameraY(), 0);
}

TEST_F(GLevelWorldTest, PushingTheWheelOutOfTheExitWinsTheLevel)
{
    // The exit is the last column of the second-to-last row.
    MakeLevel("", {Rows(10, "............"),
                   Grid({Rows(9, "............"), Rows(1, "############")}),
                   {},
                   {},
                   {},
                   Grid({Rows(8, "............"), {"........H.W."}, Rows(1, "............")})});
    Begin("0: press Right\n");
    // The wheel stays on the floor all the way, past the layer's right edge.
    const int32_t floorY = Wheel().y;
    int frames = 0;
    bool passed703 = false;
    while (Frames() && frames++ < 2000)
    {
        ASSERT_EQ(Wheel().y, floorY) << "frame " << frames << ", wheel x " << Wheel().x;
        if (Wheel().x > 703)
        {
            passed703 = true;
            EXPECT_TRUE(Wheel().atExit);
        }
    }
    EXPECT_TRUE(passed703);
    EXPECT_TRUE(Hero().winWalk);
    EXPECT_TRUE(m_level->GetDisplays().winBanner.shown);
    EXPECT_EQ(m_level->GetEnding(), 1);
    EXPECT_EQ(m_level->GetDisplays().fade, 0);
    EXPECT_GE(Hero().x, 768);
    EXPECT_GE(Wheel().x, 768);
    EXPECT_EQ(m_level->EndPlay(), 3);
}

TEST_F(GLevelWorldTest, PlayLevelReturnsThreeForACompletedLevel)
{
    MakeLevel("", {Rows(10, "............"),
                   Grid({Rows(9, "............"), Rows(1, "############")}),
                   {},
                   {},
                   {},
                   Grid({Rows(8, "............"), {"........H.W."}, Rows(1, "............")})});
    std::string error;
    ASSERT_TRUE(KInputScript::Start("0: press Right\n", error)) << error;
    m_window.m_closeAfter = 3000;
    EXPECT_EQ(m_level->PlayLevel(1, 1), 3);
    EXPECT_LT(m_window.m_presents, 3000u);
    EXPECT_EQ(m_level->GetMap().layerCount, 0); // unloaded
}

TEST_F(GLevelWorldTest, ClosingTheWindowReturnsZero)
{
    MakeTallLevel(12);
    m_window.m_closeAfter = 10;
    EXPECT_EQ(m_level->PlayLevel(1, 1), 0);
    EXPECT_EQ(m_window.m_presents, 10u);
}

TEST_F(GLevelWorldTest, MenuLevelReplaysItsRecordedMoves)
{
    MakeTallLevel(12);
    MakeLevel("",
              {Rows(12, "............"),
               Grid({Rows(10, "............"), Rows(2, "############")}),
               {},
               {},
               {},
               Grid({Rows(9, "............"), {".H........W."}, Rows(2, "............")})},
              0, 0);
    // Right pressed on the first frame and Up with it (delay 0); Up released 10 frames later.
    std::string moves;
    auto record = [&](uint32_t delay, uint32_t action)
    {
        uint8_t bytes[8];
        WriteLittleEndian32(bytes, int32_t(delay));
        WriteLittleEndian32(bytes + 4, int32_t(action));
        moves.append(reinterpret_cast<char*>(bytes), 8);
    };
    record(1, 0x80000003u);
    record(0, 0x80000000u);
    record(10, 0x00000000u);
    WriteData("menumoves.dat", moves);
    std::string error;
    ASSERT_TRUE(KInputScript::Start("0: press Escape\n", error)) << error;
    m_level->LoadMenuMoves();
    m_level->LoadLevel(0, 0);
    const int32_t startX = Hero().x;
    m_level->ReplayStep();
    EXPECT_EQ(Hero().state, kHeroJumping); // both records of the first frame
    for (int frame = 1; frame < 100; ++frame)
    {
        m_level->ReplayStep();
        EXPECT_EQ(m_level->GetDisplays().fade, 1);
    }
    // Right stays held after the last record; Escape does nothing behind the menu.
    EXPECT_NE(Hero().state, kHeroDying);
    EXPECT_FALSE(Hero().dieRequest);
    EXPECT_GT(Hero().x, startX + 150);
    m_level->UnloadLevel();
}
