// The hero's animation cycles as poses: walking, pushing, crouching, climbing, jumping, idling,
// cheering and dying, each a function of the frame. Shared by the hero pictures and the small
// pusher of the loading screen.
#pragma once

#include "Figure.h"

namespace pg
{

// Cycles: frame in [0, frames) and the pose closes onto frame 0.
HeroPose WalkPose(int frame, int frames);
HeroPose PushPose(int frame, int frames);
HeroPose CrouchPose(int frame, int frames);
HeroPose ClimbPose(int frame, int frames);
HeroPose IdlePose(int frame, int frames);
// Sequences.
HeroPose JumpPose(int frame);
HeroPose WinPose(int frame);

} // namespace pg
