// The level's life cycle: construction, destruction and the reset at the start of each attempt.
#include "game/GLevel.h"

GLevel::GLevel(KWindow* window) : m_window(window) {}

GLevel::~GLevel()
{
    FreeLevelPictures();
    // A level still loaded gives its emitters back, so the lists are empty when they go.
    UnloadLevel();
}

void GLevel::ResetLevel()
{
    m_cameraY = 0;
    m_loopCount = 0;
    m_ending = 0;
    m_enemies.freezeTime = 0;

    ResetHero();
    ResetWheel();
    const GElevatorSettings& elevator = m_map.elevator;
    m_mechanisms.elevator = GElevator{elevator.startX, elevator.startY, elevator.stopY, elevator.ropeBaseY};
    PlaceDinosaurs();

    // Lower the hero onto the ground, silently; a map with no ground under him stops at its foot.
    GHeroMotion& hero = m_hero.motion;
    hero.placing = true;
    const int32_t bottom =
        m_map.layerCount > kGroundLayer ? m_map.layers[kGroundLayer].height * kTileSize : 0;
    for (;;)
    {
        HeroGroundTest();
        if (hero.state != kHeroFalling || hero.y > bottom)
            break;
        hero.y += 1;
        hero.drawY += 1;
    }
    hero.placing = false;

    // In this order, for the random draws: cushions, lamps and fruit, the hazards, the geysers.
    ResetMechanisms();
    ResetEnemies();
    ResetGeysers();
    DeleteEmitters(m_waterList);

    m_displays.winBanner = GWinBanner{};
    m_displays.jumpHint = GJumpHint{};
    m_displays.healthAlpha = 1;
    m_displays.progressAlpha = 1;
    m_displays.livesAlpha = 1;
    m_replay.cursor = 0;
    m_replay.frame = 0;

    m_displays.titleY = -64;
    m_displays.titleSpeed = 10;
    m_displays.fade = 0;
    m_displays.fadeDirection = 1;
}

void GLevel::DeleteEmitters(KList<ParticleEmitter>& list)
{
    while (ParticleEmitter* emitter = list.GetHead())
    {
        list.Remove(emitter);
        delete emitter;
    }
}

void GLevel::SetCellCode(int32_t layer, int32_t column, int32_t row, int32_t code)
{
    GLevelLayer& cells = m_map.layers[size_t(layer)];
    const size_t index = size_t(row) * size_t(cells.width) + size_t(column);
    cells.codes[index] = code;
    SetTileSource(cells.draws[index], code);
    cells.draws[index].adjustment = code < 0 ? 0 : m_map.adjust[size_t(code)];
}
