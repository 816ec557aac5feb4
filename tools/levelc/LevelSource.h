// The readable level source (".lvl") and its translation to and from the game's two level
// files, the binary map (".mapd") and the settings INI (".ini"). The format is described in
// README.md beside this file. Used by the levelc tool and its tests.
#pragma once

#include "game/GLevelMapFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelsource
{
// One legend entry: a grid character and the tile code it stands for (-1 for an empty cell),
// with the catalogue role the source named the tile by ("" when it gave the code).
struct LegendEntry
{
    char character = 0;
    int32_t code = -1;
    std::string role;
};

struct Level
{
    std::vector<std::string> iniLines; // as they stand, without line ends
    std::vector<LegendEntry> legend;   // in source order
    std::vector<GMapLayer> layers;
};

// Reads a source, naming tiles by role from the built-in tile catalogue for the world of the
// first layer's tile picture; false with "line N: ..." in error.
bool Parse(const std::string& text, Level& level, std::string& error);

// The INI file: each line ended with CR LF.
std::string MakeIni(const Level& level);

// Reads the game's files back. The INI may be empty (no INI part). False with a message when
// the map is not one the game could load.
bool ReadGameFiles(const std::vector<uint8_t>& map, const std::string& ini, Level& level, std::string& error);

// Gives every code used in the layers a legend character: the entries of preferred first (in
// their order, kept whole), then the default character of each further code, in code order.
// False when the level uses more codes than there are characters.
bool MakeLegend(Level& level, const std::vector<LegendEntry>& preferred, std::string& error);

// The source text of a level whose legend covers its codes.
std::string Write(const Level& level);
} // namespace levelsource
