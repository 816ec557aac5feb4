// The binary level map (".mapd"): its layout, a reader that takes its layer records one at a
// time without ever reading past the bytes it was given, and the writer the level compiler uses.
// Plain C++ without the engine, so the game, the tools and the fuzzer share one definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapfile
{
constexpr char kMagic[4] = {'d', 'p', 'a', 'm'};
constexpr size_t kHeaderSize = 1332;
constexpr size_t kWidthOffset = 260;
constexpr size_t kHeightOffset = 264;
constexpr size_t kPictureOffset = 290;
constexpr size_t kCellSize = 12;
constexpr size_t kCodeOffset = 4;
constexpr int32_t kMaxLayers = 8;
constexpr int32_t kEmptyCell = -1;
constexpr int32_t kTileCodeCount = 128;
} // namespace mapfile

// One layer record as stored: the grid of tile codes, row by row from the top, and the tile
// picture its header names ("" for none).
struct GMapLayer
{
    int32_t width = 0;
    int32_t height = 0;
    std::string pictureName;
    std::vector<int32_t> codes;
};

enum class GMapStatus
{
    Layer,     // a layer was read
    End,       // fewer than a header's bytes remain: the map ends here
    Corrupted, // bad magic, cells cut short, impossible sizes or codes, too many layers
};

class GMapReader
{
public:
    // The bytes must outlive the reader.
    GMapReader(const uint8_t* bytes, size_t size);

    // Reads the next layer record. Codes of 128 or more are passed on: the caller decides.
    GMapStatus Next(GMapLayer& layer);
    int32_t GetLayersRead() const { return m_layersRead; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    int32_t m_layersRead = 0;
    bool m_bad = false;
};

// The map file of these layers; every byte the game does not read is zero.
std::vector<uint8_t> WriteLevelMap(const std::vector<GMapLayer>& layers);

int32_t ReadLittleEndian32(const uint8_t* bytes);
void WriteLittleEndian32(uint8_t* bytes, int32_t value);
