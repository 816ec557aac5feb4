// The game's single-level harness, run as a program on the software renderer with the real
// data: a scripted win prints result 3, the trace is the same on every run, recorded moves drive
// the hero like a script, screenshots are written, and bad options are refused.
#include "engine/KImage.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class LevelHarnessTest : public ::testing::Test
{
protected:
    // The software back end, the default, under SDL's dummy video driver; OpenGL offscreen on
    // llvmpipe, without an X server.
    void UseOpenGL()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        m_renderer = "--renderer=opengl";
        // Mesa's driver is unloaded at exit with allocations the leak checker can no longer name
        // (nor suppress); our own GL code is leak-checked in process by the OpenGL tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        m_asanOptions = asan ? asan : "";
        setenv("ASAN_OPTIONS", (*m_asanOptions + ":detect_leaks=0").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (m_asanOptions)
            setenv("ASAN_OPTIONS", m_asanOptions->c_str(), 1);
    }

    // Runs the game in the fixtures folder on the virtual clock; Output() is what it printed.
    int Run(std::initializer_list<std::string> arguments)
    {
        std::vector<std::string> all = {"--folder=" + BuildFolder() + "/fixtures", "--virtual-clock",
                                        m_renderer};
        all.insert(all.end(), arguments.begin(), arguments.end());
        m_run = RunProcess(BuildFolder() + "/gravolith", all);
        return m_run.status;
    }

    const std::string& Output() const { return m_run.output; }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempFolder m_folder;
    ProcessResult m_run; // the last Run
    std::string m_renderer = "--renderer=software";
    std::optional<std::string> m_asanOptions; // as they were before UseOpenGL
};
} // namespace

TEST_F(LevelHarnessTest, ScriptedPushOutOfTheExitCompletesTheLevel)
{
    m_folder.Write("push.txt", "0: press Right\n");
    ASSERT_EQ(Run({"--level=9-3", "--script=" + m_folder / "push.txt", "--trace=" + m_folder / "trace.txt",
                   "--frames=3000"}),
              0);
    EXPECT_NE(Output().find("result 3"), std::string::npos) << Output();
    const std::vector<std::string> trace = Lines(m_folder.Read("trace.txt"));
    ASSERT_GT(trace.size(), 100u);
    EXPECT_EQ(trace[0],
              "frame state x y drawx drawy animation tick health lives wheelx wheely velocity falling "
              "breaking ending world");
    // The last frame: the level completed (ending 1), hero and wheel beyond the playfield.
    std::istringstream last(trace.back());
    int frame, state, x, y, drawX, drawY, animation, tick, health, lives, wheelX, wheelY;
    std::string velocity; // exact, in hexadecimal
    int falling, breaking, ending;
    last >> frame >> state >> x >> y >> drawX >> drawY >> animation >> tick >> health >> lives >> wheelX >>
        wheelY >> velocity >> falling >> breaking >> ending;
    EXPECT_EQ(ending, 1);
    EXPECT_GE(x, 768);
    EXPECT_GE(wheelX, 768);
}

TEST_F(LevelHarnessTest, TraceIsTheSameOnEveryRun)
{
    m_folder.Write("walk.txt", "0: press Right\n30: release Right, press Up\n40: release Up\n");
    for (const char* name : {"a.txt", "b.txt"})
        ASSERT_EQ(Run({"--level=9-1", "--script=" + m_folder / "walk.txt", "--trace=" + m_folder / name,
                       "--frames=240"}),
                  0);
    const std::string first = m_folder.Read("a.txt");
    EXPECT_EQ(Lines(first).size(), 241u);
    EXPECT_EQ(first, m_folder.Read("b.txt"));
}

TEST_F(LevelHarnessTest, RecordedMovesDriveTheHeroLikeAScript)
{
    // Right pressed in the first frame, released 20 frames later: as "0: press Right", "20: release Right".
    std::string moves;
    for (uint32_t word : {1u, 0x80000003u, 20u, 3u})
        for (int shift = 0; shift < 32; shift += 8)
            moves += char(word >> shift & 0xff);
    m_folder.Write("moves.dat", moves);
    m_folder.Write("script.txt", "0: press Right\n20: release Right\n");
    ASSERT_EQ(Run({"--level=9-3", "--moves=" + m_folder / "moves.dat", "--trace=" + m_folder / "moves.txt",
                   "--frames=60"}),
              0);
    ASSERT_EQ(Run({"--level=9-3", "--script=" + m_folder / "script.txt",
                   "--trace=" + m_folder / "script-trace.txt", "--frames=60"}),
              0);
    EXPECT_EQ(m_folder.Read("moves.txt"), m_folder.Read("script-trace.txt"));
    EXPECT_NE(Lines(m_folder.Read("moves.txt"))[21], Lines(m_folder.Read("moves.txt"))[1]);
}

TEST_F(LevelHarnessTest, ScreenshotsAreWrittenAtTheirFramesOnBothRenderers)
{
    for (const bool openGL : {false, true})
    {
        if (openGL)
            UseOpenGL();
        const std::string folder = m_folder / (openGL ? "gl" : "software");
        m_folder.Write(std::string(openGL ? "gl" : "software") + "/.keep", "");
        ASSERT_EQ(Run({"--level=9-2", "--frames=40", "--screenshot=5,39", "--screenshot-dir=" + folder}), 0);
        for (const char* name : {"frame-00005.png", "frame-00039.png"})
        {
            std::ifstream in(folder + "/" + name, std::ios::binary);
            const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_GT(png.size(), 1000u) << name << " " << openGL;
            EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        }
    }
}

