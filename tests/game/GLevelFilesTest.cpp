// The level's files: a level compiled from its readable source loads into the layers, draw
// records and object tables the source describes; the INI rules (bridge codes, elevator rows,
// hand-placed dinosaurs, later-section keys); damaged and missing files; the menu moves.
#include "GameFixture.h"
#include "game/GLevel.h"
#include "support/Process.h"

#include <cstdio>

namespace
{
// SetUp writes each of these at the default size; the last test checks each one's quality,
// smoothing and blend mode after the stages load.
const char* const kStagePictures[] = {"border.tga",   "bonus.tga",    "fire.tga",       "light.tga",
                                      "aciddrop.tga", "aciddrip.tga", "acidsplash.tga", "spider.tga",
                                      "plant.tga",    "fly.tga",      "geyser.tga",     "winlevel.tga",
                                      "dino1.tga",    "trice1.tga",   "trice2.tga"};

// Five empty 12 x 2 layers after the INI part; the first names the tile picture.
std::string SmallLevel(const std::string& ini, const std::string& objectRows = "")
{
    // The legend maps each character to a code, '.' to empty and D to 65, which the object layer
    // places as a dinosaur; only layer 0 names a tile picture, and tiles1.tga is what gets loaded
    // for it.
    std::string source = ini + "@legend\n. = empty\nD = 65\n";
    for (int n = 0; n < 5; ++n)
        source += "@layer " + std::to_string(n) + " 12x2" + (n == 0 ? " tiles1foredit.tga" : "") +
                  "\n............\n............\n";
    if (!objectRows.empty())
    {
        // The row count is the number of newlines, so every object row must end in one; a single
        // row of D and eleven dots makes a 12 x 1 layer.
        const int rows = int(std::count(objectRows.begin(), objectRows.end(), '\n'));
        source += "@layer 5 12x" + std::to_string(rows) + "\n" + objectRows;
    }
    return source;
}

class GLevelFilesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        for (const char* name : kStagePictures)
            WritePicture(name);
        // Tile pictures and the background are 512 x 1024; with 64-pixel cells that gives 8
        // columns, which is why code 13 reads from (320, 64).
        for (const char* name : {"tiles1.tga", "tiles2.tga", "back1.jpg"})
            WritePicture(name, 512, 1024);
        // Resetting a level places the hero, who reads his status and may make a sound.
        m_game->CreateHeroStatus();
        m_game->LoadSounds();
        m_level = std::make_unique<GLevel>(nullptr);
        // Every stage is loaded once up front, so the stage pictures exist before any level is
        // read.
        for (int32_t stage = 0; stage < GLevel::GetLoadingStageCount(); ++stage)
            m_level->LoadLevelPictures(stage);
    }
    void TearDown() override
    {
        // The level is destroyed before the base teardown runs.
        m_level.reset();
        GameFixture::TearDown();
    }

    std::unique_ptr<GLevel> m_level;
};

// A level with something of every kind the loader reads.
const char* const kFullLevel = R"([background]
image=back1.jpg
[bridge]
bridge0=5
bridge1=7
[options]
fire=1
lights=1
geyser=1
elevator=1
jumpmessage=1
looprow=7
[nean]
startx=1
starty=2
[wheel]
startx=3
starty=4
[elevator]
startx=320
starty=130
stopy=-10
ropebasey=12
[dino1]
startx=100
starty=200
startright=1
[dino3]
startx=0
starty=0
[dino4]
startx=300
[adjust]
tile9=-4
tile13=6
@legend
. = empty
# = 9
n = 13
/ = 21
L = 23
F = 29
G = 43
H = 64
D = 65
1 = 66
6 = 71
S = 73
W = 74
P = 75
Q = 76
A = 77
@layer 0 12x10 tiles2foredit.tga
n...........
..L.........
............
..L.........
......F.....
../.........
............
............
.........G..
####F#######
@layer 1 12x10 tiles3foredit.tga
............
............
............
............
............
............
.....#......
............
............
############
@layer 2 12x10
............
............
............
............
............
............
............
............
............
............
@layer 3 12x10
............
............
............
............
............
............
............
............
............
............
@layer 4 12x10
............
............
............
............
............
............
............
............
............
............
@layer 5 12x10
..........A.
.......1....
.H.W.S......
.........6..
..........PQ
............
............
.....D......
......D.....
............
)";
} // namespace

