// The two renderer factories: the display and pictures of the renderer chosen at start.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"

#include <memory>

// The renderers a display can draw with.
enum class KRenderer
{
    Software, // KWindowDX and KGraphicD3D: the default
    OpenGL,   // KWindowGL and KGraphicGL
};

// The renderer's name on the command line ("software", "opengl"), and back: false for a name
// of no renderer.
const char* GetRendererName(KRenderer renderer);
bool FindRenderer(const char* name, KRenderer& renderer);

// Remembers the choice for CreatePicture and returns a display of that renderer, not yet
// opened. Null when memory runs out.
std::unique_ptr<KWindow> CreateDisplay(KRenderer renderer);
// An empty picture of the chosen renderer, or of the factory set below.
std::unique_ptr<KGraphic> CreatePicture();
// Tests and benchmarks make every picture through their own factory; null gives the renderer's back.
using KPictureFactory = std::unique_ptr<KGraphic> (*)();
void SetPictureFactory(KPictureFactory factory);
