// libFuzzer target: the INI reader on any bytes, asked for the sections and keys the game reads
// (and a few that never exist). Values must come back terminated within their capacity.
// Deliberately odd rules of the reader (keys found in later sections, partial key matches) are
// its behaviour, not faults.
#include "FuzzSupport.h"
#include "engine/KIniReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchFolder() + "/input.ini";
    fuzz::WriteScratchFile("input.ini", data, size);
    KIniReader ini;
    if (!ini.Load(path.c_str()))
        return 0;
    static constexpr const char* kKeys[][2] = {
        {"options", "musicvol"},
        {"options", "looprow"},
        {"background", "image"},
        {"nean", "startx"},
        {"dino1", "starty"},
        {"adjust", "tile5"},
        {"bridge", "bridge0"},
        {"", ""},
        {"[", "="},
        {"missing", "key"},
    };
    for (const auto& key : kKeys)
    {
        // kept: a capacity of 1 or less is refused and leaves the destination as it was.
        for (const int32_t capacity : {2, 3, 16, 260})
        {
            char value[260];
            std::memset(value, 'x', sizeof(value));
            ini.GetString(key[0], key[1], value, capacity);
            if (std::memchr(value, '\0', size_t(capacity)) == nullptr)
                std::abort();
        }
        ini.GetInt(key[0], key[1], -1);
    }
    return 0;
}
