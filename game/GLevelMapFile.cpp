// Reading and writing the layer records of the binary level map.
#include "game/GLevelMapFile.h"

#include <algorithm>
#include <cstring>

// Turns the level map's bytes into layer records and back. GMapReader checks the magic once in its
// constructor; each later Next call reads the header at m_at, checks the sizes and every cell code
// against the bytes left, fills the caller's layer and only then moves m_at past the record. A bad
// magic makes every Next call report Corrupted. WriteLevelMap lays out the same format: the magic,
// then for each layer a zeroed header holding width, height and picture name, followed by one
// 12-byte cell per code. The two 32-bit helpers fix the byte order to little endian whatever the
// host's.
int32_t ReadLittleEndian32(const uint8_t* bytes)
{
    // Built from unsigned bytes, so the result does not depend on the host's byte order; bytes 01
    // 00 00 00 give 1, and FF FF FF FF gives -1 after the cast.
    const uint32_t value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return int32_t(value);
}

void WriteLittleEndian32(uint8_t* bytes, int32_t value)
{
    const uint32_t v = uint32_t(value);
    bytes[0] = uint8_t(v);
    bytes[1] = uint8_t(v >> 8);
    bytes[2] = uint8_t(v >> 16);
    bytes[3] = uint8_t(v >> 24);
}

GMapReader::GMapReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size)
{
    // The size test comes first, so memcmp never reads bytes past size.
    if (size < sizeof(mapfile::kMagic) || std::memcmp(bytes, mapfile::kMagic, sizeof(mapfile::kMagic)) != 0)
        m_bad = true;
    else
        m_at = sizeof(mapfile::kMagic);
}

GMapStatus GMapReader::Next(GMapLayer& layer)
{
    if (m_bad)
        return GMapStatus::Corrupted;
    // This cannot wrap: m_at moves past the magic only when the buffer holds it, and each later
    // advance covers bytes already checked.
    const size_t left = m_size - m_at;
    if (left < mapfile::kHeaderSize)
        return GMapStatus::End;
    // The game has room for 8 layers; a ninth record is not valid data.
    if (m_layersRead == mapfile::kMaxLayers)
        return GMapStatus::Corrupted;

    const uint8_t* header = m_bytes + m_at;
    const int32_t width = ReadLittleEndian32(header + mapfile::kWidthOffset);
    const int32_t height = ReadLittleEndian32(header + mapfile::kHeightOffset);
    if (width < 0 || height < 0)
        return GMapStatus::Corrupted;
    // Both are below 2^31, so the product fits in 64 bits; compared before any multiplication by 12.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    const size_t cellBytesLeft = left - mapfile::kHeaderSize;
    // Dividing the bytes left, rather than multiplying the cells, keeps the test free of overflow;
    // with 1200 cell bytes left, 10 x 10 cells fit exactly and 10 x 11 is Corrupted.
    if (cells > cellBytesLeft / mapfile::kCellSize)
        return GMapStatus::Corrupted;

    const char* name = reinterpret_cast<const char*>(header + mapfile::kPictureOffset);
    layer.width = width;
    layer.height = height;
    // strnlen stops at the header's end, so a name with no zero byte is still read within the
    // record.
    layer.pictureName.assign(name, strnlen(name, mapfile::kHeaderSize - mapfile::kPictureOffset));
    layer.codes.resize(size_t(cells));
    const uint8_t* cell = header + mapfile::kHeaderSize;
    for (size_t i = 0; i < size_t(cells); ++i, cell += mapfile::kCellSize)
    {
        const int32_t code = ReadLittleEndian32(cell + mapfile::kCodeOffset);
        // Codes index per-code tables; only -1 stands for an empty cell.
        if (code < mapfile::kEmptyCell)
            return GMapStatus::Corrupted;
        layer.codes[i] = code;
    }
    m_at += mapfile::kHeaderSize + size_t(cells) * mapfile::kCellSize;
    ++m_layersRead;
    return GMapStatus::Layer;
}

std::vector<uint8_t> WriteLevelMap(const std::vector<GMapLayer>& layers)
{
    std::vector<uint8_t> bytes(mapfile::kMagic, mapfile::kMagic + sizeof(mapfile::kMagic));
    for (const GMapLayer& layer : layers)
    {
        const size_t at = bytes.size();
        // Resizing with 0 zeroes the header and the bytes of each cell that sit outside the code.
        bytes.resize(at + mapfile::kHeaderSize + layer.codes.size() * mapfile::kCellSize, 0);
        uint8_t* header = bytes.data() + at;
        WriteLittleEndian32(header + mapfile::kWidthOffset, layer.width);
        WriteLittleEndian32(header + mapfile::kHeightOffset, layer.height);
        // The name keeps a terminating zero inside the header.
        const size_t nameLength =
            std::min(layer.pictureName.size(), mapfile::kHeaderSize - mapfile::kPictureOffset - 1);
        std::memcpy(header + mapfile::kPictureOffset, layer.pictureName.data(), nameLength);
        uint8_t* cell = header + mapfile::kHeaderSize;
        for (int32_t code : layer.codes)
        {
            WriteLittleEndian32(cell + mapfile::kCodeOffset, code);
            cell += mapfile::kCellSize;
        }
    }
    return bytes;
}
