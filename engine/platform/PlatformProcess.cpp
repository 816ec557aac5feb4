// The executable's path from /proc, chdir and the nice value.
#include "engine/platform/PlatformProcess.h"

#include <climits>
#include <sys/resource.h>
#include <unistd.h>

namespace platform
{
std::string GetExecutablePath()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the length it returns; one
    // byte of the buffer is left spare.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    return std::string(path, size_t(length));
}

bool SetCurrentFolder(const std::string& folder)
{
    return chdir(folder.c_str()) == 0;
}

std::string GetCurrentFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof(folder)) ? folder : ".";
}

void RaisePriority()
{
    // Who 0 is this process; a refused nice value of -5 is ignored.
    setpriority(PRIO_PROCESS, 0, -5);
}
} // namespace platform
