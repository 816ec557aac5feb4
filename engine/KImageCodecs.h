// The decoders and encoders behind KImage, one file each; only KImage.cpp and the fuzzers call them.
// A decoder checks the sizes the file claims against KImage::FitsLimits and against the bytes it
// holds before it asks KImage for pixels.
#pragma once

#include "engine/KImage.h"

namespace imagecodec
{
bool DecodeTga(const uint8_t* data, size_t size, KImage& image);
bool DecodeBmp(const uint8_t* data, size_t size, KImage& image);
bool DecodePng(const uint8_t* data, size_t size, KImage& image);
bool DecodeJpeg(const uint8_t* data, size_t size, KImage& image);

// Uncompressed, bottom-left origin; 32 bits with alpha, else 24.
bool EncodeTga(const KImage& image, std::vector<uint8_t>& out);
// Bottom-up; 32 bits with alpha, else 24.
bool EncodeBmp(const KImage& image, std::vector<uint8_t>& out);
bool EncodePng(const KImage& image, std::vector<uint8_t>& out);
bool EncodeJpeg(const KImage& image, std::vector<uint8_t>& out);

// Little-endian readers over a checked span.
inline uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// A 5-bit channel to 8 bits; truncating, as common tools do, so files read the same everywhere.
inline uint8_t Expand5(uint32_t v)
{
    return uint8_t(v * 255 / 31);
}
} // namespace imagecodec