// CompileLevel turns the source into map2-5's files; LoadLevel(2, 5) reads them back.
TEST_F(GLevelFilesTest, CompiledLevelLoadsIntoTheTablesItsSourceDescribes)
{
    CompileLevel("map2-5", kFullLevel);
    m_level->LoadLevel(2, 5);
    EXPECT_EQ(m_level->GetWorld(), 2);
    EXPECT_EQ(m_level->GetLevel(), 5);

    // Layers and draw records.
    ASSERT_EQ(m_level->GetMap().layerCount, 6);
    // In this source kBackLayer is layer 0, whose top-left cell is 'n', code 13.
    const GLevelLayer& back = m_level->GetMap().layers[kBackLayer];
    EXPECT_EQ(back.width, 12);
    EXPECT_EQ(back.height, 10);
    EXPECT_EQ(back.GetCode(0, 0), 13);
    // A code's source cell is column code mod 8 and row code / 8, 64 pixels each, so 13 gives
    // (320, 64) and 9 gives (64, 64); the adjustment is that code's tileN value.
    EXPECT_EQ(back.draws[0].sourceX, 320);
    EXPECT_EQ(back.draws[0].sourceY, 64);
    EXPECT_EQ(back.draws[0].adjustment, 6);
    // An empty cell draws from (-1, -1) with no adjustment.
    EXPECT_EQ(back.draws[1].sourceX, -1);
    EXPECT_EQ(back.draws[1].sourceY, -1);
    EXPECT_EQ(back.draws[1].adjustment, 0);
    // Index 9 x 12 is row 9, column 0, the first cell of the floor row.
    const GTileDraw& rock = back.draws[9 * 12];
    EXPECT_EQ(rock.sourceX, 64);
    EXPECT_EQ(rock.sourceY, 64);
    EXPECT_EQ(rock.adjustment, -4);
    EXPECT_EQ(rock.counter, 0);

    // The first named tile picture, with the editor's name replaced; the background, smooth.
    RecordingGraphic* tiles = FindPicture("tiles2.tga");
    // Layer 0 names tiles2foredit.tga and tiles2.tga is what gets loaded; layer 1's
    // tiles3foredit.tga loads nothing.
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(m_level->GetMap().tilePicture.get(), tiles);
    EXPECT_FALSE(tiles->m_highQuality);
    EXPECT_EQ(FindPicture("tiles3.tga"), nullptr);
    EXPECT_EQ(m_level->GetMap().backgroundName, "back1.jpg");
    RecordingGraphic* background = FindPicture("back1.jpg");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->m_smooth);
    EXPECT_FALSE(background->m_highQuality);

    // Settings.
    const GLevelOptions& options = m_level->GetMap().options;
    // Keys left out of [options] stay false.
    EXPECT_TRUE(options.fire && options.lights && options.geyser && options.elevator && options.jumpMessage);
    EXPECT_FALSE(options.parallax || options.tileBackground || options.cushions);
    EXPECT_EQ(m_level->GetMap().loopRows, 7);
    // Codes 0, 5 and 7 only: 0 with no key, 5 and 7 from the values of bridge0 and bridge1.
    for (int32_t code = 0; code < 128; ++code)
        EXPECT_EQ(m_level->GetMap().IsBridgeCode(code), code == 0 || code == 5 || code == 7) << code;
    EXPECT_EQ(m_level->GetMap().GetAdjustment(13), 6);
    const GElevatorSettings& elevator = m_level->GetMap().elevator;
    // startX and ropeBaseY keep their INI values, while startY and stopY are read shifted, 130 to
    // 153 and -10 to 25.
    EXPECT_EQ(elevator.startX, 320);
    EXPECT_EQ(elevator.startY, 153);
    EXPECT_EQ(elevator.stopY, 25);
    EXPECT_EQ(elevator.ropeBaseY, 12);

    // The object layer overrides the INI's starts.
    EXPECT_EQ(m_level->GetMap().heroStart.x, 64);
    // H sits at row 2, column 1: x 64 is its column times 64 and y is its row's top less one row,
    // while W at row 2, column 3 keeps its row's top of 128.
    EXPECT_EQ(m_level->GetMap().heroStart.y, 128 - 64);
    EXPECT_EQ(m_level->GetMap().wheelStart.x, 192);
    EXPECT_EQ(m_level->GetMap().wheelStart.y, 128);

    // Dinosaurs: the INI's first, then the map's, whose type is the row's parity.
    const auto& dinos = m_level->GetMap().dinosaurs;
    struct Dino
    {
        int32_t type;
        float x;
        int32_t y;
        bool walksLeft;
    };
    // [dino1]'s startright gives walksLeft false; [dino4] has no startright, so it walks left, and
    // no starty, so it stands at y 0; [dino3] at (0, 0) adds nothing; the D at row 7, column 5
    // becomes (320, 448) of type 1, and the one at row 8, column 6 becomes (384, 512) of type 0.
    const Dino expected[] = {
        {0, 100, 200, false}, {0, 300, 0, true}, {1, 320, 448, false}, {0, 384, 512, false}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(dinos[i].active) << i;
        EXPECT_EQ(dinos[i].type, expected[i].type) << i;
        EXPECT_EQ(dinos[i].x, expected[i].x) << i;
        EXPECT_EQ(dinos[i].y, expected[i].y) << i;
        EXPECT_EQ(dinos[i].walksLeft, expected[i].walksLeft) << i;
    }
    // Exactly four dinosaurs, so slot 4 is still inactive.
    EXPECT_FALSE(dinos[4].active);

    const auto& fruit = m_level->GetMap().fruit;
    // Fruit kind is the code less 66: code 66 at row 1, column 7 gives kind 0 at (448, 64), and
    // code 71 at row 3, column 9 gives kind 5 at (576, 192).
    EXPECT_TRUE(fruit[0].active && fruit[0].x == 448 && fruit[0].y == 64 && fruit[0].kind == 0);
    EXPECT_TRUE(fruit[1].active && fruit[1].x == 576 && fruit[1].y == 192 && fruit[1].kind == 5);
    EXPECT_FALSE(fruit[2].active);

    // Falling things stop on the first ground below them, or at the bottom of the map.
    const auto& spiders = m_level->GetMap().spiders;
    // The spider in column 5 stops at y 384 on layer 1's block in row 6, so ground on layer 1
    // counts; the drip in column 10 finds nothing until the floor at row 9, y 576.
    EXPECT_TRUE(spiders[0].active && spiders[0].x == 320 && spiders[0].y == 128 && spiders[0].floorY == 384);
    const auto& drips = m_level->GetMap().acidDrips;
    EXPECT_TRUE(drips[0].active && drips[0].x == 640 && drips[0].y == 0 && drips[0].floorY == 576);
    const auto& plants = m_level->GetMap().plants;
    // P faces right and Q, beside it, faces left.
    EXPECT_TRUE(plants[0].active && plants[0].x == 640 && plants[0].y == 256 && plants[0].facesRight);
    EXPECT_TRUE(plants[1].active && plants[1].x == 704 && !plants[1].facesRight);

    // Back-layer mechanisms: the switch in row 5 hangs its lamp from row 3, the nearest above.
    ASSERT_EQ(m_level->GetMap().lampCount, 1);
    const GLamp& lamp = m_level->GetMap().lamps[0];
    // x 128 is column 2, switchY 320 is row 5 and lampY 192 is row 3.
    EXPECT_TRUE(lamp.active && lamp.x == 128 && lamp.switchY == 320 && lamp.lampY == 192);
    ASSERT_EQ(m_level->GetMap().geyserCount, 1);
    // The geyser at row 8, column 9.
    EXPECT_TRUE(m_level->GetMap().geysers[0].x == 576 && m_level->GetMap().geysers[0].y == 512);

    const KList<ParticleEmitter>& fires = m_level->GetFireList();
    ASSERT_EQ(fires.GetCount(), 2);
    // Two fire cells in layer 0 make two emitters of 50 particles each.
    EXPECT_EQ(fires.GetHead()->GetCount(), 50);
    // Fires sit at (x + 56, y + 12): the first at row 4, column 6, drawn only near its place.
    RecordingGraphic* firePicture = FindPicture("fire.tga");
    firePicture->m_calls.clear();
    // The first fire's y is 4 x 64 + 12 = 268: an argument of 268 - 16 draws all 50 particles,
    // while 268 + 17 draws none.
    fires.GetHead()->Draw(268 - 16);
    EXPECT_EQ(firePicture->CallsOf("BlitAlphaRotateScale").size(), 50u);
    firePicture->m_calls.clear();
    fires.GetHead()->Draw(268 + 17);
    EXPECT_TRUE(firePicture->m_calls.empty());

    // Unloading empties the layers and the fire list and releases both the tile picture and the
    // background.
    m_level->UnloadLevel();
    EXPECT_EQ(m_level->GetMap().layerCount, 0);
    EXPECT_EQ(m_level->GetFireList().GetCount(), 0);
    EXPECT_EQ(m_level->GetMap().tilePicture.get(), nullptr);
    EXPECT_EQ(FindPicture("tiles2.tga"), nullptr);
    EXPECT_EQ(FindPicture("back1.jpg"), nullptr);
}

