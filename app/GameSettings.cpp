// Reading and writing local\options.ini.
#include "app/GameSettings.h"

#include "engine/KFile.h"
#include "engine/KIniReader.h"

#include <cstdio>

// Always returns the settings through the argument, whatever it returns itself; RunGame ignores
// the result and goes on with the defaults when no file is there yet.
bool LoadGameSettings(GameSettings& settings, const char* path)
{
    // Reset first: a file that cannot be loaded leaves the defaults, and a loaded file's missing
    // key reads as the 0 passed below, never as what the caller held.
    settings = GameSettings{};
    KIniReader reader;
    if (!reader.Load(path))
        return false;
    // Any nonzero number counts as on, so "fullscreen=2" reads true and is written back as 1.
    settings.fullscreen = reader.GetInt("options", "fullscreen", 0) != 0;
    settings.opengl = reader.GetInt("options", "opengl", 0) != 0;
    settings.gamepad = reader.GetInt("options", "gamepad", 0) != 0;
    // Volumes are taken as written; the options screen keeps them in range.
    settings.musicVolume = reader.GetInt("options", "musicvol", 0);
    settings.soundVolume = reader.GetInt("options", "soundvol", 0);
    return true;
}

bool SaveGameSettings(const GameSettings& settings, const char* path)
{
    char text[256];
    // The five keys with their widest numbers come to about 90 characters, well inside the buffer.
    std::snprintf(text, sizeof(text),
                  "[options]\r\nmusicvol=%d\r\nsoundvol=%d\r\nfullscreen=%d\r\nopengl=%d\r\ngamepad=%d\r\n",
                  int(settings.musicVolume), int(settings.soundVolume), settings.fullscreen ? 1 : 0,
                  settings.opengl ? 1 : 0, settings.gamepad ? 1 : 0);
    return WriteFileAtomically(path, text, "the settings");
}
