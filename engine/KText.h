// Names compared without letter case: archive members, script words, folder tails. Only ASCII
// letters fold, whatever the locale, so a name means the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>

// Compares at most count characters, stopping after the end of either string; below zero, zero
// or above zero as a sorts before, with or after b.
inline int CompareIgnoringCase(const char* a, const char* b, size_t count = SIZE_MAX)
{
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        const int la = ca >= 'A' && ca <= 'Z' ? ca + ('a' - 'A') : ca;
        const int lb = cb >= 'A' && cb <= 'Z' ? cb + ('a' - 'A') : cb;
        if (la != lb || la == 0)
            return la - lb;
    }
    return 0;
}
