// The working folder rule: the program's relative paths resolve against the folder of its data,
// which is its own folder, or the data folder it was installed with; and where the player's files
// (local\ names) go: local/ there, or the player's config folder.
#pragma once

#include <string>

// The folder of an executable path, without the file name and trailing separator, and without
// a trailing "/win32/debug" or "/win32/release" in any letter case.
std::string WorkingFolderFor(const std::string& executablePath);

// The folder the game's data comes from, for the program's folder: that folder when it holds
// data.gpk or data/ (the build folder, a portable folder), else installedData, relative to the
// program's folder ("../share/games/gravolith" from games/), when that does (an installed game),
// else the program's folder.
std::string DataFolderFor(const std::string& programFolder, const std::string& installedData);

// The player's config folder after the XDG rules: $XDG_CONFIG_HOME/gravolith when it names an
// absolute path, else HOME/.config/gravolith; "" when HOME is not absolute either.
std::string PlayerConfigFolder(const char* xdgConfigHome, const char* home);

// Where local\ names go for data in dataFolder: "" (local/ of the working folder) when the data
// is the program's own and local/ there (or the folder, if local/ is not there yet) is writable;
// otherwise the player's config folder, when there is one.
std::string LocalFolderFor(const std::string& programFolder, const std::string& dataFolder);

// Makes the data folder current and chooses the local folder; false when the program or its
// folder cannot be found.
bool EnterWorkingFolder();
