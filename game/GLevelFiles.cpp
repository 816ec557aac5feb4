// The level's files: the settings INI, the binary map with its tile draw records and object
// tables, and the menu's recorded moves. Missing files end the program with "not found",
// damaged ones with "is corrupted".
#include "game/GLevel.h"

#include "engine/KClock.h"
#include "engine/KDiagnostics.h"
#include "engine/KFile.h"
#include "engine/KIniReader.h"
#include "game/GAssets.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kImageCapacity = 259; // 258 characters and the zero

// The map editor names its own copies of the tile pictures; the game loads the real ones.
const char* GameTilePictureName(const std::string& name)
{
    // Any name not listed here is loaded as given.
    static constexpr const char* kRenames[][2] = {
        {"tiles1foredit.tga", PictureFile("tiles1.tga")},
        {"tiles2foredit.tga", PictureFile("tiles2.tga")},
        {"tiles3foredit.tga", PictureFile("tiles3.tga")},
    };
    for (const auto& rename : kRenames)
        if (name == rename[0])
            return rename[1];
    // Points into the caller's string, so it holds only while that string lives.
    return name.c_str();
}

// Reads a whole file through KFile; false when it cannot be read.
bool ReadWholeFile(KFile& file, std::vector<uint8_t>& bytes)
{
    int32_t length = 0;
    // Takes the length from the position after the first Seek and rewinds to 0 before reading. A
    // failed call or a negative length gives false.
    if (file.Seek(2, 0) != kFileOk || file.Tell(&length) != kFileOk || length < 0 ||
        file.Seek(0, 0) != kFileOk)
        return false;
    bytes.resize(size_t(length));
    // An empty file succeeds without calling Read.
    return length == 0 || file.Read(bytes.data(), uint32_t(length)) == kFileOk;
}

// The first free record of a table scanned by its active flags; a full table is a fault.
template <class Record, size_t N> Record& AddRecord(std::array<Record, N>& table)
{
    // The first record with active false is cleared and marked active.
    for (Record& record : table)
        if (!record.active)
        {
            record = Record{};
            record.active = true;
            return record;
        }
    ReportAssertion(__FILE__, __LINE__);
}

// A position or offset of the level INI, held within what the level's arithmetic can add to.
int32_t GetPosition(const KIniReader& ini, const char* section, const char* key)
{
    // A missing key reads as 0. Example: a value of 999999 becomes kMaxLevelCoordinate.
    return std::clamp(ini.GetInt(section, key, 0), -kMaxLevelCoordinate, kMaxLevelCoordinate);
}
} // namespace

void GLevel::LoadLevel(int32_t world, int32_t level)
{
    m_world = world;
    m_level = level;
    // Hero status and health are carried in from the game before anything else is read.
    m_hero.status = GGame::Get()->GetHeroStatus();
    m_displays.health = GGame::Get()->GetHealth();

    // Clears the previous level first, so none of its records or emitters survive into this one.
    ClearLevelState();

    char name[64];
    std::snprintf(name, sizeof(name), "map%d-%d.ini", world, level);
    // The INI must come before the map. AddLayer reads the adjust values and ScanBackLayer reads
    // the lights, fire and geyser options that the INI sets.
    ReadLevelIni(name);
    std::snprintf(name, sizeof(name), "map%d-%d.mapd", world, level);
    ReadLevelMap(name);
    // Without a tile picture nothing of the level could be drawn.
    if (!m_map.tilePicture)
        ShowFatalError(kMsgCorrupted, name);

    // The background is named by the INI's image key, which ReadLevelIni has already checked is
    // not empty.
    m_map.backgroundPicture = GGame::Get()->LoadDataPicture(m_map.backgroundName.c_str(), false);
    m_map.backgroundPicture->SetTextureFilter(true);

    // Runs after both files, once every spawn table is filled.
    ResetLevel();
    m_lastFrameClock = GetMilliseconds();
}

void GLevel::ClearLevelState()
{
    // Replaces the whole map, including every layer, table and picture held in it.
    m_map = GLevelMap{};
    m_loopCount = 0;
    DeleteEmitters(m_fireList);
    DeleteEmitters(m_waterList);
}

