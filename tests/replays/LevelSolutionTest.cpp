// The shipped levels, played by the real executable headless on the virtual clock: every level
// of the campaign is completed by its solution replay within the frames the solution states, and
// the menu's level plays its recorded moves for two minutes without the hero dying.
#include "GoldenTrace.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// 7200 frames.
constexpr uint32_t kTwoMinutes = 2 * 60 * 60; // frames at 60 a second

// When the variable is unset this returns "", and paths built from it then begin with "/assets".
std::string SourceFolder()
{
    const char* folder = std::getenv("GRAVOLITH_SOURCE_DIR");
    return folder ? folder : "";
}

// "mapW-L" for every campaign level with a source in assets/levels (world 0 is the menu's).
std::vector<std::string> CampaignLevels()
{
    // The trailing %c makes sscanf return exactly 2 only when nothing follows the level number:
    // "map2-6" is kept, "map2-6b" scans 3 and is skipped. World 0 is excluded as well.
    std::vector<std::string> names;
    const fs::path folder = fs::path(SourceFolder()) / "assets" / "levels";
    std::error_code error;
    // A folder that cannot be read stops the loop silently with an empty list, which
    // TheCampaignHasLevels reports.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        const std::string name = entry.path().stem().string();
        int world = 0, level = 0;
        char end = 0;
        if (entry.path().extension() == ".lvl" &&
            std::sscanf(name.c_str(), "map%d-%d%c", &world, &level, &end) == 2 && world >= 1)
            names.push_back(name);
    }
    // Sorting as strings keeps the test order stable; "map1-10" comes before "map1-2".
    std::sort(names.begin(), names.end());
    return names;
}

// The frame budget a solution states on its first line, "# frames: N"; 0 when it states none.
uint32_t StatedFrames(const std::string& script)
{
    // The trailing %c rejects anything after the number: "# frames: 1031" scans 1 and gives 1031,
    // while "# frames: 1031 " scans the space too, returns 2, and gives 0.
    unsigned long frames = 0;
    char end = 0;
    const std::vector<std::string> lines = SplitLines(script);
    if (lines.empty() || std::sscanf(lines[0].c_str(), "# frames: %lu%c", &frames, &end) != 1)
        return 0;
    return uint32_t(frames);
}

class LevelSolutionTest : public ::testing::TestWithParam<std::string>
{
protected:
    // Runs the game in the build folder on the virtual clock.
    ProcessResult Run(const std::vector<std::string>& arguments)
    {
        // The virtual clock always comes first, ahead of the test's own arguments.
        std::vector<std::string> all = {"--virtual-clock"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProcess(BuildFolder() + "/gravolith", all);
    }

    TempFolder m_folder;
};

// GoogleTest case names allow only letters, digits and underscores, so "map2-6" becomes "map2_6".
std::string CaseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
} // namespace

TEST_P(LevelSolutionTest, SolutionCompletesTheLevelWithinItsFrames)
{
    const std::string name = GetParam();
    const std::string script = SourceFolder() + "/assets/levels/solutions/" + name + ".txt";
    const std::string moves = BuildFolder() + "/solutions/" + name + ".dat";
    // The text script is read for its frame budget, but the run plays the compiled .dat moves from
    // the build folder, so both must exist.
    ASSERT_TRUE(fs::exists(script)) << name << " has no solution " << script;
    ASSERT_TRUE(fs::exists(moves)) << "the build did not compile " << script;
    const uint32_t frames = StatedFrames(ReadWholeFile(script));
    ASSERT_GT(frames, 0u) << script << " does not begin with \"# frames: N\"";

    int world = 0, level = 0;
    // World and level are read back from the name, to build --level=W-L.
    ASSERT_EQ(std::sscanf(name.c_str(), "map%d-%d", &world, &level), 2);
    const std::string trace = m_folder / "trace.txt";
    const ProcessResult run =
        Run({"--level=" + std::to_string(world) + "-" + std::to_string(level), "--moves=" + moves,
             "--frames=" + std::to_string(frames), "--trace=" + trace});
    ASSERT_EQ(run.status, 0) << run;
    const std::string& output = run.output;
    const std::vector<std::string> played = SplitLines(ReadWholeFile(trace));
    // "result 3" is the completion result. On failure the message shows the trace's last line and
    // the full output.
    EXPECT_NE(output.find("result 3"), std::string::npos)
        << name << " was not completed in " << frames
        << " frames; last frame: " << (played.empty() ? std::string("none") : played.back()) << "\n"
        << output;
    // The trace is compared even when the level is completed, so any change in how it is played
    // fails here.
    EXPECT_EQ(CheckGoldenTrace(name, played), "");
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSolutionTest, ::testing::ValuesIn(CampaignLevels()), CaseName);

