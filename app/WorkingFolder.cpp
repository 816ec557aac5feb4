// The working folder rule, and where the player's files go.
#include "app/WorkingFolder.h"

#include "engine/KFile.h"
#include "engine/KText.h"
#include "engine/platform/PlatformFiles.h"
#include "engine/platform/PlatformProcess.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Compares only the last tailLength characters; the size check keeps the pointer inside the
// string, and each caller passes a tailLength equal to the length of tail.
bool EndsWithIgnoringCase(const std::string& text, const char* tail, size_t tailLength)
{
    return text.size() >= tailLength &&
           CompareIgnoringCase(text.c_str() + text.size() - tailLength, tail) == 0;
}

bool HoldsData(const std::string& folder)
{
    return platform::PathExists(folder + "/data.gpk") || platform::PathExists(folder + "/data");
}

} // namespace

std::string WorkingFolderFor(const std::string& executablePath)
{
    // Both separators count, so Windows and POSIX paths work alike: "/usr/games/gravolith" gives
    // "/usr/games", a bare "gravolith" gives "." and "/gravolith" gives "/".
    const size_t slash = executablePath.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    std::string folder(executablePath, 0, slash);
    // 12 and 14 are the lengths of both spellings of each tail. A path that mixes separators, such
    // as "/win32\debug", is left as it is. Example: "C:\g\Win32\Debug\g.exe" gives the folder
    // "C:\g\Win32\Debug", then "C:\g".
    for (const char* tail : {"/win32/debug", "\\win32\\debug"})
        if (EndsWithIgnoringCase(folder, tail, 12))
        {
            folder.resize(folder.size() - 12);
            return folder;
        }
    for (const char* tail : {"/win32/release", "\\win32\\release"})
        if (EndsWithIgnoringCase(folder, tail, 14))
        {
            folder.resize(folder.size() - 14);
            return folder;
        }
    return folder;
}

std::string DataFolderFor(const std::string& programFolder, const std::string& installedData)
{
    if (HoldsData(programFolder))
        return programFolder;
    // lexically_normal folds the ".." without touching the disk: "/usr/games" with
    // "../share/games/gravolith" becomes "/usr/share/games/gravolith".
    const std::string installed =
        std::filesystem::path(programFolder + "/" + installedData).lexically_normal().string();
    if (HoldsData(installed))
        return installed;
    return programFolder;
}

std::string PlayerConfigFolder(const char* xdgConfigHome, const char* home)
{
    // Relative paths are not valid here: they would depend on the folder the game was started in.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/gravolith";
    // A HOME of "/home/player/" gives "/home/player/.config/gravolith" without a doubled slash.
    if (home && home[0] == '/')
        return std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".config/gravolith";
    return "";
}

std::string LocalFolderFor(const std::string& programFolder, const std::string& dataFolder)
{
    const std::string local = dataFolder + "/local";
    // Installed data sends the player's files to the config folder, or to "" when there is none.
    // For the program's own data, writability is tested on local/ when it exists, else on the
    // folder where local/ would be created.
    if (dataFolder == programFolder &&
        platform::IsWritableFolder(platform::PathExists(local) ? local : dataFolder))
        return "";
    return PlayerConfigFolder(std::getenv("XDG_CONFIG_HOME"), platform::HomeFolder().c_str());
}

bool EnterWorkingFolder()
{
    const std::string path = platform::GetExecutablePath();
    if (path.empty())
        return false;
    const std::string programFolder = WorkingFolderFor(path);
    const std::string dataFolder = DataFolderFor(programFolder, GRAVOLITH_INSTALLED_DATA);
    // The local folder is chosen before the current folder changes, and it is set even when that
    // change fails.
    SetLocalFolder(LocalFolderFor(programFolder, dataFolder));
    return platform::SetCurrentFolder(dataFolder);
}
