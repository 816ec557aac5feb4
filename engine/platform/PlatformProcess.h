// The running program itself: its path, the current folder and its scheduling priority.
#pragma once

#include <string>

namespace platform
{
// The executable's full path, or "" when it cannot be found.
std::string GetExecutablePath();
bool SetCurrentFolder(const std::string& folder);
// The current folder's full path; "." when it cannot be told.
std::string GetCurrentFolder();
// Best effort: a refusal is ignored.
void RaisePriority();
} // namespace platform
