// libFuzzer target: the tar walk and member reads. The input is registered as the archive;
// every name its header blocks carry, and a few the game asks for, are opened and read whole
// as the game reads files (seek to the end, tell, seek back, read) and in pieces.
#include "FuzzSupport.h"
#include "engine/KFile.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace
{
// A member is never longer than the archive that holds it.
void ReadMember(const std::string& name, size_t archiveSize)
{
    KFile file;
    if (file.Open(name.c_str(), kFileModeRead) != kFileOk)
        return;
    int32_t length = 0;
    if (file.Seek(2, 0) != kFileOk || file.Tell(&length) != kFileOk || length < 0 ||
        size_t(length) > archiveSize || file.Seek(0, 0) != kFileOk)
        return;
    std::vector<uint8_t> bytes(size_t(length) + 1);
    if (file.Read(bytes.data(), uint32_t(length)) == kFileOk && length > 0)
    {
        // kept: a read does not stop at the member's end; it goes on into the archive.
        file.Read(bytes.data(), 1);
        file.Seek(0, length / 2);
        file.Seek(1, length / 4);
        file.Read(bytes.data(), uint32_t(length / 4));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchFolder() + "/archive.gpk";
    fuzz::WriteScratchFile("archive.gpk", data, size);
    if (RegisterArchive(path.c_str()) != kFileOk)
        return 0;
    std::set<std::string> names = {"data\\font.tga", "data\\map1-1.ini", "DATA/MENUMOVES.DAT", "data\\"};
    for (size_t block = 0; block + 100 <= size && names.size() < 24; block += 512)
    {
        const char* field = reinterpret_cast<const char*>(data + block);
        names.insert(std::string(field, strnlen(field, 100)));
    }
    for (const std::string& name : names)
        ReadMember(name, size);
    UnregisterAllArchives();
    return 0;
}
