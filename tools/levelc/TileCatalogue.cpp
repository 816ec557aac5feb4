// Reading the tile catalogue and finding a tile by its role.
#include "TileCatalogue.h"

#include <algorithm>
#include <sstream>

namespace levelsource
{
// Each line other than blank ones and '#' comments must start with a code from 0 to 127, a string
// of world digits and a role; any further words (the use) are ignored. The first bad line stops
// the read and leaves the entries read before it.
bool TileCatalogue::Read(const std::string& text, std::string& error)
{
    m_entries.clear();
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        // The worlds flags start all false, so only digits that appear set a world: "13" marks
        // worlds 1 and 3, and index 0 is never set.
        Entry entry{-1, "", {}};
        std::string worlds;
        if (!(fields >> entry.code >> worlds >> entry.role) || entry.code < 0 || entry.code > 127)
        {
            error = "line " + std::to_string(number) + " is not \"CODE WORLDS ROLE USE\"";
            return false;
        }
        for (char c : worlds)
        {
            if (c < '1' || c > '3')
            {
                error = "line " + std::to_string(number) + ": worlds are 1, 2 or 3";
                return false;
            }
            entry.worlds[c - '0'] = true;
        }
        m_entries.push_back(entry);
    }
    return true;
}

// Gathers the distinct codes of the entries with this role in the world (in any world when world
// is 0) and succeeds only when exactly one code remains: code 5 in "12" and code 5 in "3" give 5
// for world 0, while 5 in "1" and 9 in "2" give the "more than one tile" message.
bool TileCatalogue::Find(const std::string& role, int world, int32_t& code, std::string& error) const
{
    if (!m_error.empty())
    {
        error = "the tile catalogue cannot be read: " + m_error;
        return false;
    }
    std::vector<int32_t> codes;
    bool anywhere = false;
    for (const Entry& entry : m_entries)
    {
        if (entry.role != role)
            continue;
        anywhere = true;
        // The find keeps a code listed on several lines from counting twice.
        if ((world == 0 || entry.worlds[world]) &&
            std::find(codes.begin(), codes.end(), entry.code) == codes.end())
            codes.push_back(entry.code);
    }
    if (codes.size() == 1)
    {
        code = codes[0];
        return true;
    }
    if (!anywhere)
        error = "\"" + role + "\" is not a tile code, \"empty\" or a role of the tile catalogue";
    else if (codes.empty())
        error = "no tile of world " + std::to_string(world) + " is \"" + role + "\"";
    else
    {
        error = "\"" + role + "\" is more than one tile (";
        for (size_t i = 0; i < codes.size(); ++i)
            error += (i ? ", " : "") + std::to_string(codes[i]);
        error += world == 0 ? "; the level's tile picture is none of the worlds')" : ")";
        error += ": give the code";
    }
    return false;
}

const TileCatalogue& TileCatalogue::Builtin()
{
    // Built on the first call only; a catalogue that cannot be read keeps its reason in m_error,
    // so every Find reports it instead of giving a code.
    static const TileCatalogue catalogue = []
    {
        TileCatalogue read;
        std::string error;
        if (!read.Read(kTileCatalogueText, error))
            read.m_error = error;
        return read;
    }();
    return catalogue;
}

// "tiles2foredit.tga" gives 2, while "tiles4.tga" and "Tiles1.tga" give 0.
int TileWorld(const std::string& pictureName)
{
    for (int world = 1; world <= 3; ++world)
    {
        const std::string name = "tiles" + std::to_string(world);
        if (pictureName == name + ".tga" || pictureName == name + "foredit.tga")
            return world;
    }
    return 0;
}
} // namespace levelsource
