// Surface creation and the lost-surface rule.
#include "engine/software/KDxDisplay.h"

#include <algorithm>
#include <new>

namespace
{
constexpr int32_t kMaxSide = 16384;
} // namespace

// Expired entries are pruned on each creation, so the list tracks only live surfaces. Weak
// pointers mean that registering a surface does not keep it alive. A failed allocation returns
// null instead of throwing.
KDxSurfacePtr KDxDisplay::CreateSurface(int32_t width, int32_t height, KDxFormat format, KDxSurfaceKind kind)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::erase_if(m_surfaces, [](const std::weak_ptr<KDxSurface>& s) { return s.expired(); });
    KDxSurfacePtr surface;
    try
    {
        surface = std::make_shared<KDxSurface>(width, height, format, kind);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    m_surfaces.push_back(surface);
    return surface;
}

// Surfaces already destroyed are skipped.
void KDxDisplay::MarkAllLost()
{
    for (const std::weak_ptr<KDxSurface>& weak : m_surfaces)
        if (KDxSurfacePtr surface = weak.lock())
            surface->MarkLost();
}
