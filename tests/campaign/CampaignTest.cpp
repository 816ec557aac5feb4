// The whole campaign as a player meets it, played by the real executable with the game as built:
// the loading screen, the menu, Play, the story skipped by a key, every level of the three
// worlds and the three mini-games from their shipped solutions, the victory with its credits,
// "Done", the menu again and Escape. The run's own report of screens and stages gives the order.
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kWorlds = 3;
constexpr int kLevelsPerWorld = 8;
constexpr int kMinigameFrames = 8000; // a mini-game's solution ends well within this

// The frames a level's solution states on its first line, "# frames: N".
int StatedFrames(const std::string& solution)
{
    int frames = 0;
    std::sscanf(solution.c_str(), "# frames: %d", &frames);
    return frames;
}

std::string LevelName(int world, int level)
{
    return "map" + std::to_string(world) + "-" + std::to_string(level);
}
} // namespace

TEST(CampaignTest, PlayFromTheMenuWinsEveryWorldAndMiniGameAndEndsInTheVictory)
{
    const fs::path source = std::getenv("GRAVOLITH_SOURCE_DIR");
    TempFolder shipped; // the game as built: its archive, sounds and music
    TempFolder work;
    fs::create_symlink(BuildFolder() + "/data.gpk", shipped / "data.gpk");
    fs::create_directories(shipped / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(BuildFolder() + "/data"))
        fs::create_symlink(entry.path(), fs::path(shipped / "data") / entry.path().filename());

    // Every stage's shipped solution, and what the campaign should meet, in order.
    fs::create_directories(work / "solutions");
    std::vector<std::string> expected = {"screen loading", "screen menu", "screen story"};
    int frames = 1000; // loading, menu and story
    for (int world = 1; world <= kWorlds; ++world)
        for (int level = 1; level <= kLevelsPerWorld; ++level)
        {
            const std::string name = LevelName(world, level);
            const fs::path solution = source / "assets/levels/solutions" / (name + ".txt");
            ASSERT_TRUE(fs::exists(solution)) << name << " has no solution";
            fs::copy_file(solution, fs::path(work / "solutions") / (name + ".txt"));
            frames += StatedFrames(ReadWholeFile(solution)) + 100;
            if (world == 3 && level == 8)
                expected.push_back("stage elevator");
            expected.push_back("stage " + name);
            if (level == kLevelsPerWorld && world < kWorlds)
                expected.push_back(world == 1 ? "stage jungle" : "stage ptero");
        }
    for (const char* minigame : {"jungle", "ptero", "elevator"})
    {
        fs::copy_file(source / "assets/minigames" / (std::string(minigame) + ".txt"),
                      fs::path(work / "solutions") / (std::string(minigame) + ".txt"));
        frames += kMinigameFrames;
    }
    expected.insert(expected.end(), {"screen victory", "screen menu"});
    const int limit = frames + 3000; // the victory's credits, the menu

    // Play, a key through the story; then, between the stages (steps due inside one are
    // dropped), a click where the victory's "Done" is and Escape, which the victory ignores and
    // which leaves the menu.
    std::string script = "470: tap Down\n480: press Return\n485: release Return\n580: tap Space\n";
    for (int frame = 700; frame < limit; frame += 100)
        script += std::to_string(frame) + ": mouse 400 550, click mouse-left\n" + std::to_string(frame + 50) +
                  ": tap Escape\n";
    work.Write("script.txt", script);

    const std::string trace = work / "trace.txt";
    // The whole campaign under the sanitizers needs nearly all of the test's own time limit.
    const ProcessResult run = RunProcess(
        BuildFolder() + "/gravolith",
        {"--folder=" + shipped.Path(), "--no-dialog", "--virtual-clock", "--script=" + work / "script.txt",
         "--solutions=" + work / "solutions", "--trace=" + trace, "--frames=" + std::to_string(limit),
         "--screenshot=" + std::to_string(limit - 1), "--screenshot-dir=" + work.Path()},
        {.timeLimit = std::chrono::seconds(2340)});
    EXPECT_EQ(run.status, 0) << run;

    // The screens and stages in order, the program ended by Escape long before its frame limit,
    // and the settings written.
    std::vector<std::string> met;
    for (const std::string& line : SplitLines(run.output))
        if (line.rfind("screen ", 0) == 0 || line.rfind("stage ", 0) == 0)
            met.push_back(line);
    EXPECT_EQ(met, expected);
    char lastShot[32];
    std::snprintf(lastShot, sizeof(lastShot), "frame-%05d.png", limit - 1);
    EXPECT_FALSE(fs::exists(work / lastShot)) << "the game ran to its frame limit";
    EXPECT_TRUE(fs::exists(shipped / "local/options.ini"));

    // Every level ends completed, with the three lives and the full health the solutions keep.
    std::string lastLevel;
    std::string lastLine;
    std::vector<std::string> completed;
    auto finishLevel = [&]
    {
        if (lastLevel.empty())
            return;
        std::istringstream in(lastLine);
        std::vector<std::string> columns{std::istream_iterator<std::string>(in), {}};
        ASSERT_EQ(columns.size(), 18u) << lastLine;
        EXPECT_EQ(columns[9], "256") << lastLevel << " ends below full health: " << lastLine;
        EXPECT_EQ(columns[10], "3") << lastLevel << " ends with a life lost: " << lastLine;
        if (columns[16] == "1")
            completed.push_back(lastLevel);
    };
    for (const std::string& line : SplitLines(ReadWholeFile(trace)))
    {
        std::istringstream in(line);
        std::string frame, level;
        in >> frame >> level;
        if (level.find('-') == std::string::npos)
            continue; // the header
        if (level != lastLevel)
            finishLevel();
        lastLevel = level;
        lastLine = line;
    }
    finishLevel();
    EXPECT_EQ(completed.size(), size_t(kWorlds * kLevelsPerWorld)) << ::testing::PrintToString(completed);
}