// Loading the small level over the full one must leave none of the full level's dinosaurs, fruit,
// lamps, fires, starts or options, and must swap tiles2.tga for tiles1.tga.
TEST_F(GLevelFilesTest, ReloadingStartsFromClearedTables)
{
    CompileLevel("map1-1", kFullLevel);
    CompileLevel("map1-2", SmallLevel("[background]\nimage=back1.jpg\n"));
    m_level->LoadLevel(1, 1);
    m_level->LoadLevel(1, 2);
    EXPECT_EQ(m_level->GetMap().layerCount, 5);
    EXPECT_FALSE(m_level->GetMap().dinosaurs[0].active);
    EXPECT_FALSE(m_level->GetMap().fruit[0].active);
    EXPECT_EQ(m_level->GetMap().lampCount, 0);
    EXPECT_EQ(m_level->GetFireList().GetCount(), 0);
    EXPECT_EQ(m_level->GetMap().heroStart.x, 0);
    EXPECT_FALSE(m_level->GetMap().options.fire);
    EXPECT_EQ(FindPicture("tiles2.tga"), nullptr);
    EXPECT_NE(FindPicture("tiles1.tga"), nullptr);
}

TEST_F(GLevelFilesTest, BridgeCodesFollowTheirKeys)
{
    // Without a [bridge] section only code 0 is a bridge code.
    CompileLevel("map1-1", SmallLevel("[background]\nimage=back1.jpg\n"));
    m_level->LoadLevel(1, 1);
    for (int32_t code = 0; code < 128; ++code)
        EXPECT_EQ(m_level->GetMap().IsBridgeCode(code), code == 0) << code;

    // Every key present and non-zero but bridge5 = 0: code 0 is a bridge code all the same.
    std::string ini = "[background]\nimage=back1.jpg\n[bridge]\nbridge0=1\n";
    // Each bridgeN value names a code: values 1 to 127 except 5 are listed, 1 of them twice, and
    // bridge5's 0 adds only code 0.
    for (int i = 1; i < 128; ++i)
        ini += "bridge" + std::to_string(i) + "=" + std::to_string(i == 5 ? 0 : i) + "\n";
    CompileLevel("map1-2", SmallLevel(ini));
    m_level->LoadLevel(1, 2);
    for (int32_t code = 0; code < 128; ++code)
        EXPECT_EQ(m_level->GetMap().IsBridgeCode(code), code != 5) << code;
}

