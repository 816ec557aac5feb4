// The whole game as a program, headless on the software back end: the loading screen into the
// menu, leaving with Escape, the options page by keyboard and by mouse, Play through the story
// into level 1-1, giving up into the game over and back, a campaign of fixture levels through
// every world and mini-game, closing the window on every screen, the start-up dialog, and the
// settings file. The shipped campaign is played whole by tests/campaign.
//
// Each test plays in a folder of its own: the generated pictures as loose files (so the shipped
// levels never mix in), sounds and music, and small fixture levels compiled here: a menu level
// and eight levels that holding Right completes.
#include "engine/KImage.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A 12 x 10 shaft: floor at the bottom, the hero and the wheel on it in the objects row.
std::string FixtureLevel(const std::string& objects)
{
    std::string source = "[background]\nimage=bg1tiled.jpg\n[options]\ntilebackground=1\n@legend\n. = empty\n"
                         "# = 2\nH = 64\nW = 74\n";
    const std::string empty = "............\n";
    for (int layer = 0; layer < 6; ++layer)
    {
        source +=
            "@layer " + std::to_string(layer) + " 12x10" + (layer == 0 ? " tiles1foredit.tga" : "") + "\n";
        for (int row = 0; row < 10; ++row)
        {
            if (layer == 1 && row == 9)
                source += "############\n";
            else if (layer == 5 && row == 8)
                source += objects + "\n";
            else
                source += empty;
        }
    }
    return source;
}

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

class GameRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string build = BuildFolder();
        const fs::path data = fs::path(m_game.Path()) / "data";
        fs::create_directories(data);
        for (const fs::directory_entry& entry : fs::directory_iterator(build + "/gpk-staging/data"))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("map", 0) == 0 || name == "menumoves.dat")
                continue;
            fs::create_symlink(entry.path(), data / name);
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(build + "/data"))
            fs::create_symlink(entry.path(), data / entry.path().filename());

        m_sources.Write("map0-0.lvl", FixtureLevel(".H........W."));
        for (int level = 1; level <= 8; ++level)
            m_sources.Write("map1-" + std::to_string(level) + ".lvl", FixtureLevel("........H.W."));
        for (const fs::directory_entry& entry : fs::directory_iterator(m_sources.Path()))
            ASSERT_EQ(
                RunProcess(build + "/tools/levelc/levelc", {"compile", entry.path().string(), data.string()})
                    .status,
                0);
        m_sources.Write("menumoves.txt", "10: press Right\n400: release Right\n");
        ASSERT_EQ(RunProcess(build + "/tools/menumoves/menumoves",
                             {"compile", m_sources / "menumoves.txt", (data / "menumoves.dat").string()})
                      .status,
                  0);
        fs::create_directories(m_work.Path() + "/solutions");
        for (int level = 1; level <= 8; ++level)
            m_work.Write("solutions/map1-" + std::to_string(level) + ".txt", "0: press Right\n");
    }

    // The game in the test's folder, on the virtual clock, with the input script given (frames
    // from the program's first present; none: the devices, or X events) and stopped after a frame
    // limit; environment entries are NAME=VALUE.
    ChildProcess Launch(const std::optional<std::string>& script, std::vector<std::string> arguments,
                        const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> all = {BuildFolder() + "/gravolith", "--folder=" + m_game.Path(),
                                        "--virtual-clock", "--screenshot-dir=" + m_work.Path(),
                                        "--frames=6000"};
        if (script)
        {
            m_work.Write("script.txt", *script);
            all.push_back("--script=" + m_work / "script.txt");
        }
        all.insert(all.end(), arguments.begin(), arguments.end());
        return ChildProcess(all[0], {all.begin() + 1, all.end()}, {.environment = environment});
    }

    // Waits for the program; one that hangs is killed at the runner's time limit (9 minutes: the
    // slowest runs, under the sanitizers, need some) and reported as such.
    static RunResult Finish(ChildProcess& game)
    {
        const ProcessResult run = game.Wait();
        return {run.status, run.output, run.error};
    }
    static RunResult Finish(ChildProcess&& game) { return Finish(game); }

    RunResult Play(const std::string& script, std::vector<std::string> arguments = {})
    {
        return Finish(Launch(script, std::move(arguments)));
    }

    // Mean difference per colour channel (0 to 255) between two pictures of the same size, over
    // the rows from top down.
    static double MeanDifference(const std::string& first, const std::string& second, int top = 0)
    {
        KImage a;
        KImage b;
        if (!a.LoadFile(first.c_str()) || !b.LoadFile(second.c_str()) || a.GetWidth() != b.GetWidth() ||
            a.GetHeight() != b.GetHeight() || top >= a.GetHeight())
            return 1e9;
        double sum = 0;
        for (int y = top; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth() * 4; ++x)
                if (x % 4 != 3)
                    sum += std::abs(int(a.GetRow(y)[x]) - int(b.GetRow(y)[x]));
        return sum / (double(a.GetHeight() - top) * a.GetWidth() * 3);
    }
    std::string DataPicture(const std::string& name) const { return m_game / ("data/" + name); }

    std::string Settings() const { return m_game.Read("local/options.ini"); }
    std::string Shot(int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
        return m_work / name;
    }
    bool HasShot(int frame) const { return fs::exists(Shot(frame)); }
    std::vector<std::string> TraceLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_work.Read("trace.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string SettingsFile(int music, int sound, int fullscreen, int opengl, int gamepad)
    {
        return "[options]\r\nmusicvol=" + std::to_string(music) + "\r\nsoundvol=" + std::to_string(sound) +
               "\r\nfullscreen=" + std::to_string(fullscreen) + "\r\nopengl=" + std::to_string(opengl) +
               "\r\ngamepad=" + std::to_string(gamepad) + "\r\n";
    }

    TempFolder m_game;    // the program's folder
    TempFolder m_sources; // fixture level sources
    TempFolder m_work;    // scripts, screenshots, output
};

