// Review sheets: every picture of a group on one PNG with its name, its cells outlined and
// numbered, and the guide rows and columns where the game expects feet and centres.
#pragma once

#include "Picture.h"

#include <string>

namespace pg
{

bool WriteContactSheet(const std::string& path, const std::string& title, const Pictures& pictures);

} // namespace pg