TEST_F(GLevelFilesTest, HandPlacedDinosaursAndKeysFromLaterSections)
{
    // [dino3] at (0, 0) places none; [dino5] with startx alone places one at y 0... unless a
    // later section has the key, since keys are searched from the section header on.
    CompileLevel("map1-1", SmallLevel("[background]\nimage=back1.jpg\n[dino3]\nstartx=0\nstarty=0\n"
                                      "[dino5]\nstartx=100\n[dino6]\nstartx=200\n[dino7]\nstarty=300\n"
                                      "[options]\ncushions=1\n"));
    m_level->LoadLevel(1, 1);
    const auto& dinos = m_level->GetMap().dinosaurs;
    // [dino5] takes starty 300 from [dino7] and walks left with no startright; [dino7] has no
    // startx and stands at x 0; [dino3] at (0, 0) is skipped, so three are placed, in section
    // order.
    EXPECT_TRUE(dinos[0].active && dinos[0].x == 100 && dinos[0].y == 300 && dinos[0].walksLeft);
    EXPECT_TRUE(dinos[1].active && dinos[1].x == 200 && dinos[1].y == 300);
    EXPECT_TRUE(dinos[2].active && dinos[2].x == 0 && dinos[2].y == 300);
    EXPECT_FALSE(dinos[3].active);
    // cushions is found even though [options] comes after every dino section.
    EXPECT_TRUE(m_level->GetMap().options.cushions);

    CompileLevel("map1-2", SmallLevel("[background]\nimage=back1.jpg\n[dino3]\nstartx=100\n"));
    m_level->LoadLevel(1, 2);
    // With no section after [dino3], the missing starty reads as 0, and the dinosaur is type 0.
    EXPECT_TRUE(dinos[0].active && dinos[0].x == 100 && dinos[0].y == 0 && dinos[0].type == 0);
    // Slot 1 is cleared by the reload rather than kept from the first level.
    EXPECT_FALSE(dinos[1].active);
}

