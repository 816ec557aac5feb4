// The real executable plays each mini-game headless (software renderer, dummy video driver,
// virtual clock) with its solution script, wins it, and leaves screenshots of play in the build
// folder (minigame-shots/NAME/) for people to look at.
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height from a PNG file's header; 0 when it is not one.
void PngSize(const std::string& bytes, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return;
    auto word = [&](size_t at)
    {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    width = word(16);
    height = word(20);
}

struct Case
{
    const char* name;
    std::vector<int> shots; // frames to keep
};

class CommandLineTest : public ::testing::TestWithParam<Case>
{
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}
} // namespace

TEST_P(CommandLineTest, TheSolutionWinsInTheRealGame)
{
    const Case& c = GetParam();
    const char* source = std::getenv("GRAVOLITH_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string shots = BuildFolder() + "/minigame-shots";
    const std::string folder = shots + "/" + c.name;
    mkdir(shots.c_str(), 0755);
    mkdir(folder.c_str(), 0755);

    std::string frames;
    for (int frame : c.shots)
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    const std::vector<std::string> arguments = {
        std::string("--minigame=") + c.name,
        "--virtual-clock",
        std::string("--script=") + source + "/assets/minigames/" + c.name + ".txt",
        "--trace=-",
        "--screenshot=" + frames,
        "--screenshot-dir=" + folder,
    };
    const ProcessResult run = RunProcess(BuildFolder() + "/gravolith", arguments);
    ASSERT_EQ(run.status, 0) << run;

    const std::string& output = run.output;
    EXPECT_NE(output.find("\nresult 3\n"), std::string::npos) << output.substr(0, 2000);
    // Untouched: the last frame still has all three lives.
    const size_t last = output.rfind("frame ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(output.find("lives 3", last), std::string::npos) << output.substr(last, 300);

    for (int frame : c.shots)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", frame);
        const std::string shot = ReadFile(folder + name);
        uint32_t width = 0;
        uint32_t height = 0;
        PngSize(shot, width, height);
        EXPECT_EQ(width, 800u) << frame;
        EXPECT_EQ(height, 600u) << frame;
        // A whole drawn frame, not a cleared one: it does not compress to almost nothing.
        EXPECT_GT(shot.size(), 40000u) << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Minigames, CommandLineTest,
                         ::testing::Values(Case{"jungle", {60, 1040, 1580, 3000}},
                                           Case{"ptero", {40, 480, 2000}},
                                           Case{"elevator", {100, 1000, 1240}}),
                         CaseName);
