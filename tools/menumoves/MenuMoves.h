// The menu's recorded moves: a readable input script ("frame N: press Right") limited to the
// arrow keys, and the 8-byte records of "menumoves.dat" the menu's background level replays.
// Used by the menumoves tool and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace menumoves
{
// A record's frame is the sum of the delays up to it, so "frame N" is the Nth replayed frame
// (frames 0 and 1 both act in the first one). Records keep the script's order within a frame.
bool ScriptToRecords(const std::string& script, std::vector<uint8_t>& records, std::string& error);
bool RecordsToScript(const std::vector<uint8_t>& records, std::string& script, std::string& error);
} // namespace menumoves
