// A tar archive read in place: members are views of the archive's own stream.
#pragma once

#include "engine/KFile.h"

class KFileArchive : public KFile
{
public:
    int32_t OpenMember(const char* name, KFile* target) override;
};