TEST_F(GLevelFilesTest, MapRecordsFollowTheStatedLayout)
{
    // One layer followed by 1331 bytes: too few for another header, so they are ignored.
    GMapLayer layer;
    layer.width = 12;
    layer.height = 1;
    layer.pictureName = "tiles1.tga";
    // -1 marks an empty cell; column 3 holds 127, the largest code the loader accepts, since 128
    // ends in an assertion below.
    layer.codes.assign(12, -1);
    layer.codes[3] = 127;
    std::vector<uint8_t> map = WriteLevelMap({layer});
    map.resize(map.size() + 1331, 0xee);
    WriteData("map1-1.mapd", std::string(map.begin(), map.end()));
    WriteData("map1-1.ini", "[background]\r\nimage=back1.jpg\r\n");
    m_level->LoadLevel(1, 1);
    ASSERT_EQ(m_level->GetMap().layerCount, 1);
    // 127 is column 7, row 15 of the tile picture.
    EXPECT_EQ(m_level->GetMap().layers[0].draws[3].sourceX, 7 * 64);
    EXPECT_EQ(m_level->GetMap().layers[0].draws[3].sourceY, 15 * 64);
}

using GLevelFilesDeathTest = GLevelFilesTest;

TEST_F(GLevelFilesDeathTest, DamagedMapsEndWithCorruptedOrAnAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The INI is written once with CRLF endings; only the map file changes from case to case.
    WriteData("map1-1.ini", "[background]\r\nimage=back1.jpg\r\n");
    GMapLayer layer;
    layer.width = 12;
    layer.height = 2;
    layer.pictureName = "tiles1foredit.tga";
    layer.codes.assign(24, 1);
    // A well-formed 12 x 2 map with every cell holding code 1, which each case damages in one
    // place.
    const std::vector<uint8_t> good = WriteLevelMap({layer});

    auto withInt = [&](size_t offset, int32_t value)
    {
        // Each variant is a copy of the good map with one 32-bit little-endian value replaced at
        // the given offset.
        std::vector<uint8_t> bytes = good;
        WriteLittleEndian32(&bytes[offset], value);
        return bytes;
    };
    // The file opens with 4 magic bytes before the first layer's header.
    const size_t header = 4;
    // The first layer's first cell code; firstCell + 12 is its fourth cell, three 4-byte codes
    // further on.
    const size_t firstCell = header + mapfile::kHeaderSize + mapfile::kCodeOffset;
    // The magic once, then nine copies of the whole layer record.
    std::vector<uint8_t> nineLayers(good.begin(), good.begin() + 4);
    for (int n = 0; n < 9; ++n)
        nineLayers.insert(nineLayers.end(), good.begin() + 4, good.end());

    const std::string corrupted = "map1-1.mapd is corrupted\nPlease re-install Gravolith and try again.";
    // The [0-9]+ lets the pattern match whichever assertion in GLevelFiles.cpp fires.
    const std::string assertion = "Module:\tGLevelFiles.cpp\r\nLine:\t[0-9]+\r\n";
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Every damage reports the file as corrupted except code 128, a readable cell holding a value
    // past the largest code, which ends in an assertion; -1 is an empty cell and is accepted, but
    // -2 is not.
    const Case cases[] = {
        {"empty file", {}, corrupted},
        {"short magic", {'d', 'p', 'a'}, corrupted},
        {"wrong magic", withInt(0, 0x6470616d), corrupted},
        {"too few cell bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), corrupted},
        {"negative width", withInt(header + mapfile::kWidthOffset, -12), corrupted},
        {"both sizes negative",
         [&]
         {
             std::vector<uint8_t> b = withInt(header + mapfile::kWidthOffset, -1);
             WriteLittleEndian32(&b[header + mapfile::kHeightOffset], -24);
             return b;
         }(),
         corrupted},
        {"width x height overflows",
         [&]
         {
             std::vector<uint8_t> b = withInt(header + mapfile::kWidthOffset, 0x7fffffff);
             WriteLittleEndian32(&b[header + mapfile::kHeightOffset], 0x7fffffff);
             return b;
         }(),
         corrupted},
        {"cells past the end", withInt(header + mapfile::kHeightOffset, 1 << 20), corrupted},
        {"nine layers", nineLayers, corrupted},
        {"code below -1", withInt(firstCell, -2), corrupted},
        {"code 128", withInt(firstCell + 12, 128), assertion},
        {"no tile picture",
         [&]
         {
             std::vector<uint8_t> b = good;
             // Zeroing the name's first byte leaves the layer with an empty picture name.
             b[header + mapfile::kPictureOffset] = 0;
             return b;
         }(),
         corrupted},
    };
    for (const Case& c : cases)
    {
        WriteData("map1-1.mapd", std::string(c.bytes.begin(), c.bytes.end()));
        // EXPECT_EXIT runs the load in a child process, so this process never loads a damaged map
        // and the same GLevel serves every case.
        EXPECT_EXIT(m_level->LoadLevel(1, 1), ::testing::ExitedWithCode(1), c.message) << c.what;
    }
}

TEST_F(GLevelFilesDeathTest, MissingFilesEndWithNotFound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The INI is looked for first: with none, the error names map3-1.ini, and once it exists the
    // missing map file is reported.
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1), "map3-1.ini not found.\n");
    WriteData("map3-1.ini", "[background]\r\nimage=back1.jpg\r\n");
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1), "map3-1.mapd not found.\n");
    // An empty INI file cannot be loaded either.
    WriteData("map3-2.ini", "");
    // An empty INI gives the same not-found message as a missing one.
    EXPECT_EXIT(m_level->LoadLevel(3, 2), ::testing::ExitedWithCode(1), "map3-2.ini not found.\n");

    CompileLevel("map3-1", SmallLevel("[background]\nimage=nothere.jpg\n"));
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1), "nothere.jpg not found.\n");
    std::remove((m_folder / "data/tiles1.tga").c_str());
    // With the background present, a missing tile picture is the next thing reported.
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1), "tiles1.tga not found.\n");
    // INI garbage, or a level without its background, leaves no picture name: the INI is damaged.
    WriteData("map3-1.ini", std::string("\x01\xff[[=\0\n\x7f", 9));
    // The INI written just above is binary with no usable [background] section, and it is reported
    // as corrupted rather than not found.
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1),
                "Gravolith error: map3-1.ini is corrupted\n");
    // image= is reached after [background] by the forward key search but is empty, so there is
    // still no picture name.
    WriteData("map3-1.ini", "[background]\r\nmusic=1\r\n[options]\r\nimage=\r\n");
    EXPECT_EXIT(m_level->LoadLevel(3, 1), ::testing::ExitedWithCode(1),
                "Gravolith error: map3-1.ini is corrupted\n");
}

