// The two renderer factories: the display and pictures of the renderer chosen at start.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"

#include <memory>

// Remembers the choice for CreatePicture and returns a display that is not yet opened:
// OpenGL (KWindowGL) or the software back end (KWindowDX). Null when memory runs out.
std::unique_ptr<KWindow> CreateDisplay(bool useOpenGL);
// An empty picture of the chosen renderer, or of the factory set below.
std::unique_ptr<KGraphic> CreatePicture();
// Tests and benchmarks make every picture through their own factory; null gives the renderer's back.
using KPictureFactory = std::unique_ptr<KGraphic> (*)();
void SetPictureFactory(KPictureFactory factory);
bool IsOpenGLRendererChosen();
