// One generated picture with the layout the game cuts it by (cells, named regions and guide
// lines for the contact sheet and the tests), and the group it is reviewed in.
#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace pg
{

// Frames laid out left to right, top to bottom, from (x0, y0), cells on a pitch grid.
struct CellGrid
{
    int x0 = 0, y0 = 0;
    int cellW = 0, cellH = 0;
    int pitchX = 0, pitchY = 0;
    int columns = 1;
    int frames = 1;
    int firstFrame = 0;            // number shown on the sheet for the first cell
    std::vector<int> guideRows;    // rows inside each cell to mark (feet, floor)
    std::vector<int> guideColumns; // columns inside each cell to mark (centres)

    int CellX(int i) const { return x0 + (i % columns) * pitchX; }
    int CellY(int i) const { return y0 + (i / columns) * pitchY; }
};

CellGrid Grid(int cellW, int cellH, int columns, int frames);

// A rectangle with exclusive right and bottom edges.
struct Region
{
    std::string label;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Picture
{
    std::string name;
    Canvas canvas;
    std::vector<CellGrid> grids;
    std::vector<Region> regions;
    bool sheetOnly = false; // shown on the contact sheet for review, never written as data

    Picture(std::string n, int w, int h) : name(std::move(n)), canvas(w, h) {}
};

using Pictures = std::vector<Picture>;

// The picture groups, one contact sheet each.
Pictures MakeInterfacePictures();
Pictures MakeHeroPictures();
Pictures MakeEnemyPictures();
Pictures MakeObjectPictures();
Pictures MakeTilePictures(const std::string& cataloguePath);
Pictures MakeBackgroundPictures();
Pictures MakeMiniGamePictures();
// Review scenes put together from the finished pictures, looked up by name.
Pictures MakeScenePictures(const std::map<std::string, const Picture*>& pictures);

} // namespace pg