TEST_F(GLevelFilesDeathTest, FullObjectTablesAreAssertions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 16 hand-placed dinosaurs leave no room for one on the map.
    std::string ini = "[background]\nimage=back1.jpg\n";
    // Sixteen hand-placed dinosaurs, each at (d, 1) so that none is skipped as (0, 0).
    for (int d = 1; d <= 16; ++d)
        ini += "[dino" + std::to_string(d) + "]\nstartx=" + std::to_string(d) + "\nstarty=1\n";
    // One empty object row: the INI's sixteen dinosaurs fit, filling the last slot.
    CompileLevel("map1-1", SmallLevel(ini, "............\n"));
    m_level->LoadLevel(1, 1);
    EXPECT_TRUE(m_level->GetMap().dinosaurs[15].active);
    CompileLevel("map1-1", SmallLevel(ini, "D...........\n"));
    // A single D on the map needs a seventeenth slot, and the loader asserts instead of reporting
    // damage.
    EXPECT_EXIT(m_level->LoadLevel(1, 1), ::testing::ExitedWithCode(1), "Module:\tGLevelFiles.cpp\r\n");
}

TEST_F(GLevelFilesTest, MenuMovesLoadAsRecords)
{
    // Two presses on frame 3, then a release 40 frames later in the + form.
    m_folder.Write("moves.txt", "frame 3: press Right\nframe 3: press Up\n+40: release Right\n");
    // The menumoves tool compiles the text into data/menumoves.dat, where LoadMenuMoves reads it.
    ASSERT_EQ(RunProcess(ToolPath("menumoves"),
                         {"compile", m_folder / "moves.txt", m_folder / "data/menumoves.dat"})
                  .status,
              0);
    m_level->LoadMenuMoves();
    const std::vector<GMenuMove>& moves = m_level->GetMenuMoves();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].delay, 3u);
    EXPECT_EQ(moves[0].action, 0x80000003u);
    // The second press falls on the same frame as the first and has delay 0, so each delay counts
    // from the previous move.
    EXPECT_EQ(moves[1].delay, 0u);
    EXPECT_EQ(moves[1].action, 0x80000000u);
    EXPECT_EQ(moves[2].delay, 40u);
    // Releasing Right and pressing it differ only in the top bit of action.
    EXPECT_EQ(moves[2].action, 3u);
    m_level->UnloadLevel();
    // Unloading the level also drops the menu moves.
    EXPECT_TRUE(m_level->GetMenuMoves().empty());
}

