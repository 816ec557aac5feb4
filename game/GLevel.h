// The level, GLevel: one object, made by the game controller and reused for every level and
// for the menu's background level. It owns the parts a level is made of and runs them in the
// frame's order (GLevelPlay.cpp): the map its files made (GLevelMap.h), the actors (hero, wheel,
// enemies, mechanisms: GLevelActors.h), the displays and the shared pictures (below). The work
// is split by concern: GLevel.cpp (life cycle and reset), GLevelPictures.cpp (the three loading
// stages), GLevelFiles.cpp (the map, its settings and the menu moves), GLevelPlay.cpp (the frame
// loop, the replay, fade and endings), GLevelDraw.cpp (camera, background, tiles, border,
// overlays), GLevelHero.cpp (the hero's tests and motion), GLevelWheel.cpp, GLevelMechanisms.cpp
// and GLevelEnemies.cpp.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KList.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"
#include "game/GLevelActors.h"
#include "game/GLevelMap.h"
#include "game/ParticleEmitter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The "level complete" banner: it drops in, bounces once and stays.
struct GWinBanner
{
    bool shown = false;
    float y = 0;
    float speed = 0;
    int32_t bounceHeight = 0;
    float bounceAngle = 0;
};

// The jump hint over the wheel's start: it bobs until the wheel is moved, then fades.
struct GJumpHint
{
    float angle = 0; // radians
    float alpha = 1;
};

// What the level shows over its actors: the title, the fade between attempts, the health
// display, the progress gauge and the lives row (each making way for whoever is under it), the
// win banner and the jump hint.
struct GLevelDisplays
{
    char title[256] = {};
    float titleY = 0;
    float titleSpeed = 0;
    float fade = 0;
    int32_t fadeDirection = 0; // 1 fading in, -1 fading out
    GHealth* health = nullptr; // the game's health display, taken at each LoadLevel
    float healthAlpha = 1;
    float progressAlpha = 1;
    float livesAlpha = 1;
    GWinBanner winBanner;
    GJumpHint jumpHint;
};

// The pictures every level shares, loaded in three stages behind the loading screen.
struct GLevelPictures
{
    std::unique_ptr<KGraphic> fade;
    std::unique_ptr<KGraphic> border;
    std::unique_ptr<KGraphic> bonus;
    std::unique_ptr<KGraphic> fire;
    std::unique_ptr<KGraphic> light;
    std::unique_ptr<KGraphic> acidDrop;
    std::unique_ptr<KGraphic> acidDrip;
    std::unique_ptr<KGraphic> acidSplash;
    std::unique_ptr<KGraphic> spider;
    std::unique_ptr<KGraphic> plant;
    std::unique_ptr<KGraphic> fly;
    std::unique_ptr<KGraphic> geyser;
    std::unique_ptr<KGraphic> win;
    std::array<std::unique_ptr<KGraphic>, 3> dinosaurs; // the small dinosaur, the triceratops' two
};

// Recording the arrows as menu moves, counting the frames played (paused ones not counted).
struct GMoveRecording
{
    std::vector<GMenuMove>* moves = nullptr; // the caller's; null: not recording
    uint32_t playFrame = 0;
    uint32_t lastRecordFrame = 0;
    std::array<bool, 4> recorded{}; // up, down, left, right as last recorded
};

// Replaying the menu's recorded moves behind the main menu.
struct GMenuReplay
{
    std::vector<GMenuMove> moves;
    size_t cursor = 0; // the size: no more records
    int32_t frame = 0; // frames since the last record took effect
};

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
    void SetMoveRecorder(std::vector<GMenuMove>* moves) { m_recording.moves = moves; }
    // One frame of the menu's background level, driven by the recorded moves; the menu clears,
    // presents and paces the frame itself.
    void ReplayStep();

    // The parts, for the harness's trace and for tests; tests may set an actor's state up.
    GLevelHero& GetHero() { return m_hero; }
    GWheel& GetWheel() { return m_wheel; }
    GLevelEnemies& GetEnemies() { return m_enemies; }
    GLevelMechanisms& GetMechanisms() { return m_mechanisms; }
    const GLevelHero& GetHero() const { return m_hero; }
    const GWheel& GetWheel() const { return m_wheel; }
    const GLevelEnemies& GetEnemies() const { return m_enemies; }
    const GLevelMechanisms& GetMechanisms() const { return m_mechanisms; }
    const GLevelDisplays& GetDisplays() const { return m_displays; }
    const GLevelMap& GetMap() const { return m_map; }
    const KList<ParticleEmitter>& GetFireList() const { return m_fireList; }
    const KList<ParticleEmitter>& GetWaterList() const { return m_waterList; }
    const std::vector<GMenuMove>& GetMenuMoves() const { return m_replay.moves; }
    // Dinosaur pictures: 0 the small dinosaur, 1 and 2 the triceratops (borrowed by the Jungle Hunt).
    KGraphic* GetDinosaurPicture(int32_t index) const { return m_pictures.dinosaurs[size_t(index)].get(); }

    // The frame's state.
    int32_t GetWorld() const { return m_world; }
    int32_t GetLevel() const { return m_level; }
    int32_t GetCameraY() const { return m_cameraY; }
    void SetCameraY(int32_t cameraY) { m_cameraY = cameraY; }
    int32_t GetEnding() const { return m_ending; }
    int32_t GetLoopCount() const { return m_loopCount; }
    int32_t GetFrameTime() const { return m_frameTime; }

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
    void HeroFloorTest(int32_t left, int32_t top, int32_t width);
    void HeroSwitchTest(int32_t left, int32_t top, int32_t width);
    void HeroLands();
    void HeroLadderTest(int32_t left, int32_t top, int32_t width);
    void HeroWheelContact();
    void UpdateHero();
    void DrainHeroHealth();
    void StartHeroDeath();
    bool FollowJumpArc(int32_t& forward, int32_t& rise);
    void PlaceAndDrawHero(int32_t forward, int32_t rise);
    void AdvanceHeroAnimation(bool landed);
    void UpdateWinWalk();
    bool MoveHeroByState();
    bool MoveHeroOnFoot();
    bool StepHeroSideways();
    bool MoveHeroClimbing();
    bool MoveHeroFalling();
    void MoveHeroDying();
    void UpdateHeroIdle(bool acted);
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
    void WalkDinosaur(GDinosaur& dinosaur);
    void FlipCrushedDinosaur(GDinosaur& dinosaur, int32_t& lift, bool& upsideDown);
    void DrawDinosaur(const GDinosaur& dinosaur, int32_t frame, int32_t lift, bool upsideDown);
    void StartFlySwarm(GFlySwarm& swarm);

    // the frame
    KWindow* m_window;
    int32_t m_world = -1;
    int32_t m_level = -1;
    uint32_t m_lastFrameClock = 0;
    int32_t m_frameTime = 0;
    int32_t m_cameraY = 0;
    int32_t m_loopCount = 0;
    bool m_leftToMenu = false;
    int32_t m_ending = 0;
    GMoveRecording m_recording;
    GMenuReplay m_replay;

    // the parts
    GLevelMap m_map;
    GLevelPictures m_pictures;
    GLevelHero m_hero;
    GWheel m_wheel;
    GLevelEnemies m_enemies;
    GLevelMechanisms m_mechanisms;
    GLevelDisplays m_displays;

    // emitters: the fires of the map and the geysers' water
    KList<ParticleEmitter> m_fireList;
    KList<ParticleEmitter> m_waterList;
};
