// A tar archive read in place: members are views of the archive's own stream. The first lookup
// walks the headers once and keeps an index, so every lookup after it is a hash lookup.
#pragma once

#include "engine/KFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class KFileArchive : public KFile
{
public:
    int32_t OpenMember(const char* name, KFile* target) override;
    // The header walk itself, member by member from the start: what the index must agree with.
    int32_t OpenMemberByWalk(const char* name, KFile* target);

    // How many times the headers were walked to make the index; for the tests.
    int32_t GetIndexWalks() const { return m_indexWalks; }

private:
    struct Member
    {
        int64_t dataOffset; // from the archive's start
        int32_t size;
    };
    // Calls visit(header name, type, data offset, size) for each header in order until visit
    // answers true (then 0) or the walk ends: 104 at the end block, 106 at a short read or a
    // damaged size, or the code of a failed seek.
    template <class Visit> int32_t Walk(Visit&& visit);
    void BuildIndex();
    int32_t OpenIndexed(const Member& member, KFile* target);

    bool m_indexed = false;
    int32_t m_indexWalks = 0;
    // What a walk for a name the index lacks ends with.
    int32_t m_missingResult = kFileNotFound;
    // Keys as the walk compares names: at most 100 characters, ASCII case folded.
    std::unordered_map<std::string, Member> m_members;
};
