// The renderer factories: the choice made once by CreateDisplay decides what CreatePicture makes.
#include "engine/KRenderers.h"

#include "engine/KClock.h"
#include "engine/dx/KGraphicD3D.h"
#include "engine/dx/KWindowDX.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"

#include <new>

namespace
{
bool g_openGLChosen = false;
KPictureFactory g_pictureFactory = nullptr;
} // namespace

std::unique_ptr<KWindow> CreateDisplay(bool useOpenGL)
{
    g_openGLChosen = useOpenGL;
    InitClock();
    if (!useOpenGL)
        return CreateSoftwareDisplay();
    return std::unique_ptr<KWindow>(new (std::nothrow) KWindowGL(false));
}

void SetPictureFactory(KPictureFactory factory)
{
    g_pictureFactory = factory;
}

std::unique_ptr<KGraphic> CreatePicture()
{
    if (g_pictureFactory)
        return g_pictureFactory();
    if (!g_openGLChosen)
        return CreateSoftwarePicture();
    return std::unique_ptr<KGraphic>(new (std::nothrow) KGraphicGL());
}

bool IsOpenGLRendererChosen()
{
    return g_openGLChosen;
}
