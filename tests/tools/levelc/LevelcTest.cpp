// The level compiler, run as the build runs it: sources compile into the game's files with zeros
// in every byte the game does not read, and dump back unchanged; tiles named by role compile to
// the codes the tile catalogue gives them in the level's world.
#include "game/GLevelMapFile.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace
{
std::string ToolPath(const std::string& tool)
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / tool / tool).string();
}

// Hand-written: its own legend characters, in its own order.
const char* const kSource = R"([background]
image=back2.jpg
[options]
fire=1
looprow=12
[adjust]
tile9=-3
@legend
~ = empty
R = 9
r = 127
x = 0
F = 29
h = 64
@layer 0 12x3 tiles2foredit.tga
~~~~~~~~~~~~
~x~~~F~~~~~r
RRRRRRRRRRRR
@layer 1 3x0 unused name.tga
@layer 2 0x2


@layer 3 12x1
h~~~~~~~~~~~
)";

// The form the dumper writes by itself.
const char* const kCanonical = R"([background]
image=back1.jpg
@legend
. = empty
# = 0
a = 9
/ = 21
L = 23
F = 29
H = 64
W = 74
@layer 0 12x2 tiles1foredit.tga
#a..F.L/....
............
@layer 1 12x1
H..........W
)";

class LevelcTest : public ::testing::Test
{
protected:
    int Levelc(std::initializer_list<std::string> arguments)
    {
        return RunProcess(ToolPath("levelc"), arguments).status;
    }

    TempFolder m_folder;
};
} // namespace

TEST_F(LevelcTest, SourceCompilesAndDumpsBackUnchanged)
{
    m_folder.Write("map1-3.lvl", kSource);
    ASSERT_EQ(Levelc({"compile", m_folder / "map1-3.lvl", m_folder.Path()}), 0);
    EXPECT_EQ(
        m_folder.Read("map1-3.ini"),
        "[background]\r\nimage=back2.jpg\r\n[options]\r\nfire=1\r\nlooprow=12\r\n[adjust]\r\ntile9=-3\r\n");
    ASSERT_EQ(Levelc({"dump", m_folder / "map1-3.mapd", "--ini", m_folder / "map1-3.ini", "--legend",
                      m_folder / "map1-3.lvl", "-o", m_folder / "back.lvl"}),
              0);
    EXPECT_EQ(m_folder.Read("back.lvl"), kSource);

    // The canonical form needs no legend to come back.
    m_folder.Write("map1-4.lvl", kCanonical);
    ASSERT_EQ(Levelc({"compile", m_folder / "map1-4.lvl", m_folder.Path()}), 0);
    ASSERT_EQ(Levelc({"dump", m_folder / "map1-4.mapd", "--ini", m_folder / "map1-4.ini", "-o",
                      m_folder / "back4.lvl"}),
              0);
    EXPECT_EQ(m_folder.Read("back4.lvl"), kCanonical);
}

TEST_F(LevelcTest, CompiledMapHoldsOnlyWhatTheGameReads)
{
    m_folder.Write("map1-3.lvl", kSource);
    ASSERT_EQ(Levelc({"compile", m_folder / "map1-3.lvl", m_folder.Path()}), 0);
    const std::string map = m_folder.Read("map1-3.mapd");
    const auto* bytes = reinterpret_cast<const uint8_t*>(map.data());
    ASSERT_EQ(map.substr(0, 4), "dpam");

    // Walk the records: every byte outside width, height, name and codes is zero.
    size_t at = 4;
    const struct
    {
        int32_t width, height;
        std::string name;
    } layers[] = {{12, 3, "tiles2foredit.tga"}, {3, 0, "unused name.tga"}, {0, 2, ""}, {12, 1, ""}};
    for (const auto& layer : layers)
    {
        ASSERT_LE(at + mapfile::kHeaderSize, map.size());
        EXPECT_EQ(ReadLittleEndian32(bytes + at + mapfile::kWidthOffset), layer.width);
        EXPECT_EQ(ReadLittleEndian32(bytes + at + mapfile::kHeightOffset), layer.height);
        EXPECT_EQ(std::string(map.c_str() + at + mapfile::kPictureOffset), layer.name);
        for (size_t i = 0; i < mapfile::kHeaderSize; ++i)
        {
            const bool field =
                (i >= mapfile::kWidthOffset && i < mapfile::kHeightOffset + 4) ||
                (i >= mapfile::kPictureOffset && i < mapfile::kPictureOffset + layer.name.size());
            if (!field)
            {
                ASSERT_EQ(bytes[at + i], 0) << "header byte " << i;
            }
        }
        at += mapfile::kHeaderSize;
        for (int32_t cell = 0; cell < layer.width * layer.height; ++cell, at += mapfile::kCellSize)
            for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11})
                ASSERT_EQ(bytes[at + i], 0) << "cell byte " << i;
    }
    EXPECT_EQ(at, map.size());
    // Row 1 of layer 0: x = 0, F = 29, r = 127; ~ is empty.
    const size_t row1 = 4 + mapfile::kHeaderSize + 12 * mapfile::kCellSize + mapfile::kCodeOffset;
    EXPECT_EQ(ReadLittleEndian32(bytes + row1), -1);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 1 * mapfile::kCellSize), 0);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 5 * mapfile::kCellSize), 29);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 11 * mapfile::kCellSize), 127);
}

