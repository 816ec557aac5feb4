// The game's icon for the desktop's menus and the window: PNGs at the usual sizes and an SVG.
#pragma once

#include "Picture.h"

#include <string>

namespace pg
{

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// gravolith-SIZE.png for every size of kIconSizes.
Pictures MakeIconPictures();
// The scalable icon, 256 units square.
bool WriteIconSvg(const std::string& path);

} // namespace pg
