// Writes the generator's pictures in the formats the game reads: TGA (32-bit with alpha,
// uncompressed, top-left origin), PNG and JPEG. Pixels come in as straight RGBA rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pg
{

bool WriteTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// alpha false writes an RGB PNG (the alpha bytes are dropped).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool alpha);
// Baseline JPEG at the given quality; alpha is dropped.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality);

} // namespace pg
