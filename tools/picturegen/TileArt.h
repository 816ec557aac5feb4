// Shared pieces of the tile sets: the look of each world and the drawing of one 64 x 64 tile by
// its role from the tile catalogue.
#pragma once

#include "Paint.h"
#include "Picture.h"

#include <string>

namespace pg
{

struct World
{
    int number = 1;  // 1 jungle, 2 caves, 3 volcano
    Color rock;      // ground fill
    Color top;       // surface band (grass, moss, ash)
    Color wall;      // back walls
    Color wood;      // bridges, ladders, posts
    Color foliage;   // leaves and vines
    Color accent;    // flowers, crystals, embers
    bool glowCracks; // the rock's cracks glow (volcano)
};

World WorldLook(int number);

// Where a tile is drawn: the tile set and the tile's top-left corner in it.
struct TileSpot
{
    Canvas& canvas;
    int x, y;
    const World& world;
    uint32_t seed;
    int variant; // 0 for the first pattern of a role, 1 for "-b" and so on
};

// Ground-like tiles: fills, surfaces, ends and undersides, drawn by one slab renderer.
struct SlabShape
{
    bool top = false, bottom = false, left = false, right = false;
    bool stones = false, fossil = false, flowers = false, deep = false;
    double bottomY = 44; // underside line when bottom is set
};
void DrawSlab(const TileSpot& t, const SlabShape& s);
// Back walls: darker rock without outline; detail names a feature ("roots", "window", ...).
void DrawWall(const TileSpot& t, const std::string& detail);
// Squared stones, blocks, pillars, trunks and boulders.
void DrawMasonry(const TileSpot& t, const std::string& role);

// Props in front of or behind the actors: bridges, ladders, slides, decorations and overlays.
bool DrawProp(const TileSpot& t, const std::string& role);
// Mechanisms and the object layer's markers.
bool DrawMechanism(const TileSpot& t, const std::string& role);
// The elevator's cabin (192 x 192) and rope (64 x 64), drawn at their places in the tile set.
void DrawElevatorCabin(Canvas& canvas, int x, int y, const World& w);
void DrawElevatorRope(Canvas& canvas, int x, int y, const World& w);

// Runs draw with the cairo context clipped to the tile and its origin at the tile's corner.
void InTile(const TileSpot& t, const std::function<void(cairo_t*)>& draw);

} // namespace pg
