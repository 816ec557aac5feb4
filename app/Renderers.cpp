// The renderer factories: the choice made once by CreateDisplay decides what CreatePicture makes.
#include "app/Renderers.h"

#include "app/Clock.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"

#include <new>

// The software back end provides its two factories in its own headers.
#if __has_include("engine/dx/KWindowDX.h") && __has_include("engine/dx/KGraphicD3D.h")
#include "engine/dx/KGraphicD3D.h"
#include "engine/dx/KWindowDX.h"
#define GRAVOLITH_HAS_SOFTWARE_RENDERER 1
#endif

namespace
{
bool g_openGLChosen = false;
} // namespace

std::unique_ptr<KWindow> CreateDisplay(bool useOpenGL)
{
    g_openGLChosen = useOpenGL;
    InitClock();
    if (useOpenGL)
        return std::unique_ptr<KWindow>(new (std::nothrow) KWindowGL(false));
#ifdef GRAVOLITH_HAS_SOFTWARE_RENDERER
    return CreateSoftwareDisplay();
#else
    return nullptr;
#endif
}

std::unique_ptr<KGraphic> CreatePicture()
{
    if (g_openGLChosen)
        return std::unique_ptr<KGraphic>(new (std::nothrow) KGraphicGL());
#ifdef GRAVOLITH_HAS_SOFTWARE_RENDERER
    return CreateSoftwarePicture();
#else
    return nullptr;
#endif
}

bool IsOpenGLRendererChosen()
{
    return g_openGLChosen;
}
