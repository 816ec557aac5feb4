// The level compiler and the menu moves tool, run as the build runs them: sources compile into
// the game's files with zeros in every byte the game does not read, and dump back unchanged.
#include "game/GLevelMapFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
std::string ToolPath(const std::string& tool)
{
    // /proc/self/exe resolves to the test binary; from build/tests/X, the tool is found at
    // build/tools/levelc/levelc.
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

// Each test gets a fresh scratch folder, removed when the test ends.
class LevelcTest : public ::testing::Test
{
protected:
    int Levelc(std::initializer_list<std::string> arguments)
    {
        // The exit status is compared with 0 for success and with 1 for a refused input.
        return RunProgram(ToolPath("levelc"), arguments);
    }

    TempFolder m_folder;
};
} // namespace

TEST_F(LevelcTest, SourceCompilesAndDumpsBackUnchanged)
{
    m_folder.Write("map1-3.lvl", kSource);
    ASSERT_EQ(Levelc({"compile", m_folder / "map1-3.lvl", m_folder.Path()}), 0);
    // The ini text comes back with CRLF line ends, although the source used LF.
    EXPECT_EQ(
        m_folder.Read("map1-3.ini"),
        "[background]\r\nimage=back2.jpg\r\n[options]\r\nfire=1\r\nlooprow=12\r\n[adjust]\r\ntile9=-3\r\n");
    // --legend passes the source's own legend characters, so the dump can reproduce kSource byte
    // for byte, including the empty layers and the two blank rows of the 0x2 layer.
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
    // The file begins with the four bytes "dpam".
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
        // This ASSERT stops the walk before it can read past the end of a short file.
        ASSERT_LE(at + mapfile::kHeaderSize, map.size());
        EXPECT_EQ(ReadLittleEndian32(bytes + at + mapfile::kWidthOffset), layer.width);
        EXPECT_EQ(ReadLittleEndian32(bytes + at + mapfile::kHeightOffset), layer.height);
        EXPECT_EQ(std::string(map.c_str() + at + mapfile::kPictureOffset), layer.name);
        for (size_t i = 0; i < mapfile::kHeaderSize; ++i)
        {
            // Width and height cover the span from kWidthOffset to kHeightOffset + 4; the name
            // covers only its characters, so the byte after it must be zero.
            const bool field =
                (i >= mapfile::kWidthOffset && i < mapfile::kHeightOffset + 4) ||
                (i >= mapfile::kPictureOffset && i < mapfile::kPictureOffset + layer.name.size());
            if (!field)
            {
                ASSERT_EQ(bytes[at + i], 0) << "header byte " << i;
            }
        }
        at += mapfile::kHeaderSize;
        // In each cell, bytes 0-3 and 8-11 must be zero; the bytes left unchecked include the
        // code, which is tested below.
        for (int32_t cell = 0; cell < layer.width * layer.height; ++cell, at += mapfile::kCellSize)
            for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11})
                ASSERT_EQ(bytes[at + i], 0) << "cell byte " << i;
    }
    // The walk must end exactly at the end of the file, so no trailing bytes are allowed.
    EXPECT_EQ(at, map.size());
    // Row 1 of layer 0: x = 0, F = 29, r = 127; ~ is empty.
    const size_t row1 = 4 + mapfile::kHeaderSize + 12 * mapfile::kCellSize + mapfile::kCodeOffset;
    // An empty cell is stored as -1.
    EXPECT_EQ(ReadLittleEndian32(bytes + row1), -1);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 1 * mapfile::kCellSize), 0);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 5 * mapfile::kCellSize), 29);
    EXPECT_EQ(ReadLittleEndian32(bytes + row1 + 11 * mapfile::kCellSize), 127);
}

TEST_F(LevelcTest, BadSourcesAndMapsAreRefused)
{
    // ok is a minimal valid prefix; each bad source adds exactly one flaw to it.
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
            // Nine layers, numbered 0 to 8 and in order, must also be refused.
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
    // Code 128 is above the range the legend allows, as in the "$ = 128" case.
    layer.codes = {128};
    const std::vector<uint8_t> map = WriteLevelMap({layer});
    m_folder.Write("bad.mapd", std::string(map.begin(), map.end()));
    EXPECT_EQ(Levelc({"dump", m_folder / "bad.mapd", "-o", m_folder / "out.lvl"}), 1);
    // Four bytes that do not begin with "dpam" are refused too.
    m_folder.Write("bad.mapd", "mapd");
    EXPECT_EQ(Levelc({"dump", m_folder / "bad.mapd", "-o", m_folder / "out.lvl"}), 1);
}

TEST_F(LevelcTest, MenuMovesRoundTripThroughTheirRecords)
{
    const std::string menumoves = ToolPath("menumoves");
    // "+0" means the previous move's frame. "tap" becomes a press at that frame and a release one
    // frame later. 4000000000 fits in 32 unsigned bits but not in 32 signed ones.
    m_folder.Write("moves.txt", "# the menu's level\nframe 5: press Right\n+0: press Up\n9: release Right, "
                                "tap Down\n4000000000: release Up\n");
    ASSERT_EQ(RunProgram(menumoves, {"compile", m_folder / "moves.txt", m_folder / "menumoves.dat"}), 0);
    const std::string records = m_folder.Read("menumoves.dat");
    // Twelve 32-bit words in the machine's own byte order, compared byte for byte with memcmp.
    const uint32_t expected[] = {5, 0x80000003, 0, 0x80000000, 4, 3, 0, 0x80000001, 1, 1, 3999999990u, 0};
    ASSERT_EQ(records.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(records.data(), expected, sizeof(expected)), 0);

    ASSERT_EQ(RunProgram(menumoves, {"dump", m_folder / "menumoves.dat", m_folder / "moves2.txt"}), 0);
    // The dump drops comments and writes every move on its own line with an absolute frame.
    EXPECT_EQ(m_folder.Read("moves2.txt"), "frame 5: press Right\nframe 5: press Up\nframe 9: release Right\n"
                                           "frame 9: press Down\nframe 10: release Down\n"
                                           "frame 4000000000: release Up\n");
    // Compiling the dump again must give the same bytes.
    ASSERT_EQ(RunProgram(menumoves, {"compile", m_folder / "moves2.txt", m_folder / "again.dat"}), 0);
    EXPECT_EQ(m_folder.Read("again.dat"), records);

    for (const char* script : {"frame 1: press Space\n", "frame 1: mouse 3 4\n", "frame 1: close\n"})
    {
        m_folder.Write("bad.txt", script);
        EXPECT_EQ(RunProgram(menumoves, {"compile", m_folder / "bad.txt", m_folder / "bad.dat"}), 1)
            << script;
    }
    // A file of twelve zero bytes and one of eight bytes must both be refused by dump.
    m_folder.Write("bad.dat", std::string(12, '\0'));
    EXPECT_EQ(RunProgram(menumoves, {"dump", m_folder / "bad.dat", m_folder / "bad.txt"}), 1);
    m_folder.Write("bad.dat", std::string("\0\0\0\0\4\0\0\0", 8));
    EXPECT_EQ(RunProgram(menumoves, {"dump", m_folder / "bad.dat", m_folder / "bad.txt"}), 1);
}
