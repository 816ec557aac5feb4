// The frame pacer every screen loop shares: it holds frames to the display's refresh rate
// when the display cannot wait for the vertical blank itself. Frames are paced in groups of three.
#pragma once

#include <cstdint>

// Set once when the game controller is constructed. A rate of 0 or a display that waits for
// the vertical blank itself switches pacing off. Both displays do: the OpenGL one through a swap
// held to the blank or, where the swap does not wait, its own wait on the clock; the software
// one always with its own wait.
void SetPacerRefreshRate(uint32_t refreshHz);
void SetPacerVerticalBlank(bool displayWaits);
// Forgets the current group; for a new run of the game controller.
void ResetFramePacer();

void MarkFrameStart();
void PaceFrame();
