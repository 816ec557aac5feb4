// File formats: Ogg Vorbis through libvorbisenc, 16-bit PCM WAV with a plain "fmt " then "data"
// chunk, and Vorbis decoding so the generator can check what it wrote.
#pragma once

#include "Dsp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen
{
using Bytes = std::vector<unsigned char>;

// One Mono per channel, all the same length. The stream serial number is fixed by the caller so
// the same input always gives the same bytes.
Bytes EncodeVorbis(const std::vector<const Mono*>& channels, float quality, uint32_t serial);
Bytes EncodeWav16(const std::vector<const Mono*>& channels);
// Decodes a whole Ogg Vorbis image; false when it is not one.
bool DecodeVorbis(const Bytes& image, std::vector<Mono>& channels, int& rate);

bool WriteFileAtomically(const std::string& path, const Bytes& bytes);
} // namespace soundgen
