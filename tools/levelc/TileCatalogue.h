// The tile catalogue (tools/picturegen/tiles.txt) as the level tools read it: the role of every
// tile code in each world's tile set, so a level source can name a tile by its role ("# = top")
// instead of its code. The catalogue is compiled into the tools from the same file the picture
// generator draws the tiles from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelsource
{
class TileCatalogue
{
public:
    // Reads catalogue lines "CODE WORLDS ROLE USE..."; false with "line N: ..." in error.
    bool Read(const std::string& text, std::string& error);

    // The code of the tile with this role in world 1 to 3. World 0 stands for a level whose tile
    // picture is none of the worlds': the role must then be the same code in every world. False
    // with the reason when the role names no tile or more than one.
    bool Find(const std::string& role, int world, int32_t& code, std::string& error) const;

    // The catalogue the tools were built with.
    static const TileCatalogue& Builtin();

    struct Entry
    {
        int32_t code;
        std::string role;
        bool worlds[4]; // 1 to 3
    };
    // Every line read, in the catalogue's order (the picture generator draws each tile from it).
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::string m_error; // why the built-in text could not be read, if it could not
};

// The world whose tiles a tile picture holds: 1 to 3 for "tilesN.tga" and the editor's
// "tilesNforedit.tga", else 0.
int TileWorld(const std::string& pictureName);

// The catalogue's text, compiled in by the build (TileCatalogueText.cpp).
extern const char* const kTileCatalogueText;
} // namespace levelsource
