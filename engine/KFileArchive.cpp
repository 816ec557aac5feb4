// The tar walk of an archive's member lookup, and the index that one walk leaves behind.
#include "engine/KFileArchive.h"

#include "engine/KText.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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

// The wanted name as the walk compares it: at most 259 characters, '\' read as '/'.
void WantedName(const char* name, char (&wanted)[kNameCapacity])
{
    std::strncpy(wanted, name, kNameCapacity - 1);
    wanted[kNameCapacity - 1] = '\0';
    for (char* p = wanted; *p; ++p)
        if (*p == '\\')
            *p = '/';
}

// Two names are the same member when their keys are equal: what CompareIgnoringCase on 100 characters
// finds equal.
std::string Key(const char* name)
{
    std::string key(name, strnlen(name, kTarNameLength));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}
} // namespace

template <class Visit> int32_t KFileArchive::Walk(Visit&& visit)
{
    int32_t result = Seek(0, 0);
    if (result != kFileOk)
        return result;
    int64_t offset = 0;
    for (;;)
    {
        unsigned char header[kBlock];
        result = Read(header, kBlock);
        if (result != kFileOk)
            return result;
        if (std::all_of(header, header + kBlock, [](unsigned char b) { return b == 0; }))
            return kFileNotFound;

        // The size field need not be terminated within its 12 bytes.
        char sizeText[kSizeLength + 1];
        std::memcpy(sizeText, header + kSizeOffset, kSizeLength);
        sizeText[kSizeLength] = '\0';
        const long size = std::strtol(sizeText, nullptr, 8);
        // A negative or huge size would walk backwards or past any real file: the archive is damaged.
        if (size < 0 || size > kMaxMemberSize)
            return kFileReadError;

        char memberName[kTarNameLength + 1];
        std::memcpy(memberName, header, kTarNameLength);
        memberName[kTarNameLength] = '\0';
        offset += kBlock;
        if (visit(memberName, char(header[kTypeOffset]), offset, int32_t(size)))
            return kFileOk;

        const long skip = (size + 511) / 512 * 512;
        result = Seek(1, int32_t(skip));
        if (result != kFileOk)
            return result;
        offset += skip;
    }
}

int32_t KFileArchive::OpenMemberByWalk(const char* name, KFile* target)
{
    char wanted[kNameCapacity];
    WantedName(name, wanted);
    int32_t opened = kFileOk;
    const int32_t result = Walk(
        [&](const char* memberName, char type, int64_t, int32_t size)
        {
            if ((type != '0' && type != '\0') || CompareIgnoringCase(wanted, memberName, kTarNameLength) != 0)
                return false;
            // The stream stands at the member's first data byte.
            opened = target->OpenSubFile(this, size);
            return true;
        });
    return result == kFileOk ? opened : result;
}

void KFileArchive::BuildIndex()
{
    m_members.clear();
    ++m_indexWalks;
    m_missingResult = Walk(
        [&](const char* memberName, char type, int64_t dataOffset, int32_t size)
        {
            // The first member of a name is the one a walk finds; directories are never found.
            if (type == '0' || type == '\0')
                m_members.try_emplace(Key(memberName), Member{dataOffset, size});
            return false;
        });
    m_indexed = true;
}

int32_t KFileArchive::OpenIndexed(const Member& member, KFile* target)
{
    // Seek takes 32-bit offsets; a member further in is reached in steps, as the walk reaches it.
    int64_t left = member.dataOffset;
    int32_t result = Seek(0, int32_t(std::min<int64_t>(left, INT32_MAX)));
    left -= std::min<int64_t>(left, INT32_MAX);
    while (result == kFileOk && left > 0)
    {
        const int32_t step = int32_t(std::min<int64_t>(left, INT32_MAX));
        result = Seek(1, step);
        left -= step;
    }
    return result == kFileOk ? target->OpenSubFile(this, member.size) : result;
}

int32_t KFileArchive::OpenMember(const char* name, KFile* target)
{
    if (!IsOpen())
    {
        // Closed: whatever file opens next is another archive.
        m_indexed = false;
        m_members.clear();
        return Seek(0, 0);
    }
    if (!m_indexed)
        BuildIndex();
    char wanted[kNameCapacity];
    WantedName(name, wanted);
    const auto found = m_members.find(Key(wanted));
    return found != m_members.end() ? OpenIndexed(found->second, target) : m_missingResult;
}
