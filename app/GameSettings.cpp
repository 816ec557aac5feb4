// Reading and writing local\options.ini.
#include "app/GameSettings.h"

#include "engine/KIniReader.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool LoadGameSettings(GameSettings& settings, const char* path)
{
    settings = GameSettings{};
    KIniReader reader;
    if (!reader.Load(path))
        return false;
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
    std::string target = path;
    for (char& c : target)
        if (c == '\\')
            c = '/';
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0)
        mkdir(target.substr(0, slash).c_str(), 0755);

    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const int written = std::fprintf(file, "[options]\r\nmusicvol=%d\r\nsoundvol=%d\r\nfullscreen=%d\r\nopengl=%d\r\ngamepad=%d\r\n",
                                     int(settings.musicVolume), int(settings.soundVolume), settings.fullscreen ? 1 : 0,
                                     settings.opengl ? 1 : 0, settings.gamepad ? 1 : 0);
    bool ok = written > 0 && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
