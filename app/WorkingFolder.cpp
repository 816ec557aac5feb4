// The working folder rule.
#include "app/WorkingFolder.h"

#include "engine/platform/PlatformProcess.h"

#include <strings.h>

namespace
{
bool EndsWithIgnoringCase(const std::string& text, const char* tail, size_t tailLength)
{
    return text.size() >= tailLength && strcasecmp(text.c_str() + text.size() - tailLength, tail) == 0;
}
} // namespace

std::string WorkingFolderFor(const std::string& executablePath)
{
    const size_t slash = executablePath.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    std::string folder(executablePath, 0, slash);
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

bool EnterWorkingFolder()
{
    const std::string path = platform::GetExecutablePath();
    if (path.empty())
        return false;
    return platform::SetCurrentFolder(WorkingFolderFor(path));
}
