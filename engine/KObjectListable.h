// The two links that let an object sit in one KList. Only KList changes them.
#pragma once

#include "engine/KDiagnostics.h"
#include "engine/KObject.h"

class KObjectListable : public KObject
{
public:
    KObjectListable() = default;
    ~KObjectListable() override
    {
        // An object must leave its list before it is destroyed.
        K_ASSERT(m_next == nullptr && m_prev == nullptr, 24);
    }

private:
    template <class T> friend class KList;
    KObjectListable* m_next = nullptr;
    KObjectListable* m_prev = nullptr;
};
