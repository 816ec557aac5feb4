// The full-screen backdrops of the loading, story, game-over and victory screens, and the
// loading screen's ground and small pusher.
#pragma once

#include "Picture.h"

namespace pg
{

void AddScreenPictures(Pictures& out);

} // namespace pg
