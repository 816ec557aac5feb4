// Reading and writing local\progress.ini.
#include "game/GProgress.h"

#include "engine/KFile.h"
#include "engine/KIniReader.h"

#include <string>

namespace
{
constexpr int32_t kFirstKeptWorld = 2;
constexpr int32_t kLastWorld = 3;
} // namespace

int32_t LoadReachedWorld(const char* path)
{
    KIniReader reader;
    if (!reader.Load(path))
        return 0;
    const int32_t world = reader.GetInt("progress", "world", 0);
    // Anything outside worlds 2 to 3, such as 1 or a damaged 9, reads as nothing kept.
    return world >= kFirstKeptWorld && world <= kLastWorld ? world : 0;
}

bool SaveReachedWorld(int32_t world, const char* path)
{
    // Only a step forward writes: saving 2 when 3 is kept, or any world outside 2 to 3, writes
    // nothing and still reports success.
    if (world < kFirstKeptWorld || world > kLastWorld || world <= LoadReachedWorld(path))
        return true;
    const std::string text = "[progress]\r\nworld=" + std::to_string(world) + "\r\n";
    return WriteFileAtomically(path, text, "the progress");
}
