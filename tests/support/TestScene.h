// A fixed scene that uses every drawing operation of KGraphic and every blend mode, drawn
// through the interfaces only (CreatePicture, KWindow, KBitmapFont), so that both renderers can
// draw it and their screenshots can be compared.
#pragma once

#include "engine/KWindow.h"

#include <string>

// Draws the scene into the display's back buffer (800 x 600), without presenting it. The scene
// writes one picture file into scratchFolder to load it back. False when a picture could not be
// made or loaded.
bool DrawTestScene(KWindow& display, const std::string& scratchFolder);
