// An intrusive, circular, doubly linked list that is its own sentinel. It owns nothing,
// allocates nothing, and stops the program when a link is inconsistent.
#pragma once

#include "engine/KObjectListable.h"

#include <cstdint>

// Elements derive from KObjectListable and carry the links. The list object is itself the sentinel
// node, so the first and last elements point back at the list rather than at null.
template <class T> class KList : public KObjectListable
{
public:
    KList()
    {
        // Both links pointing at the list itself mark it empty, which is exactly what GetHead and
        // GetTail test.
        m_next = this;
        m_prev = this;
    }

    ~KList() override
    {
        // Unlinking each remaining element resets its links to null, so that element's own
        // destructor does not assert.
        while (m_next != this)
            Unlink(m_next);
        K_ASSERT(m_count == 0, 48);
        m_next = nullptr;
        m_prev = nullptr;
    }

    void AddToTail(T* element)
    {
        KObjectListable* e = element;
        // An element may sit in only one list at a time, and null links show it is currently in
        // none.
        K_ASSERT(e->m_next == nullptr, 93);
        K_ASSERT(e->m_prev == nullptr, 94);
        e->m_next = this;
        e->m_prev = m_prev;
        m_prev->m_next = e;
        m_prev = e;
        K_ASSERT(m_next->m_prev == this, 104);
        K_ASSERT(m_prev->m_next == this, 105);
        ++m_count;
    }

    void Remove(T* element) { Unlink(element); }

    // Returns null for an empty list, so the sentinel is never handed out as an element.
    T* GetHead() const { return m_next == this ? nullptr : static_cast<T*>(m_next); }
    T* GetTail() const { return m_prev == this ? nullptr : static_cast<T*>(m_prev); }

    T* GetNext(T* element) const
    {
        KObjectListable* e = element;
        KObjectListable* n = e->m_next;
        // Reaching the sentinel means element was the last one.
        if (n == this)
            return nullptr;
        K_ASSERT(n != e, 293);
        K_ASSERT(n->m_prev == e, 296);
        return static_cast<T*>(n);
    }

    T* GetPrevious(T* element) const
    {
        KObjectListable* e = element;
        KObjectListable* p = e->m_prev;
        if (p == this)
            return nullptr;
        K_ASSERT(p != e, 317);
        K_ASSERT(p->m_next == e, 320);
        return static_cast<T*>(p);
    }

    int32_t GetCount() const { return m_count; }

private:
    // Splices e out and nulls its links, so it can be added to a list again. e must belong to this
    // list, because only this list's count is lowered.
    void Unlink(KObjectListable* e)
    {
        K_ASSERT(e->m_next != nullptr, 187);
        K_ASSERT(e->m_prev != nullptr, 188);
        K_ASSERT(e->m_next->m_prev == e, 189);
        K_ASSERT(e->m_prev->m_next == e, 190);
        K_ASSERT(e->m_next->m_prev == e, 197);
        K_ASSERT(e->m_prev->m_next == e, 200);
        e->m_prev->m_next = e->m_next;
        e->m_next->m_prev = e->m_prev;
        e->m_next = nullptr;
        e->m_prev = nullptr;
        K_ASSERT(m_next->m_prev == this, 211);
        K_ASSERT(m_prev->m_next == this, 212);
        --m_count;
    }

    int32_t m_count = 0;
};
