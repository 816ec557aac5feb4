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

    DeleteEmitters(m_waterList);

    m_winBannerShown = false;
    m_winBannerY = 0;
    m_winBannerSpeed = 0;
    m_jumpHintAngle = 0;
    m_jumpHintAlpha = 1;
    m_healthAlpha = 1;
    m_progressAlpha = 1;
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
