// The player's progress between runs: the furthest world whose first level has started, kept in
// local\progress.ini beside the settings. The campaign writes it; the menu reads it to offer
// "Continue".
#pragma once

#include <cstdint>

// Beside the settings.
constexpr const char* kProgressPath = "local\\progress.ini";

// The furthest world reached, 2 or 3; 0 when none is kept or the file is missing or damaged.
int32_t LoadReachedWorld(const char* path = kProgressPath);

// Keeps world as reached when it lies beyond what is kept (worlds 2 and 3 only); written whole
// or not at all. False when it could not be written.
bool SaveReachedWorld(int32_t world, const char* path = kProgressPath);
