// What the engine-linked fuzz targets share: a scratch folder of their own, where each input
// becomes a file that the readers open by name as they open any file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz
{
// Made at the first call, under TMPDIR, and removed when the fuzzer ends.
inline const std::string& ScratchFolder()
{
    static const std::string folder = []
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/gravolith-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    static const bool kRemovedAtExit = std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
    (void)kRemovedAtExit;
    return folder;
}

// Writes the bytes to a file under the scratch folder (whose sub-folders must exist).
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
    return path;
}
} // namespace fuzz
