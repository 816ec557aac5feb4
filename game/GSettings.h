// The player's settings as the game sees them: the program reads and writes them (the settings
// file is the program's) and hands the game this record; the options screen changes it in place.
#pragma once

#include <cstdint>

struct GameSettings
{
    bool fullscreen = false;
    bool opengl = false;
    int32_t musicVolume = 70; // percent
    int32_t soundVolume = 100;
    bool gamepad = false;
};
