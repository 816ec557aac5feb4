// The settings file: round trip, defaults, missing keys, garbage, and the safe write.
#include "app/GameSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
