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
    m_freezeTime = 0;

    ResetHero();
    ResetWheel();
    m_elevator.x = m_elevatorSettings.startX;
    m_elevator.y = m_elevatorSettings.startY;
    m_elevator.stopY = m_elevatorSettings.stopY;
    m_elevator.ropeBaseY = m_elevatorSettings.ropeBaseY;
    PlaceDinosaurs();

    // Lower the hero onto the ground, silently; a map with no ground under him stops at its foot.
    m_hero.placing = true;
    const int32_t bottom = m_layerCount > kGroundLayer ? m_layers[kGroundLayer].height * kTileSize : 0;
    for (;;)
    {
        HeroGroundTest();
        if (m_hero.state != kHeroFalling || m_hero.y > bottom)
            break;
        m_hero.y += 1;
        m_hero.drawY += 1;
    }
    m_hero.placing = false;

    // In this order, for the random draws: cushions, lamps and fruit, the hazards, the geysers.
    ResetMechanisms();
    ResetEnemies();
    ResetGeysers();
    DeleteEmitters(m_waterList);

    m_winBannerShown = false;
    m_winBannerY = 0;
    m_winBannerSpeed = 0;
    m_winBannerBounceHeight = 0;
    m_winBannerBounceAngle = 0;
    m_jumpHintAngle = 0;
    m_jumpHintAlpha = 1;
    m_healthAlpha = 1;
    m_progressAlpha = 1;
    m_livesAlpha = 1;
    m_menuMoveCursor = 0;
    m_replayFrame = 0;

    m_titleY = -64;
    m_titleSpeed = 10;
    m_fade = 0;
    m_fadeDirection = 1;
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
    GLevelLayer& cells = m_layers[size_t(layer)];
    const size_t index = size_t(row) * size_t(cells.width) + size_t(column);
    cells.codes[index] = code;
    SetTileSource(cells.draws[index], code);
    cells.draws[index].adjustment = code < 0 ? 0 : m_adjust[size_t(code)];
}