void GLevel::ReadLevelIni(const char* name)
{
    char path[280];
    // Files are read from the data folder.
    std::snprintf(path, sizeof(path), "data\\%s", name);
    KIniReader ini;
    if (!ini.Load(path))
        ShowFatalError(kMsgNotFound, name);

    // Keys are looked up from their section header on, so a key missing from its own section
    // is taken from a later section that has it.
    char image[kImageCapacity];
    ini.GetString("background", "image", image, sizeof(image));
    m_map.backgroundName = image;
    // A level without a background picture is a damaged level file.
    if (m_map.backgroundName.empty())
        ShowFatalError(kMsgCorrupted, name);

    char key[32];
    // Each of bridge0 to bridge127 marks its code. Codes outside 0 to 127 are ignored. A 0, which
    // a missing key also reads as, marks code 0 unless it came from bridge0.
    for (int32_t i = 0; i < 128; ++i)
    {
        std::snprintf(key, sizeof(key), "bridge%d", i);
        const int32_t code = ini.GetInt("bridge", key, 0);
        if (code >= 1 && code <= 127)
            m_map.bridgeCodes[size_t(code)] = true;
        else if (code == 0 && i != 0)
            m_map.bridgeCodes[0] = true;
    }

    // Any nonzero value turns an option on, and a missing key leaves it off.
    m_map.options.parallax = ini.GetInt("options", "parallax", 0) != 0;
    m_map.options.tileBackground = ini.GetInt("options", "tilebackground", 0) != 0;
    m_map.options.cushions = ini.GetInt("options", "cushions", 0) != 0;
    m_map.options.elevator = ini.GetInt("options", "elevator", 0) != 0;
    m_map.options.fire = ini.GetInt("options", "fire", 0) != 0;
    m_map.options.lights = ini.GetInt("options", "lights", 0) != 0;
    m_map.options.geyser = ini.GetInt("options", "geyser", 0) != 0;
    m_map.options.jumpMessage = ini.GetInt("options", "jumpmessage", 0) != 0;
    // A loop row above the map is never reached; below row 0 it would loop every frame.
    m_map.loopRows = std::clamp(ini.GetInt("options", "looprow", 0), 0, kMaxLevelCoordinate / kTileSize);

    // The object layer read later may replace both starts with marker tiles.
    m_map.heroStart = {GetPosition(ini, "nean", "startx"), GetPosition(ini, "nean", "starty")};
    m_map.wheelStart = {GetPosition(ini, "wheel", "startx"), GetPosition(ini, "wheel", "starty")};

    // Elevator keys are read only when the elevator option is on.
    if (m_map.options.elevator)
    {
        m_map.elevator.startX = GetPosition(ini, "elevator", "startx");
        m_map.elevator.startY = GetPosition(ini, "elevator", "starty");
        m_map.elevator.stopY = GetPosition(ini, "elevator", "stopy");
        m_map.elevator.ropeBaseY = GetPosition(ini, "elevator", "ropebasey");
        // The elevator rests on whole rows; the division truncates towards zero.
        m_map.elevator.startY = m_map.elevator.startY / kTileSize * kTileSize + 25;
        m_map.elevator.stopY = m_map.elevator.stopY / kTileSize * kTileSize + 25;
    }

    for (int32_t d = 1; d <= int32_t(kMaxDinosaurs); ++d)
    {
        char section[32];
        std::snprintf(section, sizeof(section), "dino%d", d);
        const int32_t x = GetPosition(ini, section, "startx");
        const int32_t y = GetPosition(ini, section, "starty");
        // A start of 0,0 means the section is absent.
        if (x == 0 && y == 0)
            continue;
        GDinosaurSpawn& spawn = AddRecord(m_map.dinosaurs);
        spawn.type = 0;
        spawn.x = float(x);
        spawn.y = y;
        // A startright of 0, or no key, makes it walk left. Every INI dinosaur is type 0.
        spawn.walksLeft = ini.GetInt(section, "startright", 0) == 0;
    }

    // Tile codes 0 to 127 get their draw adjustment here, and AddLayer applies it.
    for (int32_t i = 0; i < 128; ++i)
    {
        std::snprintf(key, sizeof(key), "tile%d", i);
        m_map.adjust[size_t(i)] = GetPosition(ini, "adjust", key);
    }

    // The object tables are emptied here so that ScanObjectLayer fills them from the start.
    // Dinosaur spawns added above stay.
    m_map.fruit.fill(GFruitSpawn{});
    m_map.lamps.fill(GLamp{});
    m_map.lampCount = 0;
    m_map.acidDrips.fill(GHangingSpawn{});
    m_map.spiders.fill(GHangingSpawn{});
    m_map.plants.fill(GPlantSpawn{});
    m_map.geysers.fill(GGeyser{});
    m_map.geyserCount = 0;
}

