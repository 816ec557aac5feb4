// Golden trace digests: writing, reading and comparing them.
#include "GoldenTrace.h"

#include "support/TempFolder.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
constexpr size_t kBlock = 60; // trace lines a hash covers: a second of play

// One 64-bit FNV-1a step per byte, then a newline folded in after the text, so line boundaries
// count: ["ab","c"] and ["a","bc"] hash differently.
uint64_t Fnv1a(uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return (hash ^ '\n') * 1099511628211ull;
}

std::string GoldenPath(const std::string& name)
{
    const char* source = std::getenv("GRAVOLITH_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/replays/golden/" + name + ".txt";
}

} // namespace

// Writes a comment line, the line count, one "first hash" line per block of 60 (first index, then
// the 16-digit hex hash) and the final trace line. For 130 lines that gives blocks 0, 60 and 120,
// the last covering 10 lines.
std::string GoldenDigest(const std::string& name, const std::vector<std::string>& lines)
{
    std::string digest = "# " + name + ": a hash of every 60 trace lines; rewrite with make golden\n";
    digest += "lines " + std::to_string(lines.size()) + "\n";
    for (size_t first = 0; first < lines.size(); first += kBlock)
    {
        // Each block starts again from the FNV offset basis, so a changed trace line changes only
        // its own block's hash.
        uint64_t hash = 14695981039346656037ull;
        for (size_t i = first; i < lines.size() && i < first + kBlock; ++i)
            hash = Fnv1a(hash, lines[i]);
        char text[64];
        std::snprintf(text, sizeof text, "%zu %016" PRIx64 "\n", first, hash);
        digest += text;
    }
    // An empty trace gives "final " followed by nothing.
    digest += "final " + (lines.empty() ? std::string() : lines.back()) + "\n";
    return digest;
}

std::string CheckGoldenTrace(const std::string& name, const std::vector<std::string>& lines)
{
    const std::string path = GoldenPath(name);
    const std::string actual = GoldenDigest(name, lines);
    const char* rewrite = std::getenv("GRAVOLITH_REWRITE_GOLDEN");
    // Only the exact value "1" rewrites; any other value compares.
    if (rewrite && std::string(rewrite) == "1")
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        // Returns "" after writing without comparing, so a rewriting run passes whatever was
        // played.
        return out ? "" : "cannot write " + path;
    }

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "no golden trace " + path + " (make golden writes it)";
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual)
        return "";

    // Name the first second of play that differs, and both endings.
    const std::vector<std::string> want = SplitLines(expected), got = SplitLines(actual);
    std::string report = name + " plays differently from its golden trace " + path + ":";
    // Starts at index 2 to skip the comment and count lines. A side that has run out shows
    // "(none)", and only the first differing line is reported.
    for (size_t i = 2; i < want.size() || i < got.size(); ++i) // past the comment and the count
    {
        const std::string a = i < want.size() ? want[i] : "(none)", b = i < got.size() ? got[i] : "(none)";
        if (a != b)
        {
            report += "\n  expected: " + a + "\n  played:   " + b;
            break;
        }
    }
    // These are the last lines of each digest: the "final" lines, when the golden file is well
    // formed.
    report += "\n  expected " + want.back() + "\n  played   " + got.back();
    return report;
}