TEST_F(GLevelFilesDeathTest, MenuMovesMustBeWholeRecords)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(m_level->LoadMenuMoves(), ::testing::ExitedWithCode(1), "menumoves.dat not found.\n");
    // Twelve bytes are not a whole number of records; the files below hold two records in 16
    // bytes.
    WriteData("menumoves.dat", std::string(12, '\0'));
    EXPECT_EXIT(m_level->LoadMenuMoves(), ::testing::ExitedWithCode(1), "menumoves.dat is corrupted\n");
    // Only up, down, left and right can be replayed: another action is a damaged file, not a fault.
    for (const uint8_t action : {4, 0xFF})
    {
        // The byte under test sits in the second of the two records.
        WriteData("menumoves.dat", std::string("\x03\0\0\0\0\0\0\x80\x01\0\0\0", 12) + char(action) +
                                       std::string("\0\0\x80", 3));
        EXPECT_EXIT(m_level->LoadMenuMoves(), ::testing::ExitedWithCode(1),
                    "Gravolith error: menumoves.dat is corrupted\n");
    }
}

TEST_F(GLevelFilesTest, PictureStagesLoadTheirPicturesWithTheirSettings)
{
    struct Expected
    {
        const char* name;
        bool highQuality;
        int32_t blendMode;
    };
    const Expected expected[] = {
        {"border.tga", true, -1},      {"bonus.tga", false, -1},    {"fire.tga", false, 0},
        {"light.tga", true, 2},        {"aciddrop.tga", false, -1}, {"aciddrip.tga", false, -1},
        {"acidsplash.tga", false, -1}, {"spider.tga", false, -1},   {"plant.tga", false, -1},
        {"fly.tga", false, -1},        {"geyser.tga", false, 0},    {"winlevel.tga", false, -1},
        {"dino1.tga", true, -1},       {"trice1.tga", true, -1},    {"trice2.tga", true, -1},
    };
    for (const Expected& e : expected)
    {
        RecordingGraphic* picture = FindPicture(e.name);
        ASSERT_NE(picture, nullptr) << e.name;
        // Only border, light and the three dinosaur pictures are high quality; fire and geyser
        // take blend mode 0, light takes 2, and the rest stay at -1.
        EXPECT_EQ(picture->m_highQuality, e.highQuality) << e.name;
        EXPECT_TRUE(picture->m_smooth) << e.name;
        EXPECT_EQ(picture->m_blendMode, e.blendMode) << e.name;
    }
    // Stage 0 also makes the empty fade picture; nothing else is live.
    EXPECT_EQ(LivePictures().size(), std::size(expected) + 1);
    // Loading stage 3 again adds no picture.
    m_level->LoadLevelPictures(3);
    EXPECT_EQ(LivePictures().size(), std::size(expected) + 1);
    // FreeLevelPictures releases every live picture, the fade picture included.
    m_level->FreeLevelPictures();
    EXPECT_TRUE(LivePictures().empty());
}