void GLevel::ReadLevelMap(const char* name)
{
    char path[280];
    std::snprintf(path, sizeof(path), "data\\%s", name);
    std::vector<uint8_t> bytes;
    {
        // The file is closed at the end of this block, before parsing begins.
        KFile file;
        if (file.Open(path, kFileModeRead) != kFileOk)
            ShowFatalError(kMsgNotFound, name);
        if (!ReadWholeFile(file, bytes))
            ShowFatalError(kMsgCorrupted, name);
    }

    GMapReader reader(bytes.data(), bytes.size());
    for (;;)
    {
        GMapLayer layer;
        const GMapStatus status = reader.Next(layer);
        if (status == GMapStatus::End)
            break;
        // Sides past the level's coordinate range would overflow its positions.
        if (status == GMapStatus::Corrupted || layer.width > kMaxLevelCoordinate / kTileSize ||
            layer.height > kMaxLevelCoordinate / kTileSize)
            ShowFatalError(kMsgCorrupted, name);
        // Only the first layer that names a picture sets the tile picture.
        if (!m_map.tilePicture && !layer.pictureName.empty())
            m_map.tilePicture = GGame::Get()->LoadDataPicture(GameTilePictureName(layer.pictureName), false);
        // GetLayersRead already counts the layer just read, so one less is its index.
        AddLayer(reader.GetLayersRead() - 1, std::move(layer));
    }
    m_map.layerCount = reader.GetLayersRead();
    // Frees the file's bytes, since the layers now own their codes.
    bytes = {};

    // Each scan runs only when the map has that layer.
    if (m_map.layerCount > kBackLayer)
        ScanBackLayer();
    if (m_map.layerCount > kObjectLayer)
        ScanObjectLayer();
}

// Takes over the source's codes and makes one draw record per cell. A negative code gets no
// adjustment.
void GLevel::AddLayer(int32_t index, GMapLayer&& source)
{
    GLevelLayer& layer = m_map.layers[size_t(index)];
    layer.width = source.width;
    layer.height = source.height;
    layer.codes = std::move(source.codes);
    layer.draws.assign(layer.codes.size(), GTileDraw{});
    for (size_t i = 0; i < layer.codes.size(); ++i)
    {
        const int32_t code = layer.codes[i];
        K_ASSERT(code < mapfile::kTileCodeCount, __LINE__);
        GTileDraw& draw = layer.draws[i];
        SetTileSource(draw, code);
        draw.adjustment = code < 0 ? 0 : m_map.adjust[size_t(code)];
    }
}

void GLevel::ScanBackLayer()
{
    const GLevelLayer& back = m_map.layers[kBackLayer];
    for (int32_t row = 0; row < back.height; ++row)
        for (int32_t column = 0; column < back.width; ++column)
        {
            const int32_t code = back.GetCode(column, row);
            const int32_t x = column * kTileSize;
            const int32_t y = row * kTileSize;
            // A switch tile makes a lamp only on levels with the lights option, and at most
            // kMaxObjects lamps.
            if ((code == kTileSwitchOff || code == kTileSwitchOn) && m_map.options.lights)
            {
                K_ASSERT(m_map.lampCount < int32_t(kMaxObjects), __LINE__);
                GLamp& lamp = m_map.lamps[size_t(m_map.lampCount++)];
                lamp = GLamp{};
                lamp.active = true;
                lamp.x = x;
                lamp.switchY = y;
                // The lamp hangs in the nearest row above that holds one; row 0 is not searched.
                for (int32_t above = row - 1; above >= 1; --above)
                    if (back.GetCode(column, above) == kTileLamp)
                    {
                        lamp.lampY = above * kTileSize;
                        break;
                    }
            }
            else if (code == kTileFire && m_map.options.fire)
            {
                K_ASSERT(m_pictures.fire != nullptr, __LINE__);
                // The emitter is placed 56 pixels right of and 12 pixels below the tile's corner,
                // and set to respawn.
                auto* fire =
                    new ParticleEmitter(m_pictures.fire.get(), 50, x + 56, y + 12, 1, 1, 1, 1, 22, 0);
                fire->SetRespawn(true);
                // The list is emptied by DeleteEmitters both when the level state is cleared and
                // when the level is unloaded.
                m_fireList.AddToTail(fire);
            }
            else if (code == kTileGeyser && m_map.options.geyser)
            {
                K_ASSERT(m_map.geyserCount < int32_t(kMaxObjects), __LINE__);
                GGeyser& geyser = m_map.geysers[size_t(m_map.geyserCount++)];
                geyser = GGeyser{};
                geyser.active = true;
                geyser.x = x;
                geyser.y = y;
            }
        }
}

