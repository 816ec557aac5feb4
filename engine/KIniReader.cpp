// The INI reader's load and its section-then-key text search.
#include "engine/KIniReader.h"

#include "engine/KFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace
{
constexpr size_t kPatternSize = 256;
} // namespace

bool KIniReader::Load(const char* path)
{
    std::strncpy(m_fileName, path, sizeof(m_fileName) - 1);
    m_fileName[sizeof(m_fileName) - 1] = '\0';
    m_text.reset();
    m_length = 0;

    KFile file;
    if (file.Open(path, kFileModeRead) != kFileOk)
        return false;
    int32_t length = 0;
    if (file.Seek(2, 0) != kFileOk || file.Tell(&length) != kFileOk || length <= 0)
        return false;
    file.Seek(0, 0);
    std::unique_ptr<char[]> text(new (std::nothrow) char[size_t(length)]);
    if (!text)
        return false;
    if (file.Read(text.get(), uint32_t(length)) != kFileOk)
        return false;
    m_text = std::move(text);
    m_length = length;
    return true;
}

bool KIniReader::GetString(const char* section, const char* key, char* destination, int32_t capacity) const
{
    if (capacity <= 1)
        return false;
    std::memset(destination, 0, size_t(capacity));
    if (!m_text)
        return false;
    const std::string_view text(m_text.get(), size_t(m_length));

    char header[kPatternSize];
    std::snprintf(header, sizeof(header), "[%s]", section);
    const size_t sectionAt = text.find(header);
    if (sectionAt == std::string_view::npos)
        return false;

    // kept: the key is searched from the section on, not within it, so a key missing from its
    // section is found in a later one, and "opengl=" also matches inside "xopengl=".
    char pattern[kPatternSize];
    std::snprintf(pattern, sizeof(pattern), "%s=", key);
    const size_t keyAt = text.find(pattern, sectionAt);
    if (keyAt == std::string_view::npos)
        return false;

    const size_t valueAt = keyAt + std::strlen(pattern);
    // Lines end with CR LF; a bare LF also ends a value, for files edited by hand.
    size_t valueEnd = text.find_first_of("\r\n", valueAt);
    if (valueEnd == std::string_view::npos)
        valueEnd = text.size();
    const size_t length = std::min(valueEnd - valueAt, size_t(capacity - 1));
    std::memcpy(destination, text.data() + valueAt, length);
    destination[length] = '\0';
    return true;
}

int32_t KIniReader::GetInt(const char* section, const char* key, int32_t defaultValue) const
{
    if (!m_text)
        return 0;
    char value[kPatternSize];
    if (!GetString(section, key, value, sizeof(value)))
        return defaultValue;
    // Decimal conversion as the C library's; out-of-range values saturate instead of overflowing.
    const long number = std::strtol(value, nullptr, 10);
    return int32_t(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}
