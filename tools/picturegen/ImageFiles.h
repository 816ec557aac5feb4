// Writes the generator's pictures in the formats the game reads: TGA (32-bit colours with alpha,
// run-length encoded, top-left origin), PNG and JPEG. Pixels come in as straight RGBA rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pg
{

// The largest palette a colour-mapped TGA can hold (its length field is 16 bits).
constexpr size_t kMaxPaletteLength = 65535;

// The smaller of two run-length encoded TGAs that decode to the same 32-bit pixels: true colour,
// or 16-bit indices into a palette of 32-bit colours when there are few enough colours.
std::vector<uint8_t> EncodeTga(int width, int height, const std::vector<uint8_t>& rgba);
bool WriteTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// alpha false writes an RGB PNG (the alpha bytes are dropped).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool alpha);
// Baseline JPEG at the given quality; alpha is dropped.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality);

} // namespace pg
