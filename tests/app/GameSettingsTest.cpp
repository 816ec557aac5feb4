// The settings file: round trip, defaults, missing keys, garbage, the safe write, and files
// that are not what they seem (a FIFO, a folder) or cannot be written.
#include "app/GameSettings.h"

#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(GameSettings, WritesSixCrLfLinesAndReadsThemBack)
{
    TempFolder folder;
    const std::string path = folder / "local/options.ini";
    GameSettings settings;
    settings.fullscreen = true;
    settings.musicVolume = 35;
    settings.soundVolume = 0;
    settings.gamepad = true;
    // The local folder is created when missing.
    ASSERT_TRUE(SaveGameSettings(settings, path.c_str()));
    EXPECT_EQ(folder.Read("local/options.ini"),
              "[options]\r\nmusicvol=35\r\nsoundvol=0\r\nfullscreen=1\r\nopengl=0\r\ngamepad=1\r\n");
    GameSettings back;
    ASSERT_TRUE(LoadGameSettings(back, path.c_str()));
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.opengl);
    EXPECT_EQ(back.musicVolume, 35);
    EXPECT_EQ(back.soundVolume, 0);
    EXPECT_TRUE(back.gamepad);
    // No temporary file is left behind.
    struct stat info;
    EXPECT_NE(stat((path + ".tmp").c_str(), &info), 0);
}

TEST(GameSettings, DefaultsOnlyWhenTheFileCannotBeLoaded)
{
    TempFolder folder;
    GameSettings settings;
    EXPECT_FALSE(LoadGameSettings(settings, (folder / "none.ini").c_str()));
    EXPECT_EQ(settings.musicVolume, 70);
    EXPECT_EQ(settings.soundVolume, 100);
    EXPECT_FALSE(settings.fullscreen || settings.opengl || settings.gamepad);

    folder.Write("partial.ini", "[options]\r\nmusicvol=50\r\n");
    ASSERT_TRUE(LoadGameSettings(settings, (folder / "partial.ini").c_str()));
    EXPECT_EQ(settings.musicVolume, 50);
    EXPECT_EQ(settings.soundVolume, 0);
    EXPECT_FALSE(settings.fullscreen || settings.opengl || settings.gamepad);

    // Volumes are taken as written; garbage reads as the number it starts with.
    folder.Write("odd.ini", "[options]\r\nmusicvol=250\r\nsoundvol=-7\r\nfullscreen=yes\r\nopengl=2\r\n");
    ASSERT_TRUE(LoadGameSettings(settings, (folder / "odd.ini").c_str()));
    EXPECT_EQ(settings.musicVolume, 250);
    EXPECT_EQ(settings.soundVolume, -7);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.opengl);
}

TEST(GameSettings, FailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "local/options.ini";
    GameSettings settings;
    ASSERT_TRUE(SaveGameSettings(settings, path.c_str()));
    const std::string before = folder.Read("local/options.ini");
    // A folder where the temporary file should go makes the write fail before the rename.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
    settings.musicVolume = 1;
    EXPECT_FALSE(SaveGameSettings(settings, path.c_str()));
    EXPECT_EQ(folder.Read("local/options.ini"), before);
}

// A step in a child that blocks (on a FIFO, say) is stopped after this.
constexpr std::chrono::seconds kBlockedStep{20};

TEST(GameSettings, AWriteOverTheFileSizeLimitFailsCleanlyAndSaysSo)
{
    TempFolder folder;
    const std::string path = folder / "local/options.ini";
    GameSettings settings;
    ASSERT_TRUE(SaveGameSettings(settings, path.c_str()));
    const std::string before = folder.Read("local/options.ini");
    // In a child: the limit is the process's. Its standard error is a pipe, which the limit
    // does not apply to.
    const ProcessResult run = RunInChild(
        [&]
        {
            const rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
            GameSettings changed;
            changed.musicVolume = 5;
            return SaveGameSettings(changed, path.c_str()) ? 1 : 0;
        },
        {.timeLimit = kBlockedStep});
    EXPECT_EQ(run.status, 0) << "128 + " << SIGXFSZ << " is the file-size signal";
    EXPECT_EQ(folder.Read("local/options.ini"), before);
    struct stat info;
    EXPECT_NE(stat((path + ".tmp").c_str(), &info), 0) << "the temporary file is left behind";
    EXPECT_NE(run.error.find("the settings could not be saved in " + path + " (File too large)"),
              std::string::npos)
        << run.error;
}

TEST(GameSettings, OnlyARegularFileIsReadAndAnythingAtTheTemporaryNameIsReplaced)
{
    TempFolder folder;
    const std::string path = folder / "local/options.ini";
    ASSERT_EQ(mkdir((folder / "local").c_str(), 0755), 0);
    // A FIFO as the settings file would block the start for ever; a folder never reads.
    for (const bool fifo : {true, false})
    {
        ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0644) : mkdir(path.c_str(), 0755), 0);
        const ProcessResult run = RunInChild(
            [&]
            {
                GameSettings settings;
                return !LoadGameSettings(settings, path.c_str()) && settings.musicVolume == 70 ? 0 : 1;
            },
            {.timeLimit = kBlockedStep});
        EXPECT_EQ(run.status, 0) << (fifo ? "fifo: " : "folder: ") << run;
        ASSERT_EQ(fifo ? unlink(path.c_str()) : rmdir(path.c_str()), 0);
    }
    // A FIFO at the temporary name is not written through: a new file takes its place.
    ASSERT_EQ(mkfifo((path + ".tmp").c_str(), 0644), 0);
    const ProcessResult run = RunInChild(
        [&] { return SaveGameSettings(GameSettings{}, path.c_str()) ? 0 : 1; }, {.timeLimit = kBlockedStep});
    EXPECT_EQ(run.status, 0) << run;
    EXPECT_EQ(folder.Read("local/options.ini"),
              "[options]\r\nmusicvol=70\r\nsoundvol=100\r\nfullscreen=0\r\nopengl=0\r\ngamepad=0\r\n");
}
