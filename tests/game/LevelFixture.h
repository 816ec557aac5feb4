// A level ready to play in a test: every picture the level, the hero and the game load (as
// recording pictures), the status record at 3 lives and full health, the sounds and music
// slots, a fake display, the virtual clock, and levels compiled from small grids.
#pragma once

#include "GameFixture.h"
#include "engine/KHeadless.h"
#include "game/GLevel.h"

#include <string>
#include <vector>

class LevelFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Compiles mapWORLD-LEVEL from INI lines and up to six layers of 12-column rows (an empty
    // layer is all empty cells, as tall as the first one given). Grid characters:
    //   . empty  # ground  = bridge (code 0)  | ladder  ~ slide  C cushion  / lamp switch
    //   L lamp  G geyser  F fire  H hero start  W wheel start  D dinosaur  S spider
    //   A acid drip  P plant facing right  Q plant facing left  0-5 fruit kinds
    void MakeLevel(const std::string& ini, const std::vector<std::vector<std::string>>& layers, int world = 1,
                   int level = 1);
    // Loads the level as PlayLevel does and starts the input script (frame 0 is the first frame).
    void Begin(const std::string& script = "", int world = 1, int level = 1);
    // Runs frames of PlayLevel's loop; false when the loop would have ended.
    bool Frames(int count = 1);

    GHeroMotion& Hero() { return m_level->GetHero().motion; }
    GWheel& Wheel() { return m_level->GetWheel(); }
    GHero& Status() { return *m_game->GetHeroStatus(); }
    // Blits of a picture loaded from data\NAME since the last call, then forgets them.
    std::vector<GraphicCall> TakeCalls(const std::string& name, const std::string& operation);

    KHeadlessWindow m_window;
    std::unique_ptr<GLevel> m_level;
};

// n copies of a row.
std::vector<std::string> Rows(int n, const std::string& row);
// Rows joined: a grid built from parts.
std::vector<std::string> Grid(std::initializer_list<std::vector<std::string>> parts);
