// The level, GLevel: one object, made by the game controller and reused for every level and
// for the menu's background level. This header holds its state; the work is split by concern:
// GLevel.cpp (life cycle and reset), GLevelPictures.cpp (the three loading stages),
// GLevelFiles.cpp (the map, its settings and the menu moves), GLevelPlay.cpp (the frame loop,
// the replay, fade and endings), GLevelDraw.cpp (camera, background, tiles, border, overlays),
// GLevelHero.cpp (the hero's tests and motion), GLevelWheel.cpp, GLevelMechanisms.cpp and
// GLevelEnemies.cpp.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KList.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"
#include "game/GLevelActors.h"
#include "game/GLevelMapFile.h"
#include "game/ParticleEmitter.h"

#include <array>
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

// One replay record of "menumoves.dat": after delay frames, press or release an input.
struct GMenuMove
{
    uint32_t delay = 0;
    uint32_t action = 0; // bit 31 pressed; bits 0 to 30 the input: 0 up, 1 down, 2 left, 3 right
};

// A rectangle of the screen: left and top inside, right and bottom outside.
struct GScreenBox
{
    int32_t left, top, right, bottom;
};
// Where the lives row and the progress gauge are drawn.
constexpr GScreenBox kLivesRowBox = {676, 516, 800, 600};
constexpr GScreenBox kProgressBox = {16, 10, 250, 110};

class GLevel
{
public:
    explicit GLevel(KWindow* window);
    virtual ~GLevel();
    GLevel(const GLevel&) = delete;
    GLevel& operator=(const GLevel&) = delete;

    static int32_t GetLoadingStageCount() { return 3; }
    void LoadLevelPictures(int32_t stage);
    void FreeLevelPictures();

    void LoadLevel(int32_t world, int32_t level);
    void UnloadLevel();
    void LoadMenuMoves();
    // Puts every actor at its start: the start of each attempt.
    void ResetLevel();

    // Plays the level to its end: 3 completed, 2 left for the menu from the pause, 1 no lives
    // left, 0 the window was closed.
    int32_t PlayLevel(int32_t world, int32_t level);
    // The same in pieces, for a harness that looks at every frame: BeginPlay loads the level,
    // PlayFrame runs one frame and tells whether the level goes on, EndPlay unloads it and
    // gives PlayLevel's result.
    void BeginPlay(int32_t world, int32_t level);
    bool PlayFrame();
    int32_t EndPlay();
    // While set, every played frame adds the changes of the arrows (keys or gamepad) to moves,
    // in the format of "menumoves.dat", so that the run can be replayed; null stops recording.
    void SetMoveRecorder(std::vector<GMenuMove>* moves) { m_recorder = moves; }
    // One frame of the menu's background level, driven by the recorded moves; the menu clears,
    // presents and paces the frame itself.
    void ReplayStep();

    // The actors and the frame's state, for the harness's trace and for tests.
    GHeroMotion& GetHeroMotion() { return m_hero; }
    GWheel& GetWheel() { return m_wheel; }
    int32_t GetCameraY() const { return m_cameraY; }
    void SetCameraY(int32_t cameraY) { m_cameraY = cameraY; }
    int32_t GetEnding() const { return m_ending; }
    float GetFade() const { return m_fade; }
    int32_t GetFadeDirection() const { return m_fadeDirection; }
    int32_t GetLoopCount() const { return m_loopCount; }
    int32_t GetFrameTime() const { return m_frameTime; }
    float GetTitleY() const { return m_titleY; }
    float GetTitleSpeed() const { return m_titleSpeed; }
    float GetHealthAlpha() const { return m_healthAlpha; }
    float GetProgressAlpha() const { return m_progressAlpha; }
    float GetLivesAlpha() const { return m_livesAlpha; }
    bool IsWinBannerShown() const { return m_winBannerShown; }
    float GetWinBannerY() const { return m_winBannerY; }
    std::array<GDinosaur, kMaxDinosaurs>& GetDinosaurs() { return m_dinosaurs; }
    int32_t GetFreezeTime() const { return m_freezeTime; }
    std::array<GSpiderState, kMaxObjects>& GetSpiderStates() { return m_spiderStates; }
    std::array<GAcidState, kMaxObjects>& GetAcidStates() { return m_acidStates; }
    std::array<GPlantState, kMaxObjects>& GetPlantStates() { return m_plantStates; }
    std::array<GLampState, kMaxObjects>& GetLampStates() { return m_lampStates; }
    std::array<GGeyserState, kMaxObjects>& GetGeyserStates() { return m_geyserStates; }
    GElevator& GetElevator() { return m_elevator; }
    GFruitState& GetFruitState() { return m_fruitState; }
    const KList<ParticleEmitter>& GetWaterList() const { return m_waterList; }

