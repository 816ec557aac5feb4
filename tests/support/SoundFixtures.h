// Small sound files made by the tests themselves: PCM WAV files and Ogg Vorbis encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A RIFF WAV file of 16-bit (or 8-bit, from the high bytes) interleaved samples.
std::string MakeWav(int channels, int rate, const std::vector<int16_t>& samples, int bits = 16);
// The same file's "fmt " chunk and "data" chunk, for building damaged files.
std::string WavFormatChunk(int tag, int channels, int rate, int blockAlign, int bits);
std::string WavChunk(const char* tag, const std::string& content, uint32_t declaredLength);

// Encodes interleaved 16-bit samples as an Ogg Vorbis file (quality 0.4).
std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples);

// A sine wave, interleaved over channels (the same on each).
std::vector<int16_t> Sine(int channels, int rate, double hz, double seconds, double amplitude);