// Returns the top of the first non-empty ground row below the given cell. Example: column 3, row
// 2, with ground at row 6, gives 6 * kTileSize.
int32_t GLevel::FindFloorY(int32_t column, int32_t row) const
{
    const GLevelLayer& ground = m_map.layers[kGroundLayer];
    for (int32_t below = row + 1; below < ground.height; ++below)
        if (ground.GetCode(column, below) != mapfile::kEmptyCell)
            return below * kTileSize;
    // No ground below: it falls to the bottom of the map.
    return ground.height * kTileSize;
}

void GLevel::ScanObjectLayer()
{
    const GLevelLayer& objects = m_map.layers[kObjectLayer];
    for (int32_t row = 0; row < objects.height; ++row)
        for (int32_t column = 0; column < objects.width; ++column)
        {
            const int32_t code = objects.GetCode(column, row);
            const int32_t x = column * kTileSize;
            const int32_t y = row * kTileSize;
            if (code == kTileHeroStart)
                m_map.heroStart = {x, y - kTileSize};
            else if (code == kTileDinosaur)
            {
                GDinosaurSpawn& spawn = AddRecord(m_map.dinosaurs);
                // Even rows give type 0 and odd rows type 1. These dinosaurs always start walking
                // right.
                spawn.type = row % 2;
                spawn.x = float(x);
                spawn.y = y;
                spawn.walksLeft = false;
            }
            else if (code >= kTileFirstFruit && code <= kTileLastFruit)
            {
                GFruitSpawn& fruit = AddRecord(m_map.fruit);
                fruit.x = x;
                fruit.y = y;
                // Fruit kinds count up from kTileFirstFruit, so the first fruit tile is kind 0.
                fruit.kind = code - kTileFirstFruit;
            }
            else if (code == kTileSpider || code == kTileAcidDrip)
            {
                // Spiders and acid drips share one record shape and differ only in the table they
                // go into.
                GHangingSpawn& spawn = AddRecord(code == kTileSpider ? m_map.spiders : m_map.acidDrips);
                spawn.x = x;
                spawn.y = y;
                spawn.floorY = FindFloorY(column, row);
            }
            else if (code == kTileWheelStart)
                m_map.wheelStart = {x, y};
            else if (code == kTilePlantRight || code == kTilePlantLeft)
            {
                GPlantSpawn& plant = AddRecord(m_map.plants);
                plant.x = x;
                plant.y = y;
                plant.facesRight = code == kTilePlantRight;
            }
        }
}

void GLevel::UnloadLevel()
{
    m_map.layerCount = 0;
    for (GLevelLayer& layer : m_map.layers)
        layer = GLevelLayer{};
    m_map.tilePicture.reset();
    m_map.backgroundPicture.reset();
    DeleteEmitters(m_fireList);
    DeleteEmitters(m_waterList);
    m_map.geysers.fill(GGeyser{});
    m_map.geyserCount = 0;
    // shrink_to_fit after clear also returns the moves' memory.
    m_replay.moves.clear();
    m_replay.moves.shrink_to_fit();
    m_replay.cursor = 0;
}

void GLevel::LoadMenuMoves()
{
    static constexpr const char* kName = "menumoves.dat";
    std::vector<uint8_t> bytes;
    {
        KFile file;
        if (file.Open("data\\menumoves.dat", kFileModeRead) != kFileOk)
            ShowFatalError(kMsgNotFound, kName);
        // A record cut short would be read past its end.
        if (!ReadWholeFile(file, bytes) || bytes.size() % 8 != 0)
            ShowFatalError(kMsgCorrupted, kName);
    }
    m_replay.moves.resize(bytes.size() / 8);
    for (size_t i = 0; i < m_replay.moves.size(); ++i)
    {
        // Each record holds a little-endian delay, then a little-endian action.
        m_replay.moves[i].delay = uint32_t(ReadLittleEndian32(&bytes[i * 8]));
        m_replay.moves[i].action = uint32_t(ReadLittleEndian32(&bytes[i * 8 + 4]));
        // Up, down, left or right, with the pressed bit: anything else is a damaged file.
        if ((m_replay.moves[i].action & 0x7FFFFFFFu) > 3)
            ShowFatalError(kMsgCorrupted, kName);
    }
    // The replay starts at its first move, on frame 0.
    m_replay.cursor = 0;
    m_replay.frame = 0;
}
