// Golden traces: a replay's per-frame trace kept in the tree as a digest (a hash of every 60
// trace lines, the line count and the final line), so any drift in what a replay does fails a
// test even when the level is still completed. `make golden` rewrites them on purpose.
#pragma once

#include <string>
#include <vector>

// The digest text of a trace's lines.
std::string GoldenDigest(const std::string& name, const std::vector<std::string>& lines);

// Compares the lines with tests/replays/golden/NAME.txt; "" when they match, else what differs.
// With GRAVOLITH_REWRITE_GOLDEN=1 in the environment it writes the file instead and returns "".
std::string CheckGoldenTrace(const std::string& name, const std::vector<std::string>& lines);
