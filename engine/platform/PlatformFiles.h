// The file system calls the engine and the program make: opening only regular files, folders,
// the player's home and the durable replacement of a file.
#pragma once

#include <cstdio>
#include <string>

namespace platform
{
// Opens a regular file for binary reading; null for anything else (a FIFO would block the reader
// forever, a device never end, a folder never read). The check is made on the opened file, so
// nothing can swap it in between.
std::FILE* OpenRegularFile(const std::string& path);

bool PathExists(const std::string& path);
// Makes one folder, private to the player; one that exists already is fine.
bool MakeFolder(const std::string& folder);
// Whether this process may make and write files in the folder (as the player, not as whoever
// owns the program).
bool IsWritableFolder(const std::string& folder);
// $HOME, else the account's home folder; "" when neither is known.
std::string HomeFolder();

// Writes text to a fresh temporary file beside target, flushed to the disk, and renames it over
// target, so a crash or a full disk never leaves a broken file. On failure the old file stays,
// the temporary one is removed and error holds the reason (an errno value).
bool ReplaceFileDurably(const std::string& target, const std::string& text, int& error);
} // namespace platform
