// The frame's end every mini-game shares, with the pause between drawing and presenting.
#include "game/minigames/CMinigame.h"

#include "game/GPause.h"

void CMinigame::BeginFrames()
{
    m_leftToMenu = false;
    GPause::Reset();
}

bool CMinigame::PresentFrame(float fade)
{
    if (m_observer)
        m_observer();
    if (GPause::Check(m_display, false) == GPauseChoice::Menu)
    {
        m_leftToMenu = true;
        return false;
    }
    m_display->SetBrightness(fade);
    m_display->FlipBackBuffer(true, true);
    return true;
}

int32_t CMinigame::EndFrames(bool won)
{
    GPause::EndStage();
    return m_leftToMenu ? kResultLeftToMenu : won ? kPassed : kFailed;
}
