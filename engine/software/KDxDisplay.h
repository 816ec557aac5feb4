// The maker of surfaces: textures, back buffers and the primary surface all come from here, so
// that all of them can be marked lost at once when the window's own surface is recreated.
#pragma once

#include "engine/software/KDxSurface.h"

#include <memory>
#include <vector>

class KDxDisplay
{
public:
    // Null when a size is below 1 or too large to hold.
    KDxSurfacePtr CreateSurface(int32_t width, int32_t height, KDxFormat format, KDxSurfaceKind kind);
    // Every surface made here and still alive reports lost until restored.
    void MarkAllLost();

private:
    std::vector<std::weak_ptr<KDxSurface>> m_surfaces;
};