// The loading screen runs about 380 frames, the menu fades in and its logo lands about 75 frames
// later; from frame 470 the menu takes clicks.
constexpr const char* kPressPlay = "470: tap Down\n480: press Return\n485: release Return\n";

TEST_F(GameRunTest, LoadingScreenEndsInTheMenuAndEscapeOnTheMenuEndsTheProgram)
{
    RunResult run =
        Play("500: press Escape\n505: release Escape\n", {"--no-dialog", "--screenshot=100,300,470,1000"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The loading screen's night over its background, then the menu over its level.
    EXPECT_LT(MeanDifference(Shot(100), DataPicture("loadingbg.jpg")), 12.0);
    EXPECT_LT(MeanDifference(Shot(300), DataPicture("loadingbg.jpg")), 12.0);
    EXPECT_GT(MeanDifference(Shot(470), DataPicture("loadingbg.jpg")), 30.0);
    EXPECT_FALSE(HasShot(1000)); // ended by Escape, long before the frame limit
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));

    // Without a focus, Up goes to "Exit", and Return presses it.
    run = Play("470: tap Up\n480: tap Return\n", {"--no-dialog", "--screenshot=1000"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(HasShot(1000));
}

TEST_F(GameRunTest, OptionsPageSetsTheVolumesByKeyboardAndByMouseDrag)
{
    // Keyboard: Down, Down, Return opens the options page; Left held 20 frames takes the music
    // from 70 to 50; Escape goes back. Mouse: a click on Options, the effects knob dragged from
    // the right end to x 628, a click on Done, then Escape leaves.
    const std::string script = "470: tap Down\n480: tap Down\n490: press Return\n495: release Return\n"
                               "540: press Left\n560: release Left\n580: press Escape\n585: release Escape\n"
                               "630: mouse 650 300\n632: press mouse-left\n634: release mouse-left\n"
                               "680: mouse 720 342\n682: press mouse-left\n684: mouse 680 342\n"
                               "686: mouse 628 342\n688: release mouse-left\n"
                               "700: mouse 650 460\n702: press mouse-left\n704: release mouse-left\n"
                               "750: press Escape\n755: release Escape\n";
    RunResult run = Play(script, {"--no-dialog", "--screenshot=550,690"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HasShot(550));
    // The knob is 30 pixels wide and travels 154 from x 551: (628 - 522 - 15 - 29) / 154 of
    // the way is 40 percent.
    EXPECT_EQ(Settings(), SettingsFile(50, 40, 0, 0, 0));

    // The next start shows the music at 50, its knob at x 628 to 658; dragged from its middle
    // to x 600 the music falls to (600 - 566) / 154, 22 percent.
    run = Play("470: mouse 650 300\n472: press mouse-left\n474: release mouse-left\n"
               "520: mouse 643 187\n522: press mouse-left\n524: mouse 620 187\n"
               "526: mouse 600 187\n528: release mouse-left\n"
               "560: press Escape\n565: release Escape\n620: press Escape\n625: release Escape\n",
               {"--no-dialog"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(22, 40, 0, 0, 0));

    // Right held on the focused music knob raises the music a step a frame, up to 100.
    run = Play("470: tap Down\n480: tap Down\n490: tap Return\n540: hold Right 90\n"
               "640: tap Escape\n700: tap Escape\n",
               {"--no-dialog"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(100, 40, 0, 0, 0));
}

TEST_F(GameRunTest, PlayLeadsThroughTheStorySkippedByAKeyIntoLevelOne)
{
    const RunResult run =
        Play(std::string(kPressPlay) + "580: tap Space\n",
             {"--no-dialog", "--trace=" + m_work / "trace.txt", "--frames=700", "--screenshot=560,650"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = TraceLines();
    ASSERT_GT(trace.size(), 1u);
    std::istringstream first(trace[1]);
    int frame = 0;
    std::string level;
    first >> frame >> level;
    EXPECT_EQ(level, "1-1");
    // The story would hold for 8 seconds (480 frames) had the key not cut it short.
    EXPECT_LT(frame, 640);
}

TEST_F(GameRunTest, GivingUpThreeTimesShowsTheGameOverAndReturnsToTheMenu)
{
    // The level's own script gives up three times; the game over follows, then the menu, where
    // Escape ends the program.
    m_work.Write("solutions/map1-1.txt", "20: press Escape\n22: release Escape\n"
                                         "220: press Escape\n222: release Escape\n"
                                         "420: press Escape\n422: release Escape\n");
    const RunResult run =
        Play(std::string(kPressPlay) + "580: tap Space\n2400: press Escape\n2405: release Escape\n",
             {"--no-dialog", "--solutions=" + m_work / "solutions", "--trace=" + m_work / "trace.txt",
              "--screenshot=1500,2300,3000"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = TraceLines();
    ASSERT_GT(trace.size(), 1u);
    // frame level state x y drawx drawy animation tick health lives ... ending
    std::istringstream last(trace.back());
    std::vector<std::string> columns;
    for (std::string column; last >> column;)
        columns.push_back(column);
    ASSERT_EQ(columns.size(), 18u);
    EXPECT_EQ(columns[10], "1"); // the last life
    EXPECT_EQ(columns[16], "3"); // lost: game over
    // The game-over picture, then the menu's level over it no more; the program ends long before
    // its frame limit.
    EXPECT_LT(MeanDifference(m_work / "frame-01500.png", DataPicture("gameover.tga"), 460), 8.0);
    EXPECT_GT(MeanDifference(m_work / "frame-02300.png", DataPicture("gameover.tga"), 460), 15.0);
    EXPECT_FALSE(HasShot(3000));
}

TEST_F(GameRunTest, CampaignRunsThroughEveryWorldAndMiniGameIntoTheVictory)
{
    // Fixture levels for worlds 2 and 3 beside world 1's, and the mini-games' own solutions.
    for (int world = 2; world <= 3; ++world)
        for (int level = 1; level <= 8; ++level)
        {
            const std::string name = "map" + std::to_string(world) + "-" + std::to_string(level);
            m_sources.Write(name + ".lvl", FixtureLevel("........H.W."));
            ASSERT_EQ(RunProcess(BuildFolder() + "/tools/levelc/levelc",
                                 {"compile", m_sources / (name + ".lvl"), m_game / "data"})
                          .status,
                      0);
            m_work.Write("solutions/" + name + ".txt", "0: press Right\n");
        }
    for (const char* minigame : {"jungle", "ptero", "elevator"})
        fs::copy_file(fs::path(std::getenv("GRAVOLITH_SOURCE_DIR")) / "assets/minigames" /
                          (std::string(minigame) + ".txt"),
                      fs::path(m_work.Path()) / "solutions" / (std::string(minigame) + ".txt"));
    // After the last level: "Done" on the victory, then Escape on the menu (see the test below).
    std::string script = std::string(kPressPlay) + "580: tap Space\n";
    for (int frame = 700; frame < 20000; frame += 100)
        script += std::to_string(frame) + ": mouse 400 550, click mouse-left\n" + std::to_string(frame + 50) +
                  ": tap Escape\n";
    const RunResult run = Play(script, {"--no-dialog", "--solutions=" + m_work / "solutions",
                                        "--trace=" + m_work / "trace.txt", "--frames=20000"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string levels;
    for (const std::string& line : TraceLines())
    {
        std::istringstream in(line);
        std::string frame, level;
        in >> frame >> level;
        if (levels.size() < 3 || levels.compare(levels.size() - 3, 3, level) != 0)
            levels += (levels.empty() ? "" : " ") + level;
    }
    EXPECT_EQ(levels, "level 1-1 1-2 1-3 1-4 1-5 1-6 1-7 1-8 2-1 2-2 2-3 2-4 2-5 2-6 2-7 2-8 "
                      "3-1 3-2 3-3 3-4 3-5 3-6 3-7 3-8");
    EXPECT_NE(run.out.find("stage jungle\nstage map2-1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stage map2-8\nstage ptero\nstage map3-1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stage map3-7\nstage elevator\nstage map3-8\nscreen victory\nscreen menu\n"),
              std::string::npos)
        << run.out;
}

TEST_F(GameRunTest, TheElevatorPuzzleAndTheLastLevelEndInTheVictoryAndBackInTheMenu)
{
    // Started at the last level: the puzzle comes first, then the level, then the victory.
    m_sources.Write("map3-8.lvl", FixtureLevel("........H.W."));
    ASSERT_EQ(RunProcess(BuildFolder() + "/tools/levelc/levelc",
                         {"compile", m_sources / "map3-8.lvl", m_game / "data"})
                  .status,
              0);
    m_work.Write("solutions/map3-8.txt", "0: press Right\n");
    fs::copy_file(fs::path(std::getenv("GRAVOLITH_SOURCE_DIR")) / "assets/minigames/elevator.txt",
                  fs::path(m_work.Path()) / "solutions/elevator.txt");
    // Between the stages the script clicks where "Done" is, and presses Escape, every 100
    // frames: the victory ignores Escape and leaves by "Done", and the menu then ends the program
    // by Escape. Steps that fall inside the puzzle or the level are dropped.
    std::string script = std::string(kPressPlay) + "580: tap Space\n";
    std::string shots = "--screenshot=";
    for (int frame = 700; frame < 6000; frame += 100)
    {
        script += std::to_string(frame) + ": mouse 400 550, click mouse-left\n";
        script += std::to_string(frame + 50) + ": tap Escape\n";
        shots += std::to_string(frame - 10) + (frame + 100 < 6000 ? "," : "");
    }
    const RunResult run = Play(script, {"--no-dialog", "--start=3-8", "--solutions=" + m_work / "solutions",
                                        "--trace=" + m_work / "trace.txt", shots});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = TraceLines();
    ASSERT_GT(trace.size(), 1u);
    int firstFrame = 0;
    int levelEnd = 0;
    std::string level;
    std::string ending;
    std::istringstream(trace[1]) >> firstFrame >> level;
    std::istringstream(trace.back()) >> levelEnd;
    EXPECT_EQ(level, "3-8");
    // frame level ... ending world: the ending is the next to last column
    ending = trace.back().substr(0, trace.back().rfind(' '));
    ending = ending.substr(ending.rfind(' ') + 1);
    EXPECT_EQ(ending, "1"); // the level completed
    // The victory showed after the level, and the program ended long before its frame limit.
    int victoryShots = 0;
    int lastShot = 0;
    for (int frame = 690; frame < 6000; frame += 100)
        if (HasShot(frame))
        {
            lastShot = frame;
            if (MeanDifference(Shot(frame), DataPicture("wingamebg.tga"), 400) < 8.0)
            {
                ++victoryShots;
                EXPECT_GT(frame, levelEnd);
            }
        }
    EXPECT_GE(victoryShots, 1) << "level ended at " << levelEnd << ", last shot " << lastShot;
    EXPECT_LT(lastShot, 5990);
}

TEST_F(GameRunTest, ClosingTheWindowOnAnyScreenEndsCleanly)
{
    struct Case
    {
        const char* screen;
        std::string script;
        std::vector<std::string> arguments;
    };
    const std::string solutions = "--solutions=" + m_work / "solutions";
    const std::vector<Case> cases = {
        {"loading", "100: close\n", {"--no-dialog"}},
        {"menu", "475: close\n", {"--no-dialog"}},
        {"options page", "470: tap Down\n480: tap Down\n490: tap Return\n530: close\n", {"--no-dialog"}},
        {"story", std::string(kPressPlay) + "560: close\n", {"--no-dialog"}},
        {"level", std::string(kPressPlay) + "580: tap Space\n700: close\n", {"--no-dialog"}},
        {"game over", "400: close\n", {"--no-dialog", "--first-screen=gameover"}},
        {"victory", "420: close\n", {"--no-dialog", "--first-screen=victory"}},
        {"dialog", "3: close\n", {}},
        // A close at frame 0 is made before any window exists and waits for the first one.
        {"game window at frame 0", "0: close\n", {"--no-dialog"}},
        {"dialog at frame 0", "0: close\n", {}},
        // In the mini-games the close comes from their solutions.
        {"jungle hunt",
         std::string(kPressPlay) + "580: tap Space\n",
         {"--no-dialog", "--start=1-8", solutions}},
        {"pterodactyl raid",
         std::string(kPressPlay) + "580: tap Space\n",
         {"--no-dialog", "--start=2-8", solutions}},
        {"elevator puzzle",
         std::string(kPressPlay) + "580: tap Space\n",
         {"--no-dialog", "--start=3-8", solutions}},
    };
    for (const char* minigame : {"jungle", "ptero", "elevator"})
        m_work.Write("solutions/" + std::string(minigame) + ".txt", "100: close\n");
    m_sources.Write("map2-8.lvl", FixtureLevel("........H.W."));
    ASSERT_EQ(RunProcess(BuildFolder() + "/tools/levelc/levelc",
                         {"compile", m_sources / "map2-8.lvl", m_game / "data"})
                  .status,
              0);
    m_work.Write("solutions/map2-8.txt", "0: press Right\n");
    for (const Case& c : cases)
    {
        std::error_code ignored;
        fs::remove(m_game / "local/options.ini", ignored);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--screenshot=5000"); // taken only if the close did not end the game
        const RunResult run = Play(c.script, arguments);
        EXPECT_EQ(run.status, 0) << c.screen << ": " << run.err;
        EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0)) << c.screen;
        EXPECT_FALSE(HasShot(5000)) << c.screen;
    }
}

TEST_F(GameRunTest, VictoryScreenGoesBackToTheMenuWithDone)
{
    // "Done" fades in a second after the screen; a click then fades out into the menu.
    const RunResult run = Play("500: mouse 400 550\n502: press mouse-left\n504: release mouse-left\n"
                               "1000: press Escape\n1005: release Escape\n",
                               {"--no-dialog", "--first-screen=victory", "--screenshot=495,2000"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HasShot(495));
    EXPECT_FALSE(HasShot(2000));
}

TEST_F(GameRunTest, StartupDialogAnswersMouseAndKeyboard)
{
    // Escape quits: no display, the settings are written as they were.
    m_game.Write("local/options.ini", SettingsFile(55, 66, 0, 0, 0));
    RunResult run = Play("2: press Escape\n3: release Escape\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(55, 66, 0, 0, 0));

    // The mouse ticks both boxes, Return plays: full screen and the (scripted) gamepad are kept.
    run = Play("2: mouse 220 81\n3: press mouse-left\n4: release mouse-left\n"
               "6: mouse 220 119\n7: press mouse-left\n8: release mouse-left\n"
               "10: press Return\n11: release Return\n",
               {"--frames=20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(55, 66, 1, 0, 1));

    // Keyboard: the first box has the focus; Space unticks it, Tab and Space untick the
    // second, and Space on the focused Quit button (two Tabs on) leaves them unchanged.
    run = Play("2: tap Space\n4: tap Tab\n6: tap Space\n8: tap Tab\n10: tap Tab\n12: tap Space\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(55, 66, 1, 0, 1));
    run = Play("2: tap Space\n4: tap Tab\n6: tap Space\n8: tap Tab\n10: tap Space\n", {"--frames=20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(55, 66, 0, 0, 0));
}

TEST_F(GameRunTest, CommandLineChoicesSkipTheDialogAndAreKept)
{
    // Escape would quit a dialog, keeping the settings; the game's loading screen ignores it.
    RunResult run = Play("5: tap Escape\n", {"--fullscreen", "--frames=10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 1, 0, 0));
    run = Play("5: tap Escape\n", {"--windowed", "--no-gamepad", "--frames=10"});
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));
    m_game.Write("local/options.ini", SettingsFile(70, 100, 0, 0, 1));
    run = Play("5: tap Escape\n", {"--no-gamepad", "--frames=10"});
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));
    // A renderer named on the command line is for this run only.
    run = Play("", {"--no-dialog", "--renderer=software", "--frames=10"});
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));
    run = Play("", {"--start=4-1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("bad value in --start=4-1"), std::string::npos);
}

TEST_F(GameRunTest, TheInstalledGameFindsItsDataBesideItself)
{
    // Installed into a folder of its own and started from elsewhere, without --folder.
    TempFolder installed;
    const ProcessResult install = RunProcess(
        "cmake", {"--install", BuildFolder(), "--component", "portable", "--prefix", installed.Path()});
    ASSERT_EQ(install.status, 0) << install;
    m_work.Write("script.txt", "500: press Escape\n505: release Escape\n");
    const std::string program = installed / "gravolith";
    const ProcessResult run = RunProcess(
        program, {"--no-dialog", "--virtual-clock", "--script=" + m_work / "script.txt", "--frames=3000"},
        {.folder = m_work.Path()});
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(installed.Read("local/options.ini"), SettingsFile(70, 100, 0, 0, 0));
    EXPECT_FALSE(fs::exists(m_work / "local"));
}

TEST_F(GameRunTest, ADisplayThatCannotBeMadeIsReportedAndTheSettingsAreNotWritten)
{
    const RunResult run =
        Finish(Launch("", {"--no-dialog", "--frames=10"}, {"SDL_VIDEODRIVER=no-such-driver"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find("Gravolith error: Display could not be created.\nPlease close other applications and "
                     "try again.\nGravolith may not support your computer."),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(m_game / "local/options.ini"));
}

// Without loose files the archive is the game's data: missing or damaged, it is named.
TEST_F(GameRunTest, AMissingOrDamagedArchiveIsNamedNotTheFirstPicture)
{
    fs::remove_all(m_game / "data");
    const struct
    {
        const char* what;
        std::optional<std::string> archive;
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, " not found.\n"},
        {"zeroed", std::string(10240, '\0'), " is corrupted\n"},
    };
    for (const auto& c : cases)
    {
        if (c.archive)
            m_game.Write("data.gpk", *c.archive);
        const RunResult run = Play("", {"--no-dialog", "--frames=10"});
        EXPECT_EQ(run.status, 1) << c.what;
        // Named with the folder it was looked for in.
        const std::string named =
            "Gravolith error: " + fs::canonical(m_game.Path()).string() + "/data.gpk" + c.message;
        EXPECT_NE(run.err.find(named), std::string::npos) << c.what << ": " << run.err;
    }
}

TEST_F(GameRunTest, OpenGLAskedForButNotAcceleratedFallsBackAndIsSavedOff)
{
    // Offscreen OpenGL here is llvmpipe: not accelerated, so the software back end plays.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_game.Write("local/options.ini", SettingsFile(70, 100, 0, 1, 0));
    const RunResult run = Play("", {"--no-dialog", "--frames=10"});
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));
}

// The same game on a real X window: ctest runs these under xvfb-run (test_app_under_x11), with
// GRAVOLITH_X11_GAME set; elsewhere they are skipped.
class GameRunUnderX : public GameRunTest
{
protected:
    void SetUp() override
    {
        if (!std::getenv("GRAVOLITH_X11_GAME"))
            GTEST_SKIP() << "needs an X server: run through test_app_under_x11";
        GameRunTest::SetUp();
    }

    // The id of the dialog's window once it is shown, or "" after 20 seconds. The X server may
    // map a new window for a moment before the dialog has loaded its picture and shows it for
    // good, so it is looked for twice, a moment apart.
    std::string FindDialogWindow()
    {
        std::string window;
        for (int pass = 0; pass < 2; ++pass)
        {
            usleep(300000);
            std::istringstream in(RunProcess("xdotool",
                                             {"search", "--sync", "--onlyvisible", "--name", "^Gravolith$"},
                                             {.timeLimit = std::chrono::seconds(20)})
                                      .output);
            window.clear();
            in >> window;
        }
        return window;
    }

    int Xdotool(const std::vector<std::string>& arguments) { return RunProcess("xdotool", arguments).status; }

    // What the stand-in for xdg-open was asked to open, once it has run (it runs detached).
    std::string OpenedUrl(int seconds = 10)
    {
        for (int i = 0; i < seconds * 20 && !fs::exists(m_work / "url.txt"); ++i)
            usleep(50000);
        usleep(50000);
        std::error_code ignored;
        const std::string url = fs::exists(m_work / "url.txt") ? m_work.Read("url.txt") : "";
        fs::remove(m_work / "url.txt", ignored);
        return url;
    }

    // Clicks Help until the page is opened: the first click may come before the dialog reads
    // its events, on a loaded machine. The URL opened, or "".
    std::string ClickHelp(const std::string& window)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            Xdotool({"mousemove", "--window", window, "424", "195", "click", "1"});
            const std::string url = OpenedUrl(3);
            if (!url.empty())
                return url;
        }
        return "";
    }

    std::vector<std::string> XEnvironment()
    {
        // SDL opens URLs with the first xdg-open on the PATH: ours writes down what it was given.
        m_work.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/../url.txt\"\n");
        fs::permissions(m_work / "bin/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        return {"SDL_VIDEODRIVER=x11", "PATH=" + m_work / "bin" + ":" + (path ? path : "/usr/bin:/bin")};
    }
};

TEST_F(GameRunUnderX, OpenGLForcedReachesTheMenuAndDrawsItAsTheSoftwareBackEndDoes)
{
    fs::create_directories(m_work / "software");
    fs::create_directories(m_work / "opengl");
    RunResult run = Play("", {"--no-dialog", "--frames=560", "--screenshot=300,550",
                              "--screenshot-dir=" + m_work / "software"});
    ASSERT_EQ(run.status, 0) << run.err;
    // llvmpipe is not accelerated: only a forced renderer plays on it.
    run = Finish(Launch("",
                        {"--no-dialog", "--renderer=opengl", "--frames=560", "--screenshot=300,550",
                         "--screenshot-dir=" + m_work / "opengl"},
                        {"SDL_VIDEODRIVER=x11"}));
    ASSERT_EQ(run.status, 0) << run.err;
    // The loading screen and the menu over its live level, within a pixel value or two.
    for (const char* shot : {"frame-00300.png", "frame-00550.png"})
        EXPECT_LT(MeanDifference(m_work / ("software/" + std::string(shot)),
                                 m_work / ("opengl/" + std::string(shot))),
                  3.0)
            << shot;
    EXPECT_GT(MeanDifference(m_work / "opengl/frame-00300.png", m_work / "opengl/frame-00550.png"), 20.0);
}

// Xvfb runs no window manager: nobody makes the window full screen but the game itself, and the
// frame must fill the 1024 x 768 screen, not an 800 x 600 corner of it.
TEST_F(GameRunUnderX, FullScreenWithoutAWindowManagerFillsTheScreen)
{
    ChildProcess game = Launch("", {"--no-dialog", "--fullscreen", "--frames=3000"}, {"SDL_VIDEODRIVER=x11"});
    const std::string window = FindDialogWindow();
    ASSERT_FALSE(window.empty());
    const ProcessResult geometry = RunProcess("xdotool", {"getwindowgeometry", window});
    EXPECT_EQ(geometry.status, 0);
    EXPECT_NE(geometry.output.find("Geometry: 1024x768"), std::string::npos) << geometry.output;
    // The loading screen's picture reaches the bottom right corner of the screen.
    usleep(2000000);
    const ProcessResult grab = RunProcess("import", {"-window", "root", m_work / "screen.png"});
    ASSERT_EQ(grab.status, 0) << grab;
    KImage screen;
    ASSERT_TRUE(screen.LoadFile((m_work / "screen.png").c_str()));
    ASSERT_EQ(screen.GetWidth(), 1024);
    double sum = 0;
    for (int y = 650; y < 760; ++y)
        for (int x = 850; x < 1010; ++x)
            for (int c = 0; c < 3; ++c)
                sum += screen.GetRow(y)[x * 4 + c];
    EXPECT_GT(sum / (110.0 * 160 * 3), 8.0) << "the corner beyond 800 x 600 is black";
    game.Signal(SIGTERM);
    Finish(game);
}

TEST_F(GameRunUnderX, StartupDialogAnswersTheMouseAndTheKeyboardAndHelpOpensThePage)
{
    const std::vector<std::string> environment = XEnvironment();
    const std::string helpUrl = "file://" + m_game.Path() + "/data/help/index.html";

    // Mouse: Help, then both boxes, then Return plays. Without a joystick the gamepad is saved off.
    ChildProcess game = Launch(std::nullopt, {"--frames=20"}, environment);
    std::string window = FindDialogWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(ClickHelp(window), helpUrl + "\n");
    EXPECT_EQ(Xdotool({"mousemove", "--window", window, "220", "81", "click", "1"}), 0);
    EXPECT_EQ(Xdotool({"mousemove", "--window", window, "220", "119", "click", "1"}), 0);
    EXPECT_EQ(Xdotool({"key", "Return"}), 0);
    RunResult run = Finish(game);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 1, 0, 0));

    // Keyboard, the pointer resting on the dialog once a click on Help has shown it answers (the
    // focus is then on Help): Tab comes round to the first box and Space unticks it, four Tabs
    // reach Help and Space opens it, one more Tab comes round to the first box, and Return plays.
    game = Launch(std::nullopt, {"--frames=20"}, environment);
    window = FindDialogWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(ClickHelp(window), helpUrl + "\n");
    EXPECT_EQ(Xdotool({"mousemove", "--window", window, "300", "30"}), 0);
    EXPECT_EQ(Xdotool({"key", "Tab", "space", "Tab", "Tab", "Tab", "Tab", "space"}), 0);
    EXPECT_EQ(OpenedUrl(), helpUrl + "\n");
    EXPECT_EQ(Xdotool({"key", "Tab", "Return"}), 0);
    run = Finish(game);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(70, 100, 0, 0, 0));

    // Escape quits: no game window, the settings kept as they were.
    m_game.Write("local/options.ini", SettingsFile(40, 50, 1, 0, 0));
    game = Launch(std::nullopt, {"--frames=20", "--screenshot=0"}, environment);
    window = FindDialogWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(ClickHelp(window), helpUrl + "\n");
    EXPECT_EQ(Xdotool({"mousemove", "--window", window, "300", "30"}), 0);
    EXPECT_EQ(Xdotool({"key", "Escape"}), 0);
    run = Finish(game);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Settings(), SettingsFile(40, 50, 1, 0, 0));
    EXPECT_FALSE(HasShot(0));
}
} // namespace

// "Continue" appears once world 2 has been reached (kept in local/progress.ini) and starts its
// first level, without the story; left from the pause with M, the level goes back to the menu.
// A damaged progress file means no "Continue".
TEST_F(GameRunTest, ContinueAppearsOnceWorldTwoIsReachedAndStartsThere)
{
    m_sources.Write("map2-1.lvl", FixtureLevel("........H.W."));
    ASSERT_EQ(RunProcess(BuildFolder() + "/tools/levelc/levelc",
                         {"compile", m_sources / "map2-1.lvl", m_game / "data"})
                  .status,
              0);
    m_work.Write("solutions/map2-1.txt", "0: press Right\n10: tap P\n40: tap M\n");
    std::string leave;
    for (int frame = 800; frame < 3000; frame += 100)
        leave += std::to_string(frame) + ": tap Escape\n";

    RunResult run = Play(std::string(kPressPlay) + "580: tap Space\n" + leave,
                         {"--no-dialog", "--start=2-1", "--solutions=" + m_work / "solutions",
                          "--frames=3000", "--screenshot=2999"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("screen story\nstage map2-1\nscreen menu\n"), std::string::npos) << run.out;
    EXPECT_FALSE(HasShot(2999));
    EXPECT_EQ(m_game.Read("local/progress.ini"), "[progress]\r\nworld=2\r\n");

    // Down from no button goes to the top one, "Continue": world 2 at once, no story. The level's
    // arrows are recorded in a file of its own.
    run = Play("470: tap Down\n480: press Return\n485: release Return\n" + leave,
               {"--no-dialog", "--solutions=" + m_work / "solutions", "--trace=" + m_work / "trace.txt",
                "--screenshot=470", "--frames=3000", "--record=" + m_work / "run.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("screen menu\nstage map2-1\nscreen menu\n"), std::string::npos) << run.out;
    const std::vector<std::string> trace = TraceLines();
    ASSERT_GT(trace.size(), 1u);
    std::string frame, level;
    std::istringstream(trace[1]) >> frame >> level;
    EXPECT_EQ(level, "2-1");
    EXPECT_EQ(m_work.Read("run-map2-1.dat"), std::string("\x01\0\0\0\x03\0\0\x80", 8));

    for (const char* damaged : {"\x01\x02garbage", "[progress]\r\nworld=9\r\n", ""})
    {
        m_game.Write("local/progress.ini", damaged);
        run = Play("470: tap Down\n480: press Return\n485: release Return\n",
                   {"--no-dialog", "--solutions=" + m_work / "solutions", "--frames=700"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("screen menu\nscreen story\n"), std::string::npos) << run.out;
    }
}

// Before a mini-game its title card shows over its dimmed backdrop for about two seconds, or
// until a key; it takes no time from the stage, which plays as it always has.
TEST_F(GameRunTest, TitleCardsShowBeforeTheMiniGamesAndAKeySkipsThem)
{
    fs::copy_file(fs::path(std::getenv("GRAVOLITH_SOURCE_DIR")) / "assets/minigames/jungle.txt",
                  fs::path(m_work.Path()) / "solutions/jungle.txt");
    const std::string start = std::string(kPressPlay) + "580: tap Space\n";
    const std::vector<std::string> arguments = {"--no-dialog", "--start=1-8",
                                                "--solutions=" + m_work / "solutions",
                                                "--trace=" + m_work / "trace.txt"};
    auto withFrames = [&](std::vector<std::string> more)
    {
        std::vector<std::string> all = arguments;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    RunResult run = Play(start, withFrames({"--frames=1500"}));
    ASSERT_EQ(run.status, 0) << run.err;
    int levelEnd = 0;
    std::istringstream(TraceLines().back()) >> levelEnd;
    ASSERT_GT(levelEnd, 600);
    auto at = [levelEnd](int after) { return std::to_string(levelEnd + after); };

    // Untouched, the card holds at +30 and +100 and the hunt has begun by +140.
    run = Play(start,
               withFrames({"--frames=" + at(200), "--screenshot=" + at(30) + "," + at(100) + "," + at(140)}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("stage map1-8\nstage jungle\n"), std::string::npos) << run.out;
    const std::string card = m_work / "card.png";
    fs::copy_file(Shot(levelEnd + 30), card);
    const std::string held = m_work / "held.png";
    fs::copy_file(Shot(levelEnd + 100), held);
    EXPECT_LT(MeanDifference(card, held), 4.0);
    EXPECT_GT(MeanDifference(card, Shot(levelEnd + 140)), 8.0);

    // A key at +40 ends it: by +100 the hunt plays.
    run = Play(start + at(40) + ": tap Space\n",
               withFrames({"--frames=" + at(200), "--screenshot=" + at(100)}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(MeanDifference(held, Shot(levelEnd + 100)), 8.0);
}

// A gamepad plugged in after the start steers the hero; pulled out mid-level it pauses the
// level, and plugged in again it plays on. The pause takes no frame from the level.
TEST_F(GameRunTest, AGamepadPluggedInLateSteersAndPullingItOutPauses)
{
    m_game.Write("local/options.ini", SettingsFile(70, 100, 0, 0, 1));
    // The pad is read from the frame after it arrives; unplugged at 25 it reads nothing, and
    // back at 65 it steers from the level's frame 26 on.
    const std::string pad = "0: gamepad unplug\n5: gamepad plug, joystick 65535 32767\n25: gamepad unplug\n"
                            "65: gamepad plug\n70: joystick 32767 32767\n";
    const std::string keys = "6: press Right\n25: release Right\n26: press Right\n30: release Right\n";
    for (const auto& [name, script] : {std::pair{"pad", pad}, std::pair{"keys", keys}})
    {
        const RunResult run =
            Play(script, {"--level=1-1", "--trace=" + m_work / (std::string(name) + ".txt"), "--frames=120"});
        ASSERT_EQ(run.status, 0) << name << run.err;
    }
    const std::string traced = m_work.Read("pad.txt");
    EXPECT_EQ(traced, m_work.Read("keys.txt"));
    // and the hero did walk: frame state x ...
    auto heroX = [](const std::string& line)
    {
        int frame = 0, state = 0, x = 0;
        std::istringstream(line) >> frame >> state >> x;
        return x;
    };
    const std::vector<std::string> lines = SplitLines(traced);
    ASSERT_GT(lines.size(), 60u);
    EXPECT_GT(heroX(lines[50]), heroX(lines[1]));
}

TEST_F(GameRunTest, ALevelThatIsNotThereNamesTheLevelsThatAre)
{
    const RunResult run = Play("", {"--level=7-7"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("there is no level 7-7 here; the levels are 0-0, 1-1 to 1-8\n"), std::string::npos)
        << run.err;
}
