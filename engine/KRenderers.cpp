// The renderer factories: the choice made once by CreateDisplay decides what CreatePicture makes.
#include "engine/KRenderers.h"

#include "engine/KClock.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "engine/software/KGraphicD3D.h"
#include "engine/software/KWindowDX.h"

#include <cstring>
#include <new>

namespace
{
// Stays Software until CreateDisplay chooses, so pictures made before any display exists are
// software ones.
KRenderer g_chosen = KRenderer::Software;
KPictureFactory g_pictureFactory = nullptr;
} // namespace

const char* GetRendererName(KRenderer renderer)
{
    switch (renderer)
    {
    case KRenderer::Software:
        return "software";
    case KRenderer::OpenGL:
        return "opengl";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

bool FindRenderer(const char* name, KRenderer& renderer)
{
    // Only an exact, case-sensitive match of a known name counts. A null name finds nothing, and
    // renderer is left unchanged on failure.
    for (KRenderer each : {KRenderer::Software, KRenderer::OpenGL})
        if (name && std::strcmp(name, GetRendererName(each)) == 0)
        {
            renderer = each;
            return true;
        }
    return false;
}

std::unique_ptr<KWindow> CreateDisplay(KRenderer renderer)
{
    // The choice is stored before the display is built, so every later CreatePicture makes
    // pictures of the same renderer.
    g_chosen = renderer;
    InitClock();
    switch (renderer)
    {
    case KRenderer::Software:
        break;
    case KRenderer::OpenGL:
        // With nothrow, a failed allocation yields a null display instead of throwing.
        return std::unique_ptr<KWindow>(new (std::nothrow) KWindowGL(false));
    }
    return CreateSoftwareDisplay();
}

void SetPictureFactory(KPictureFactory factory)
{
    g_pictureFactory = factory;
}

std::unique_ptr<KGraphic> CreatePicture()
{
    // An installed factory takes precedence over the chosen renderer for every picture.
    if (g_pictureFactory)
        return g_pictureFactory();
    switch (g_chosen)
    {
    case KRenderer::Software:
        break;
    case KRenderer::OpenGL:
        return std::unique_ptr<KGraphic>(new (std::nothrow) KGraphicGL());
    }
    return CreateSoftwarePicture();
}
