// The game controller's construction, destruction and the one instance of the process.
#include "game/GGame.h"

#include "app/Diagnostics.h"

namespace
{
GGame* g_game = nullptr;
} // namespace

GGame::GGame(KWindow* display, GameSettings* settings, int32_t refreshRate)
    : m_display(display), m_settings(settings), m_refreshRate(refreshRate)
{
    // The controller's state is module-wide: a second one would share it.
    K_ASSERT(g_game == nullptr, __LINE__);
    g_game = this;
}

GGame::~GGame()
{
    // The level and mini-games hold the status objects only while the controller lives.
    m_health.reset();
    m_heroStatus.reset();
    g_game = nullptr;
}

GGame* GGame::Get()
{
    return g_game;
}
