// The player's settings and the six-line local\options.ini that keeps them between runs.
#pragma once

#include "game/GSettings.h"

constexpr const char* kSettingsPath = "local\\options.ini";

// Reads the file over the defaults; the defaults stay only when the file cannot be loaded,
// and a key missing from a file that loads reads as 0. False when the file was not read.
bool LoadGameSettings(GameSettings& settings, const char* path = kSettingsPath);

// Writes the six CR LF lines through a temporary file renamed over the old one, creating the
// folder when missing, so a crash or a full disk never leaves a broken file. False on failure.
bool SaveGameSettings(const GameSettings& settings, const char* path = kSettingsPath);