TEST_F(LevelcTest, BadSourcesAndMapsAreRefused)
{
    const std::string ok = "[background]\nimage=a.jpg\n@legend\n. = empty\n# = 1\n";
    const std::string bad[] = {
        ok + "@layer 0 3x1\n.#\n",       // short row
        ok + "@layer 0 3x1\n.#.\n.#.\n", // a row too many
        ok + "@layer 0 3x2\n.#.\n",      // a row too few
        ok + "@layer 0 3x1\n.$.\n",      // not in the legend
        ok + "@layer 1 3x1\n...\n",      // out of order
        ok + "@layer 0 -3x1\n",          // negative size
        ok + "@layer 0 3x1\n...\n\n",    // blank line
        ok + "$ = 128\n",                // code out of range
        ok + "$ = 1\n",                  // code twice
        ok + "# = 2\n",                  // character twice
        "@layer 0 1x1\n.\n",             // no legend
        ok + "@layers\n",                // unknown directive
        [&]
        {
            std::string s = ok;
            for (int n = 0; n < 9; ++n)
                s += "@layer " + std::to_string(n) + " 1x1\n.\n";
            return s;
        }(),
    };
    for (const std::string& source : bad)
    {
        m_folder.Write("bad.lvl", source);
        EXPECT_EQ(Levelc({"compile", m_folder / "bad.lvl", m_folder.Path()}), 1) << source;
    }

    // A map the game would refuse is not dumped.
    GMapLayer layer;
    layer.width = 1;
    layer.height = 1;
    layer.codes = {128};
    const std::vector<uint8_t> map = WriteLevelMap({layer});
    m_folder.Write("bad.mapd", std::string(map.begin(), map.end()));
    EXPECT_EQ(Levelc({"dump", m_folder / "bad.mapd", "-o", m_folder / "out.lvl"}), 1);
    m_folder.Write("bad.mapd", "mapd");
    EXPECT_EQ(Levelc({"dump", m_folder / "bad.mapd", "-o", m_folder / "out.lvl"}), 1);
}

// The catalogue's roles stand for codes: the same level written with codes compiles to the same
// bytes, a dump with the source's legend keeps the roles, and the world comes from the tile
// picture the game loads (code 21 is world 2's lamp switch; worlds 1 and 3 have none).
TEST_F(LevelcTest, TilesNamedByRoleCompileToTheirCodesInTheLevelsWorld)
{
    const std::string byRole =
        "[background]\nimage=bg2tiled.jpg\n@legend\n. = empty\n# = top\n/ = switch-off\n"
        "c = wall-crystals\nH = mark-hero\nW = mark-wheel\n@layer 0 4x2 tiles2foredit.tga\n"
        "/..c\n....\n@layer 1 4x2\n....\n####\n@layer 2 4x1 tiles1foredit.tga\nH..W\n";
    std::string byCode = byRole;
    for (const auto& [role, code] :
         {std::pair{"top", "2"}, std::pair{"switch-off", "21"}, std::pair{"wall-crystals", "13"},
          std::pair{"mark-hero", "64"}, std::pair{"mark-wheel", "74"}})
        byCode.replace(byCode.find(std::string(" = ") + role + "\n") + 3, std::strlen(role), code);
    m_folder.Write("role/map2-1.lvl", byRole);
    m_folder.Write("code/map2-1.lvl", byCode);
    ASSERT_EQ(Levelc({"compile", m_folder / "role/map2-1.lvl", m_folder / "role"}), 0);
    ASSERT_EQ(Levelc({"compile", m_folder / "code/map2-1.lvl", m_folder / "code"}), 0);
    EXPECT_EQ(m_folder.Read("role/map2-1.mapd"), m_folder.Read("code/map2-1.mapd"));
    EXPECT_EQ(m_folder.Read("role/map2-1.ini"), m_folder.Read("code/map2-1.ini"));
    ASSERT_EQ(Levelc({"dump", m_folder / "role/map2-1.mapd", "--ini", m_folder / "role/map2-1.ini",
                      "--legend", m_folder / "role/map2-1.lvl", "-o", m_folder / "back.lvl"}),
              0);
    EXPECT_EQ(m_folder.Read("back.lvl"), byRole);

    const struct
    {
        const char* legend;
        const char* picture;
        const char* message;
    } bad[] = {
        {"# = switch-off", "tiles1foredit.tga", "line 4: no tile of world 1 is \"switch-off\""},
        {"# = cabin", "tiles3.tga",
         "line 4: \"cabin\" is more than one tile (13, 14, 15, 21, 22, 23, 29, 30, 31)"},
        {"# = wall-crystals", "tiles1foredit.tga", "line 4: no tile of world 1 is \"wall-crystals\""},
        {"# = lava", "tiles2foredit.tga", "line 4: \"lava\" is not a tile code, \"empty\" or a role"},
        {"# = top\n= = 2", "tiles2foredit.tga", "line 5: the legend gives code 2 twice"},
        {"# = top\n= = top", "tiles2foredit.tga", "line 5: the legend gives code 2 twice"},
    };
    for (const auto& c : bad)
    {
        m_folder.Write("bad.lvl", std::string("[a]\n@legend\n. = empty\n") + c.legend + "\n@layer 0 2x1 " +
                                      c.picture + "\n.#\n");
        const ProcessResult run =
            RunProcess(ToolPath("levelc"), {"compile", m_folder / "bad.lvl", m_folder.Path()});
        EXPECT_EQ(run.status, 1) << c.legend;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.legend << "\n" << run.error;
    }
}
