// The working folder rule: the program's relative paths resolve against its own folder.
#pragma once

#include <string>

// The folder of an executable path, without the file name and trailing separator, and without
// a trailing "/win32/debug" or "/win32/release" in any letter case.
std::string WorkingFolderFor(const std::string& executablePath);

// Makes the executable's working folder current; false when it cannot.
bool EnterWorkingFolder();
