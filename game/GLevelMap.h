// What a level's files made, GLevelMap: the tile layers with their draw records, the settings
// of the INI (options, starts, the elevator, bridges, adjustments, the loop), the tile and
// background pictures, and the tables of spawns, lamps and geysers found in the map. GLevel's
// files fill it at LoadLevel and read it while playing; tests read it through GLevel::GetMap.
#pragma once

#include "engine/KGraphic.h"
#include "game/GLevelMapFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kTileSize = 64;
constexpr int32_t kPlayfieldColumns = 12;

// Layer roles, by index in the map.
enum GLayerIndex : int32_t
{
    kBackLayer = 0,
    kGroundLayer = 1,
    kLadderLayer = 2,
    kFrontLayer = 3,
    kOverlayLayer = 4,
    kObjectLayer = 5,
};

// Tile codes the loader gives a meaning to.
enum GTileCode : int32_t
{
    kTileSwitchOff = 21,
    kTileSwitchOn = 22,
    kTileLamp = 23,
    kTileFire = 29,
    kTileGeyser = 43,
    kTileHeroStart = 64,
    kTileDinosaur = 65,
    kTileFirstFruit = 66,
    kTileLastFruit = 71,
    kTileSpider = 73,
    kTileWheelStart = 74,
    kTilePlantRight = 75,
    kTilePlantLeft = 76,
    kTileAcidDrip = 77,
};

// Where a cell's tile is taken from in the tile picture and how it is shifted when drawn.
struct GTileDraw
{
    float sourceX = -1; // -1: empty cell
    float sourceY = -1;
    int32_t adjustment = 0;
    int32_t counter = 0; // cushions
};

// The source corner of a tile code: 8 tiles a row in the tile picture.
inline void SetTileSource(GTileDraw& draw, int32_t code)
{
    draw.sourceX = code < 0 ? -1.0f : float(code % 8 * kTileSize);
    draw.sourceY = code < 0 ? -1.0f : float(code / 8 * kTileSize);
}

struct GLevelLayer
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> codes;   // row by row from the top
    std::vector<GTileDraw> draws; // one per cell

    // The code of a cell; -1 (empty) outside the layer.
    int32_t GetCode(int32_t column, int32_t row) const
    {
        if (column < 0 || row < 0 || column >= width || row >= height)
            return mapfile::kEmptyCell;
        return codes[size_t(row) * size_t(width) + size_t(column)];
    }
};

struct GDinosaurSpawn
{
    bool active = false;
    int32_t type = 0; // 0 or 1
    float x = 0;
    int32_t y = 0;
    bool walksLeft = false;
};

struct GFruitSpawn
{
    bool active = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0; // 0 to 5
};

// Acid drips and spiders hang at (x, y) and fall to the floor below them.
struct GHangingSpawn
{
    bool active = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t floorY = 0;
};

struct GPlantSpawn
{
    bool active = false;
    int32_t x = 0;
    int32_t y = 0;
    bool facesRight = false;
};

struct GLamp
{
    bool active = false;
    int32_t x = 0;
    int32_t lampY = 0;
    int32_t switchY = 0;
};

struct GGeyser
{
    bool active = false;
    int32_t x = 0;
    int32_t y = 0;
};

constexpr size_t kMaxDinosaurs = 16;
constexpr size_t kMaxObjects = 32;

struct GLevelOptions
{
    bool parallax = false;
    bool tileBackground = false;
    bool cushions = false;
    bool elevator = false;
    bool fire = false;
    bool lights = false;
    bool geyser = false;
    bool jumpMessage = false;
};

struct GLevelPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

struct GElevatorSettings
{
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t stopY = 0;
    int32_t ropeBaseY = 0;
};

struct GLevelMap
{
    std::array<GLevelLayer, mapfile::kMaxLayers> layers;
    int32_t layerCount = 0;
    std::unique_ptr<KGraphic> tilePicture;
    std::unique_ptr<KGraphic> backgroundPicture;
    std::string backgroundName;
    std::array<int32_t, 128> adjust{}; // pixels each tile code is shifted down when drawn
    std::array<bool, 128> bridgeCodes{};

    GLevelOptions options;
    int32_t loopRows = 0; // 0: the level does not loop
    GLevelPoint heroStart;
    GLevelPoint wheelStart;
    GElevatorSettings elevator;

    std::array<GDinosaurSpawn, kMaxDinosaurs> dinosaurs;
    std::array<GFruitSpawn, kMaxObjects> fruit;
    std::array<GHangingSpawn, kMaxObjects> acidDrips;
    std::array<GHangingSpawn, kMaxObjects> spiders;
    std::array<GPlantSpawn, kMaxObjects> plants;
    std::array<GLamp, kMaxObjects> lamps;
    int32_t lampCount = 0;
    std::array<GGeyser, kMaxObjects> geysers;
    int32_t geyserCount = 0;

    bool IsBridgeCode(int32_t code) const { return code >= 0 && code < 128 && bridgeCodes[size_t(code)]; }
    int32_t GetAdjustment(int32_t code) const { return code >= 0 && code < 128 ? adjust[size_t(code)] : 0; }
};
