// The tar walk of an archive's member lookup.
#include "engine/KFileArchive.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
constexpr size_t kBlock = 512;
constexpr size_t kNameCapacity = 260;
constexpr size_t kTarNameLength = 100;
constexpr size_t kSizeOffset = 124;
constexpr size_t kSizeLength = 12;
constexpr size_t kTypeOffset = 156;
// Member sizes are 32-bit (and padded to 512 bytes); a size field beyond that is a damaged archive.
constexpr long kMaxMemberSize = 0x7FFFFE00;
} // namespace

int32_t KFileArchive::OpenMember(const char* name, KFile* target)
{
    char wanted[kNameCapacity];
    std::strncpy(wanted, name, kNameCapacity - 1);
    wanted[kNameCapacity - 1] = '\0';
    for (char* p = wanted; *p; ++p)
        if (*p == '\\')
            *p = '/';

    int32_t result = Seek(0, 0);
    if (result != kFileOk)
        return result;
    for (;;)
    {
        unsigned char header[kBlock];
        result = Read(header, kBlock);
        if (result != kFileOk)
            return result;
        bool allZero = true;
        for (unsigned char b : header)
            if (b != 0)
            {
                allZero = false;
                break;
            }
        if (allZero)
            return kFileNotFound;

        // The size field need not be terminated within its 12 bytes.
        char sizeText[kSizeLength + 1];
        std::memcpy(sizeText, header + kSizeOffset, kSizeLength);
        sizeText[kSizeLength] = '\0';
        const long size = std::strtol(sizeText, nullptr, 8);
        // A negative or huge size would walk backwards or past any real file: the archive is damaged.
        if (size < 0 || size > kMaxMemberSize)
            return kFileReadError;

        const char type = char(header[kTypeOffset]);
        char memberName[kTarNameLength + 1];
        std::memcpy(memberName, header, kTarNameLength);
        memberName[kTarNameLength] = '\0';
        if ((type == '0' || type == '\0') && strncasecmp(wanted, memberName, kTarNameLength) == 0)
            return target->OpenSubFile(this, int32_t(size));

        const long skip = (size + 511) / 512 * 512;
        result = Seek(1, int32_t(skip));
        if (result != kFileOk)
            return result;
    }
}
