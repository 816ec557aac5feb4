// The solution finder's display and pictures: the mini-games' logic without the screen.
#pragma once

#include "engine/KHeadless.h"

#include <cstdint>
#include <memory>

// A picture that loads anything as 1024 x 1024 and draws nothing; for SetPictureFactory.
std::unique_ptr<KGraphic> MakeNullPicture();

class NullDisplay : public KHeadlessWindow
{
public:
    // Starts a new run: the window closes after this many presents (0: never).
    void Open(uint32_t closeAfter)
    {
        m_presents = 0;
        m_closeAfter = closeAfter;
        m_quit = false;
    }
    void CloseAfterThisFrame() { m_closeAfter = m_presents + 1; }
};
