// The display's whole-frame drawing set-up on the device, shared by KWindowDX and the headless
// rigs of the tests and the benchmark: the view (turn, zoom, offset, clear) and the fade.
#pragma once

#include "engine/software/KDxDevice.h"

#include <cstdint>

// Screen point (x, y) is vertex (x, -y); the frame turns and zooms about the screen centre and
// is then shifted by the offset (after the turn and zoom).
void DxSetView(KDxDevice& device, const KDxSurfacePtr& backBuffer, int16_t width, int16_t height,
               float offsetX, float offsetY, float angle, float zoom, bool clear, uint32_t clearColor);

// Darkens the frame with black at alpha 1 - brightness, in its own scene, with the blend
// factors a picture set last. Resets the view first.
void DxDrawFade(KDxDevice& device, const KDxSurfacePtr& backBuffer, int16_t width, int16_t height,
                float brightness);