TEST_F(LevelHarnessTest, BadOptionsAreRefused)
{
    EXPECT_EQ(Run({"--level=9"}), 2);
    EXPECT_EQ(Run({"--renderer=paper"}), 2);
    EXPECT_EQ(Run({"--frames=many"}), 2);
    EXPECT_EQ(Run({"--bogus"}), 2);
    EXPECT_EQ(Run({"--level=9-1", "--menu"}), 2);
    EXPECT_EQ(Run({"--level=9-1", "--menu", "--frames=10", "--script=" + m_folder / "none.txt"}), 2);
}

// A pause takes no time from the level: the same moves, shifted by the pause's frames, end in
// the same trace whether the pause came from P or from the window losing its focus. The paused
// frames show the scene dimmed.
TEST_F(LevelHarnessTest, APauseInTheMiddleLeavesTheTraceAsWithout)
{
    m_folder.Write("plain.txt", "0: press Right\n30: release Right, press Up\n40: release Up\n");
    // Paused at frame 20 and resumed 40 presents later: the later moves come 40 frames later.
    m_folder.Write("key.txt",
                   "0: press Right\n20: tap P\n60: tap P\n70: release Right, press Up\n80: release Up\n");
    m_folder.Write(
        "focus.txt",
        "0: press Right\n20: focus lost\n30: focus gained\n60: tap P\n70: release Right, press Up\n"
        "80: release Up\n");
    for (const char* name : {"plain", "key", "focus"})
        ASSERT_EQ(Run({"--level=9-1", "--script=" + m_folder / (std::string(name) + ".txt"),
                       "--trace=" + m_folder / (std::string(name) + "-trace.txt"), "--frames=240",
                       "--screenshot=19,40", "--screenshot-dir=" + m_folder.Path()}),
                  0)
            << name;
    const std::string plain = m_folder.Read("plain-trace.txt");
    EXPECT_EQ(Lines(plain).size(), 241u);
    EXPECT_EQ(m_folder.Read("key-trace.txt"), plain);
    EXPECT_EQ(m_folder.Read("focus-trace.txt"), plain);

    // The last run's frame 19 is the scene, its present 40 the same scene dimmed under "Paused".
    KImage before, paused;
    ASSERT_TRUE(before.LoadFile((m_folder / "frame-00019.png").c_str()));
    ASSERT_TRUE(paused.LoadFile((m_folder / "frame-00040.png").c_str()));
    ASSERT_EQ(paused.GetWidth(), 800);
    auto brightness = [](KImage& image, int top, int bottom)
    {
        double sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.GetWidth() * 4; ++x)
                if (x % 4 != 3)
                    sum += image.GetRow(y)[x];
        return sum / ((bottom - top) * image.GetWidth() * 3.0);
    };
    // Below the words, the scene is darker by about half.
    EXPECT_LT(brightness(paused, 520, 600), brightness(before, 520, 600) * 0.6);
    EXPECT_GT(brightness(paused, 520, 600), 0.0);
}

// What a level played live records, --moves plays back into the same trace; paused frames are
// not recorded, and the menu's tool reads the record.
TEST_F(LevelHarnessTest, ARecordedRunReplaysIntoTheSameTrace)
{
    m_folder.Write("live.txt", "0: press Right\n12: press Up\n15: tap P\n40: tap P\n45: release Up\n"
                               "60: release Right, press Left\n90: release Left\n");
    ASSERT_EQ(Run({"--level=9-1", "--script=" + m_folder / "live.txt", "--record=" + m_folder / "run.dat",
                   "--trace=" + m_folder / "live-trace.txt", "--frames=200"}),
              0);
    ASSERT_EQ(Run({"--level=9-1", "--moves=" + m_folder / "run.dat",
                   "--trace=" + m_folder / "replay-trace.txt", "--frames=200"}),
              0);
    EXPECT_EQ(m_folder.Read("replay-trace.txt"), m_folder.Read("live-trace.txt"));
    // Right at 0, Up at 12; the pause of 25 frames is not there: Up goes at 20, Right at 35.
    const std::string run = m_folder.Read("run.dat");
    ASSERT_EQ(run.size(), 6u * 8u);
    const ProcessResult dump =
        RunProcess(BuildFolder() + "/tools/menumoves/menumoves", {"dump", m_folder / "run.dat"});
    ASSERT_EQ(dump.status, 0) << dump;
    EXPECT_EQ(dump.output, "frame 1: press Right\nframe 13: press Up\nframe 21: release Up\n"
                           "frame 36: press Left\nframe 36: release Right\nframe 66: release Left\n");
}

// F12 writes the 800 x 600 frame into the pictures folder, named by the date and time.
TEST_F(LevelHarnessTest, F12WritesTheFrameIntoThePicturesFolder)
{
    m_folder.Write("pictures/.keep", "");
    m_folder.Write("shoot.txt", "0: press Right\n10: tap F12\n30: tap F12\n");
    setenv("XDG_PICTURES_DIR", (m_folder / "pictures").c_str(), 1);
    const int status = Run({"--level=9-1", "--script=" + m_folder / "shoot.txt", "--frames=60"});
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "pictures"))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names)
    {
        // gravolith-YYYYMMDD-HHMMSS.png, or -2 after it for a second picture in the same second
        EXPECT_EQ(name.rfind("gravolith-20", 0), 0u) << name;
        EXPECT_GE(name.size(), 29u) << name;
        KImage shot;
        ASSERT_TRUE(shot.LoadFile((m_folder / ("pictures/" + name)).c_str())) << name;
        EXPECT_EQ(shot.GetWidth(), 800);
        EXPECT_EQ(shot.GetHeight(), 600);
    }
}
