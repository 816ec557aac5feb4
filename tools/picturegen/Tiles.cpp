// The three tile sets, drawn from the tile catalogue: every code of every world gets the role the
// catalogue gives it, and a code without a role, or with two, stops the generator.
#include "Noise.h"
#include "Picture.h"
#include "TileArt.h"
#include "tools/levelc/TileCatalogue.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace pg
{

namespace
{
using Entry = levelsource::TileCatalogue::Entry;

// The catalogue through the level tools' reader, its lines grouped by tile code.
std::map<int, std::vector<Entry>> ReadCatalogue(const std::string& path)
{
    // The reader takes text rather than a stream, so the whole file is copied into a string first.
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the tile catalogue " + path);
    std::ostringstream text;
    text << in.rdbuf();
    levelsource::TileCatalogue catalogue;
    std::string error;
    // On failure `error` holds the reader's own message, and the path is not repeated in it.
    if (!catalogue.Read(text.str(), error))
        throw std::runtime_error("tile catalogue " + error);
    // The map groups by code and keeps every line of a code. A code may appear several times for
    // different worlds, and MakeTileSet decides which line applies.
    std::map<int, std::vector<Entry>> codes;
    for (const Entry& entry : catalogue.GetEntries())
        codes[entry.code].push_back(entry);
    return codes;
}

// "top-left-b" is the second pattern of "top-left".
std::string BaseRole(const std::string& role, int& variant)
{
    variant = 0;
    const size_t n = role.size();
    // Only a final "-b", "-c" or "-d" after at least one other character is stripped: "top-left-b"
    // gives "top-left" with variant 1, and "top-left-d" gives variant 3. "-a" is never stripped,
    // so a role ending in it keeps its full name with variant 0.
    if (n > 2 && role[n - 2] == '-' && role[n - 1] >= 'b' && role[n - 1] <= 'd')
    {
        variant = role[n - 1] - 'a';
        return role.substr(0, n - 2);
    }
    return role;
}

bool DrawGround(const TileSpot& t, const std::string& role)
{
    // The shape table is built once, on the first call, by a lambda that is invoked immediately.
    static const std::map<std::string, SlabShape> kShapes = []
    {
        std::map<std::string, SlabShape> m;
        // The four flags follow the words of the role name: "top-left" sets top and left, and
        // "fill" sets none.
        auto add = [&](const char* name, bool top, bool bottom, bool left, bool right)
        {
            SlabShape s;
            s.top = top, s.bottom = bottom, s.left = left, s.right = right;
            m[name] = s;
        };
        add("top-left", true, false, true, false);
        add("top", true, false, false, false);
        add("top-right", true, false, false, true);
        add("top-single", true, false, true, true);
        add("fill", false, false, false, false);
        add("fill-left", false, false, true, false);
        add("fill-right", false, false, false, true);
        add("under", false, true, false, false);
        add("under-left", false, true, true, false);
        add("under-right", false, true, false, true);
        // Each decorated variant copies the plain shape first and then turns on one extra flag, so
        // its edges match the plain tile.
        m["fill-stones"] = m["fill"];
        m["fill-stones"].stones = true;
        m["fill-fossil"] = m["fill"];
        m["fill-fossil"].fossil = true;
        m["fill-deep"] = m["fill"];
        m["fill-deep"].deep = true;
        m["top-flowers"] = m["top"];
        m["top-flowers"].flowers = true;
        return m;
    }();
    const auto it = kShapes.find(role);
    // An unknown role returns false, which lets MakeTileSet go on to the next drawer.
    if (it == kShapes.end())
        return false;
    DrawSlab(t, it->second);
    return true;
}

bool DrawBack(const TileSpot& t, const std::string& role)
{
    // `rfind(prefix, 0) == 0` is a prefix test. "wall-moss" passes "moss", the text after the
    // five-character "wall-", and a bare "wall" passes an empty style.
    if (role == "wall")
        DrawWall(t, "");
    else if (role.rfind("wall-", 0) == 0)
        DrawWall(t, role.substr(5));
    else
        return false;
    return true;
}

bool IsMasonry(const std::string& role)
{
    // Matching is by prefix, so "pillar-top" or "brick-b" count as masonry too.
    for (const char* p : {"block", "brick", "pillar", "trunk", "boulder"})
        if (role.rfind(p, 0) == 0)
            return true;
    return false;
}

Picture MakeTileSet(int world, const std::map<int, std::vector<Entry>>& codes)
{
    // A 512 by 1024 sheet holds 8 columns by 16 rows of 64-pixel cells, which is exactly the 128
    // codes of the loop.
    Picture pic("tiles" + std::to_string(world) + ".tga", 512, 1024);
    const World look = WorldLook(world);
    bool cabinDrawn = false;
    // Every code from 0 to 127 must resolve to exactly one role in this world, or the whole
    // generation stops.
    for (int code = 0; code < 128; ++code)
    {
        const Entry* entry = nullptr;
        const auto it = codes.find(code);
        if (it != codes.end())
            for (const Entry& e : it->second)
                if (e.worlds[world])
                {
                    // A second line matching the same world is an error, even if both lines give
                    // the same role.
                    if (entry)
                        throw std::runtime_error("tile " + std::to_string(code) + " has two roles in world " +
                                                 std::to_string(world));
                    entry = &e;
                }
        if (!entry)
            throw std::runtime_error("tile " + std::to_string(code) + " has no role in world " +
                                     std::to_string(world));
        // Codes run left to right, then down. For example, code 13 lands at x = 5·64 = 320 and y =
        // 1·64 = 64.
        const int x = (code % 8) * 64, y = (code / 8) * 64;
        // The region is registered before drawing, so cabin and rope codes get one too.
        pic.regions.push_back({std::to_string(code), x, y, x + 64, y + 64});
        if (entry->role == "cabin")
        {
            // The cabin is drawn once at the fixed spot (320, 64), the cell of code 13, whichever
            // code carries the role. Any later cabin code only adds its region.
            if (!cabinDrawn)
                DrawElevatorCabin(pic.canvas, 320, 64, look);
            cabinDrawn = true;
            continue;
        }
        if (entry->role == "rope")
        {
            DrawElevatorRope(pic.canvas, x, y, look);
            continue;
        }
        int variant = 0;
        const std::string role = BaseRole(entry->role, variant);
        // The seed depends only on the code and the world, so the same tile differs between
        // worlds.
        const TileSpot spot{pic.canvas, x, y, look, Hash(code, world, 4242), variant};
        // Drawers are tried in order and the first that accepts wins. Masonry gets the full role
        // with its suffix, while the others get the base role and read the variant from the spot.
        // The comma expression makes the void DrawMasonry call count as drawn.
        const bool drawn = DrawGround(spot, role) || DrawBack(spot, role) ||
                           (IsMasonry(role) && (DrawMasonry(spot, entry->role), true)) ||
                           DrawProp(spot, role) || DrawMechanism(spot, role);
        if (!drawn)
            throw std::runtime_error("tile " + std::to_string(code) + ": no drawing for the role " +
                                     entry->role);
    }
    return pic;
}
} // namespace

Pictures MakeTilePictures(const std::string& cataloguePath)
{
    // The catalogue is read once and shared by all three sheets, giving tiles1.tga to tiles3.tga.
    const auto codes = ReadCatalogue(cataloguePath);
    Pictures out;
    for (int world = 1; world <= 3; ++world)
        out.push_back(MakeTileSet(world, codes));
    return out;
}

} // namespace pg
