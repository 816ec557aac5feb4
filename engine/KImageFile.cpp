// KImage::LoadFile and SaveFile: a whole picture file read through the file layer (archives
// first), and written where the file layer maps its name (the player's local folder).
#include "engine/KImage.h"

#include "engine/KFile.h"

#include <cstdio>
#include <memory>
#include <string>

bool KImage::LoadFile(const char* name)
{
    Clear();
    const int32_t format = FormatFromName(name);
    if (format == kImageUnknown)
        return false;
    KFile file;
    if (file.Open(name, kFileModeRead) != kFileOk)
        return false;
    int32_t length = 0;
    if (file.Seek(2, 0) != kFileOk || file.Tell(&length) != kFileOk || length <= 0 ||
        file.Seek(0, 0) != kFileOk)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), uint32_t(length)) != kFileOk)
        return false;
    file.Close();
    return Decode(bytes.data(), bytes.size(), format);
}

bool KImage::SaveFile(const char* path, int32_t format) const
{
    std::vector<uint8_t> bytes;
    if (!path || !Encode(format, bytes))
        return false;
    const std::string diskPath = GetDiskPath(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(diskPath.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    return std::fclose(file.release()) == 0;
}
