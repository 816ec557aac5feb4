// Reading and writing local\options.ini.
#include "app/GameSettings.h"

#include "engine/KFile.h"
#include "engine/KIniReader.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
// Past a file-size limit a write raises SIGXFSZ, which by default ends the program before the
// temporary file can be removed; ignored while the settings are written, the write fails instead.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_kept = sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_kept)
            sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous = {};
    bool m_kept = false;
};

// The player learns that this run's settings are lost; the previous file is still in place.
bool ReportNotSaved(const char* what, const std::string& target, int error)
{
    std::fprintf(stderr, "gravolith: %s could not be saved in %s (%s); the previous ones are kept\n", what,
                 target.c_str(), std::strerror(error));
    std::fflush(stderr);
    return false;
}
} // namespace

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
    char text[256];
    std::snprintf(text, sizeof(text),
                  "[options]\r\nmusicvol=%d\r\nsoundvol=%d\r\nfullscreen=%d\r\nopengl=%d\r\ngamepad=%d\r\n",
                  int(settings.musicVolume), int(settings.soundVolume), settings.fullscreen ? 1 : 0,
                  settings.opengl ? 1 : 0, settings.gamepad ? 1 : 0);
    return WriteFileAtomically(path, text, "the settings");
}

bool WriteFileAtomically(const char* path, const std::string& text, const char* what)
{
    const std::string target = GetDiskPath(path);
    CreateFoldersFor(target);

    const FileSizeSignalIgnored ignored;
    // A fresh temporary file: whatever had its name (a FIFO, a link) is replaced, never written through.
    const std::string temporary = target + ".tmp";
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return ReportNotSaved(what, target, errno);
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file)
    {
        const int error = errno;
        close(descriptor);
        std::remove(temporary.c_str());
        return ReportNotSaved(what, target, error);
    }
    const size_t written = std::fwrite(text.data(), 1, text.size(), file);
    bool ok = written == text.size() && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    int error = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    if (ok)
        error = errno;
    std::remove(temporary.c_str());
    return ReportNotSaved(what, target, error);
}
