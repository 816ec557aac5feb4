// The controller's services: data pictures and their not-found ending, and the gamepad setting.
#include "GameFixture.h"

TEST_F(GameFixture, DataPicturesLoadFromTheDataFolderWithAlpha)
{
    WritePicture("menulogo.tga", 300, 100);
    std::unique_ptr<KGraphic> logo = m_game->LoadDataPicture("menulogo.tga", true);
    auto* picture = static_cast<RecordingGraphic*>(logo.get());
    EXPECT_EQ(picture->m_fileName, "data\\menulogo.tga");
    EXPECT_TRUE(picture->m_highQuality);
    EXPECT_EQ(picture->GetWidth(), 300);
    EXPECT_EQ(GGame::Get(), m_game.get());

    // Paths are cut to 259 characters.
    const std::string longName(300, 'a');
    // "data\" is 5 characters, so 5 + 254 = 259: only the first 254 of the 300 characters survive
    // the cut, and only that shorter name is written to disk.
    WriteData(longName.substr(0, 254), TgaHeader(1, 1));
    std::unique_ptr<KGraphic> cut = m_game->LoadDataPicture(longName.c_str(), false);
    EXPECT_EQ(static_cast<RecordingGraphic*>(cut.get())->m_fileName, "data\\" + longName.substr(0, 254));
}

TEST_F(GameFixture, GamepadServiceFollowsTheSetting)
{
    // The setting is changed after the controller exists, so IsGamepadOn must read it at each call
    // rather than keep a copy.
    m_settings.gamepad = false;
    EXPECT_FALSE(m_game->IsGamepadOn());
    m_settings.gamepad = true;
    EXPECT_TRUE(m_game->IsGamepadOn());
}

using GameFixtureDeathTest = GameFixture;

TEST_F(GameFixtureDeathTest, MissingPictureEndsWithItsBareName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(m_game->LoadDataPicture("menulogo.tga", false), ::testing::ExitedWithCode(1),
                "Gravolith error: menulogo.tga not found.\nPlease re-install Gravolith and try again.");
}