    // What the level files made, for the level's frame and for checks.
    int32_t GetWorld() const { return m_world; }
    int32_t GetLevel() const { return m_level; }
    int32_t GetLayerCount() const { return m_layerCount; }
    const GLevelLayer& GetLayer(int32_t index) const { return m_layers[size_t(index)]; }
    bool IsBridgeCode(int32_t code) const { return code >= 0 && code < 128 && m_bridgeCodes[size_t(code)]; }
    int32_t GetAdjustment(int32_t code) const { return code >= 0 && code < 128 ? m_adjust[size_t(code)] : 0; }
    const std::string& GetBackgroundName() const { return m_backgroundName; }
    KGraphic* GetTilePicture() const { return m_tilePicture.get(); }
    KGraphic* GetBackgroundPicture() const { return m_backgroundPicture.get(); }
    // Dinosaur pictures: 0 the small dinosaur, 1 and 2 the triceratops (borrowed by the Jungle Hunt).
    KGraphic* GetDinosaurPicture(int32_t index) const { return m_dinosaurPictures[size_t(index)].get(); }

    struct Options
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
    const Options& GetOptions() const { return m_options; }
    int32_t GetLoopRows() const { return m_loopRows; }

    struct Point
    {
        int32_t x = 0;
        int32_t y = 0;
    };
    Point GetHeroStart() const { return m_heroStart; }
    Point GetWheelStart() const { return m_wheelStart; }
    struct ElevatorSettings
    {
        int32_t startX = 0;
        int32_t startY = 0;
        int32_t stopY = 0;
        int32_t ropeBaseY = 0;
    };
    const ElevatorSettings& GetElevatorSettings() const { return m_elevatorSettings; }

    const std::array<GDinosaurSpawn, kMaxDinosaurs>& GetDinosaurSpawns() const { return m_dinosaurSpawns; }
    const std::array<GFruitSpawn, kMaxObjects>& GetFruit() const { return m_fruit; }
    const std::array<GHangingSpawn, kMaxObjects>& GetAcidDrips() const { return m_acidDrips; }
    const std::array<GHangingSpawn, kMaxObjects>& GetSpiders() const { return m_spiders; }
    const std::array<GPlantSpawn, kMaxObjects>& GetPlants() const { return m_plants; }
    const std::array<GLamp, kMaxObjects>& GetLamps() const { return m_lamps; }
    int32_t GetLampCount() const { return m_lampCount; }
    const std::array<GGeyser, kMaxObjects>& GetGeysers() const { return m_geysers; }
    int32_t GetGeyserCount() const { return m_geyserCount; }
    const KList<ParticleEmitter>& GetFireList() const { return m_fireList; }
    const std::vector<GMenuMove>& GetMenuMoves() const { return m_menuMoves; }

private:
    void ClearLevelState();
    void ReadLevelIni(const char* name);
    void ReadLevelMap(const char* name);
    void AddLayer(int32_t index, GMapLayer&& source);
    void ScanBackLayer();
    void ScanObjectLayer();
    int32_t FindFloorY(int32_t column, int32_t row) const;
    void DeleteEmitters(KList<ParticleEmitter>& list);
    void SetCellCode(int32_t layer, int32_t column, int32_t row, int32_t code);

    // the frame (GLevelPlay.cpp)
    void ReadInput();
    void RecordInput();
    void TakeFrameTime();
    void RunFrameSteps(bool replay);
    void DrawTitle();
    void UpdateFade();
    void ApplyEnding();
    bool IsWinCondition() const;

    // drawing (GLevelDraw.cpp)
    void UpdateCamera();
    void DrawBackground();
    void DrawLayers(int32_t first, int32_t last);
    void UpdateEmitters();
    void DrawBorder();
    void UpdateHealthDisplay();
    // Whether the hero, the wheel or a dinosaur is drawn over any of the box.
    bool IsAnyoneUnder(const GScreenBox& box) const;
    void DrawProgressDisplay();
    void DrawWinBanner();
    void DrawJumpHint();

    // the hero (GLevelHero.cpp)
    void ResetHero();
    void HeroGroundTest();
    void HeroWheelContact();
    void UpdateHero();
    void UpdateWinWalk();
    void MoveHeroByState(bool& acted);
    void DrawHero();
    void StrikeHero();
    void HurtHero();
    void StartWinBanner();

    // the wheel (GLevelWheel.cpp)
    void ResetWheel();
    void UpdateWheel();
    void WheelGroundTest();
    void WheelOnGeysers();
    void StartWheelFall();

    // the mechanisms (GLevelMechanisms.cpp)
    void ResetMechanisms();
    void UpdateElevator();
    void UpdateLamps();
    void SwitchLamp(int32_t column, int32_t row);
    void ResetGeysers();
    void UpdateGeysers();
    void DrawGeyserColumn(int32_t index, int32_t base, int32_t jet);
    void EatFruit();
    void UpdateFruit();
    void PickFruit();

