// The player's settings and the six-line local\options.ini that keeps them between runs.
#pragma once

#include <cstdint>
#include <string>

struct GameSettings
{
    bool fullscreen = false;
    bool opengl = false;
    int32_t musicVolume = 70; // percent
    int32_t soundVolume = 100;
    bool gamepad = false;
};

constexpr const char* kSettingsPath = "local\\options.ini";
// The furthest world the player has reached, beside the settings.
constexpr const char* kProgressPath = "local\\progress.ini";

// Reads the file over the defaults; the defaults stay only when the file cannot be loaded,
// and a key missing from a file that loads reads as 0. False when the file was not read.
bool LoadGameSettings(GameSettings& settings, const char* path = kSettingsPath);

// Writes the six CR LF lines through a temporary file renamed over the old one, creating the
// folder when missing, so a crash or a full disk never leaves a broken file. False on failure.
bool SaveGameSettings(const GameSettings& settings, const char* path = kSettingsPath);

// Writes text through a temporary file renamed over the old one, creating the folder when
// missing; on failure the old file stays and standard error says what (e.g. "the settings")
// was not saved. Every file the game keeps under local\ is written this way.
bool WriteFileAtomically(const char* path, const std::string& text, const char* what);
