// A whole INI file in memory, answered by plain text searches. It never writes.
#pragma once

#include <cstdint>
#include <memory>

class KIniReader
{
public:
    KIniReader() = default;
    ~KIniReader() = default;
    KIniReader(const KIniReader&) = delete;
    KIniReader& operator=(const KIniReader&) = delete;

    // Reads the file through KFile; a missing, empty or unreadable file leaves the reader empty.
    bool Load(const char* path);
    // Copies the value, cut to capacity - 1 characters and zero-terminated.
    bool GetString(const char* section, const char* key, char* destination, int32_t capacity) const;
    // The value as a decimal integer; the default when the key is missing; 0 when nothing is loaded.
    int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;

private:
    char m_fileName[264] = {};
    std::unique_ptr<char[]> m_text;
    int32_t m_length = 0;
};