TEST(ShippedLevelsTest, TheCampaignHasLevels)
{
    EXPECT_FALSE(CampaignLevels().empty()) << "no level sources under " << SourceFolder() << "/assets/levels";
}
TEST(MenuLevelTest, RecordedMovesPlayTwoMinutesWithoutTheHeroDying)
{
    // The moves themselves last two minutes: their delays add up to at least that many frames.
    const std::string records = ReadWholeFile(BuildFolder() + "/gpk-staging/data/menumoves.dat");
    ASSERT_FALSE(records.empty());
    // Each record is 8 bytes, and its first 4 bytes are read little-endian as a delay; bytes 10 00
    // 00 00 add 16 frames to the span.
    ASSERT_EQ(records.size() % 8, 0u);
    uint64_t span = 0;
    for (size_t at = 0; at < records.size(); at += 8)
        for (int byte = 0; byte < 4; ++byte)
            span += uint64_t(uint8_t(records[at + byte])) << (8 * byte);
    EXPECT_GE(span, kTwoMinutes);

    TempFolder folder;
    const std::string trace = folder / "trace.txt";
    const ProcessResult run = RunProcess(BuildFolder() + "/gravolith",
                                         {"--virtual-clock", "--level=0-0", "--menu",
                                          "--frames=" + std::to_string(kTwoMinutes), "--trace=" + trace});
    ASSERT_EQ(run.status, 0) << run;
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(trace));
    // The loop below starts at 1, so the first of the kTwoMinutes + 1 lines is never parsed as a
    // frame.
    ASSERT_EQ(lines.size(), kTwoMinutes + 1) << run.output;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        std::istringstream in(lines[i]);
        int frame, state, x, y, drawX, drawY, animation, tick, health, lives, wheelX, wheelY;
        std::string velocity; // exact, in hexadecimal
        int falling, breaking, ending;
        in >> frame >> state >> x >> y >> drawX >> drawY >> animation >> tick >> health >> lives >> wheelX >>
            wheelY >> velocity >> falling >> breaking >> ending;
        // The messages name state 6 as the hero dying and a nonzero breaking column as the wheel
        // breaking.
        ASSERT_NE(state, 6) << "the hero dies in frame " << frame;
        ASSERT_EQ(breaking, 0) << "the wheel breaks in frame " << frame;
    }
    EXPECT_EQ(CheckGoldenTrace("map0-0", lines), "");
}

// Each mini-game's solution script, played by the real executable as --minigame plays it.
class MinigameReplayTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(MinigameReplayTest, SolutionWinsAndPlaysAsItsGoldenTrace)
{
    const std::string name = GetParam();
    TempFolder folder;
    const std::string trace = folder / "trace.txt";
    // Unlike the level tests, this plays the text script directly, with an 8000-frame limit.
    const ProcessResult run = RunProcess(BuildFolder() + "/gravolith",
                                         {"--virtual-clock", "--minigame=" + name,
                                          "--script=" + SourceFolder() + "/assets/minigames/" + name + ".txt",
                                          "--frames=8000", "--trace=" + trace});
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_NE(run.output.find("result 3"), std::string::npos) << run.output;
    // The golden file is named after the mini-game, e.g. golden/ptero.txt.
    EXPECT_EQ(CheckGoldenTrace(name, SplitLines(ReadWholeFile(trace))), "");
}

// The names have no '-', so each one can serve as its case name unchanged.
INSTANTIATE_TEST_SUITE_P(ShippedMinigames, MinigameReplayTest,
                         ::testing::Values("jungle", "ptero", "elevator"),
                         [](const ::testing::TestParamInfo<std::string>& stage) { return stage.param; });