    // the enemies (GLevelEnemies.cpp)
    void PlaceDinosaurs();
    void ResetEnemies();
    void DinosaursTouchHero();
    void FliesTouchHero();
    void AcidTouchesHero();
    void SpidersTouchHero();
    void PlantShotsTouchHero();
    void UpdateAcidDrips();
    void UpdateSpiders();
    void UpdateFlySwarms();
    void UpdatePlants();
    void DinosaursAgainstWheel();
    void DinosaursAgainstElevator();
    void UpdateDinosaurs();
    void StartFlySwarm(GFlySwarm& swarm);

    // frame
    KWindow* m_window;
    int32_t m_world = -1;
    int32_t m_level = -1;
    uint32_t m_lastFrameClock = 0;
    int32_t m_frameTime = 0;
    int32_t m_cameraY = 0;

    // fade and ending
    bool m_leftToMenu = false;
    float m_fade = 0;
    int32_t m_fadeDirection = 0;
    int32_t m_ending = 0;

    // looping
    int32_t m_loopRows = 0;
    int32_t m_loopCount = 0;

    // title
    float m_titleY = 0;
    float m_titleSpeed = 0;
    char m_title[256] = {};

    // recording the input (frames played, paused ones not counted)
    std::vector<GMenuMove>* m_recorder = nullptr;
    uint32_t m_playFrame = 0;
    uint32_t m_lastRecordFrame = 0;
    std::array<bool, 4> m_recordedInputs{};

    // input of this frame
    bool m_up = false;
    bool m_down = false;
    bool m_left = false;
    bool m_right = false;

    Options m_options;

    // map
    std::array<GLevelLayer, mapfile::kMaxLayers> m_layers;
    int32_t m_layerCount = 0;
    std::unique_ptr<KGraphic> m_tilePicture;
    std::unique_ptr<KGraphic> m_backgroundPicture;
    std::string m_backgroundName;
    std::array<int32_t, 128> m_adjust{};
    std::array<bool, 128> m_bridgeCodes{};

    // start positions
    Point m_heroStart;
    Point m_wheelStart;
    ElevatorSettings m_elevatorSettings;

    // status links, taken at each LoadLevel
    GHero* m_heroStatus = nullptr;
    GHealth* m_health = nullptr;

    // pictures of the three loading stages
    std::unique_ptr<KGraphic> m_fadePicture;
    std::unique_ptr<KGraphic> m_borderPicture;
    std::unique_ptr<KGraphic> m_bonusPicture;
    std::unique_ptr<KGraphic> m_firePicture;
    std::unique_ptr<KGraphic> m_lightPicture;
    std::unique_ptr<KGraphic> m_acidDropPicture;
    std::unique_ptr<KGraphic> m_acidDripPicture;
    std::unique_ptr<KGraphic> m_acidSplashPicture;
    std::unique_ptr<KGraphic> m_spiderPicture;
    std::unique_ptr<KGraphic> m_plantPicture;
    std::unique_ptr<KGraphic> m_flyPicture;
    std::unique_ptr<KGraphic> m_geyserPicture;
    std::unique_ptr<KGraphic> m_winPicture;
    std::array<std::unique_ptr<KGraphic>, 3> m_dinosaurPictures;

    // emitters
    KList<ParticleEmitter> m_fireList;
    KList<ParticleEmitter> m_waterList;

    // object tables
    std::array<GDinosaurSpawn, kMaxDinosaurs> m_dinosaurSpawns;
    std::array<GFruitSpawn, kMaxObjects> m_fruit;
    std::array<GHangingSpawn, kMaxObjects> m_acidDrips;
    std::array<GHangingSpawn, kMaxObjects> m_spiders;
    std::array<GPlantSpawn, kMaxObjects> m_plants;
    std::array<GLamp, kMaxObjects> m_lamps;
    int32_t m_lampCount = 0;
    std::array<GGeyser, kMaxObjects> m_geysers;
    int32_t m_geyserCount = 0;

    // actors
    GHeroMotion m_hero;
    GWheel m_wheel;
    std::array<GDinosaur, kMaxDinosaurs> m_dinosaurs;
    int32_t m_freezeTime = 0; // ms the dinosaurs stand still
    std::array<GSpiderState, kMaxObjects> m_spiderStates;
    std::array<GAcidState, kMaxObjects> m_acidStates;
    std::array<GPlantState, kMaxObjects> m_plantStates;
    std::array<GLampState, kMaxObjects> m_lampStates;
    std::array<GGeyserState, kMaxObjects> m_geyserStates;
    GElevator m_elevator;
    GFruitState m_fruitState;

    // overlays
    float m_healthAlpha = 1;
    float m_progressAlpha = 1;
    float m_livesAlpha = 1;
    bool m_winBannerShown = false;
    float m_winBannerY = 0;
    float m_winBannerSpeed = 0;
    int32_t m_winBannerBounceHeight = 0;
    float m_winBannerBounceAngle = 0;
    float m_jumpHintAngle = 0;
    float m_jumpHintAlpha = 1;

    // replay of the menu's recorded moves
    std::vector<GMenuMove> m_menuMoves;
    size_t m_menuMoveCursor = 0; // the size: no more records
    int32_t m_replayFrame = 0;
};
