// A game controller over a scratch data folder: each test runs in its own folder whose "data"
// it fills, with the level compiler at hand to make level files from readable sources.
#pragma once

#include "RecordingGraphic.h"
#include "game/GGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes data/name.
    void WriteData(const std::string& name, const std::string& bytes) const;
    // A picture file that loads as size width x height.
    void WritePicture(const std::string& name, int width = 64, int height = 64) const;
    // Compiles a level source into data/NAME.mapd and data/NAME.ini.
    void CompileLevel(const std::string& name, const std::string& source) const;

    TempFolder m_folder;
    std::string m_previousFolder;
    GameSettings m_settings;
    std::unique_ptr<GGame> m_game;
};

// The tool programs the build made.
std::string ToolPath(const std::string& tool);
