// KImage::LoadFile: a whole picture file read through the file layer (archives first).
#include "engine/KImage.h"

#include "engine/KFile.h"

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
