// TGA, PNG and JPEG writers of the picture generator.
#include "ImageFiles.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace pg
{

namespace
{
// Deleter for File, so the stream is closed on every return path, including the early failures in
// the writers below.
struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

namespace
{
// Run-length packets over stored values of valueBytes each (pixels or palette indices), across
// rows: a run of two or more equal values is a run packet, anything else goes into raw packets.
void AppendRunLength(std::vector<uint8_t>& out, const std::vector<uint8_t>& values, size_t valueBytes)
{
    // Bytes past the last whole value are ignored, since the division truncates.
    const size_t count = values.size() / valueBytes;
    auto same = [&](size_t a, size_t b)
    { return std::memcmp(&values[a * valueBytes], &values[b * valueBytes], valueBytes) == 0; };
    // Values from rawStart up to the current position have been seen but not yet written; they go
    // out as raw packets before the next run packet, or at the end.
    size_t rawStart = 0;
    auto flushRaw = [&](size_t end)
    {
        while (rawStart < end)
        {
            // A packet's header keeps its length minus one in seven bits, so a packet holds at
            // most 128 values; for example, 300 pending values go out as raw packets of 128, 128
            // and 44.
            const size_t n = std::min<size_t>(end - rawStart, 128);
            out.push_back(uint8_t(n - 1));
            out.insert(out.end(), values.begin() + ptrdiff_t(rawStart * valueBytes),
                       values.begin() + ptrdiff_t((rawStart + n) * valueBytes));
            rawStart += n;
        }
    };
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        // The run stops at 128 for the same seven-bit limit, so a longer stretch of equal values
        // becomes several run packets.
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        // A lone value joins the pending raw stretch. For values A A B C this gives run packet
        // 0x81 with one A, then raw packet 0x01 with B and C.
        if (run < 2)
        {
            ++i;
            continue;
        }
        flushRaw(i);
        // The high bit marks a run packet, and its value is stored only once.
        out.push_back(uint8_t(0x80 | (run - 1)));
        out.insert(out.end(), values.begin() + ptrdiff_t(i * valueBytes),
                   values.begin() + ptrdiff_t((i + 1) * valueBytes));
        i += run;
        rawStart = i;
    }
    flushRaw(count);
}

// Builds the 18-byte TGA header with its 16-bit fields little-endian. Type 10 is run-length true
// colour and type 9 is run-length colour-mapped. With a palette, byte 1 sets the colour-map flag
// and byte 7 gives 32 bits per palette entry.
std::vector<uint8_t> TgaHeader(uint8_t type, int width, int height, uint16_t paletteLength, uint8_t depth)
{
    std::vector<uint8_t> header(18, 0);
    header[1] = paletteLength ? 1 : 0;
    header[2] = type;
    header[5] = uint8_t(paletteLength & 255);
    header[6] = uint8_t(paletteLength >> 8);
    header[7] = paletteLength ? 32 : 0;
    header[12] = uint8_t(width & 255);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 255);
    header[15] = uint8_t(height >> 8);
    header[16] = depth;
    header[17] = 0x28; // 8 alpha bits, origin top-left
    return header;
}
} // namespace

std::vector<uint8_t> EncodeTga(int width, int height, const std::vector<uint8_t>& rgba)
{
    // rgba must hold at least width times height times 4 bytes, as straight RGBA rows from the
    // top.
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> bgra(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        // TGA stores each pixel as blue, green, red, alpha.
        bgra[i * 4 + 0] = rgba[i * 4 + 2];
        bgra[i * 4 + 1] = rgba[i * 4 + 1];
        bgra[i * 4 + 2] = rgba[i * 4 + 0];
        bgra[i * 4 + 3] = rgba[i * 4 + 3];
    }
    std::vector<uint8_t> trueColour = TgaHeader(10, width, height, 0, 32);
    AppendRunLength(trueColour, bgra, 4);

    // Painted art rarely has more than a few ten thousand colours: 16-bit indices into a
    // palette of 32-bit entries, in order of first use, halve the bytes of every raw packet.
    std::unordered_map<uint32_t, uint16_t> indexOf;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> indices(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t colour = 0;
        std::memcpy(&colour, &bgra[i * 4], 4);
        auto found = indexOf.find(colour);
        if (found == indexOf.end())
        {
            // A new colour beyond kMaxPaletteLength cannot be described by the 16-bit length
            // field, so the true-colour encoding is returned.
            if (indexOf.size() == kMaxPaletteLength)
                return trueColour;
            // The new index is the map's size before the insert, so indices count up in order of
            // first use, matching the order of the palette bytes.
            found = indexOf.emplace(colour, uint16_t(indexOf.size())).first;
            palette.insert(palette.end(), &bgra[i * 4], &bgra[i * 4] + 4);
        }
        indices[i * 2 + 0] = uint8_t(found->second & 255);
        indices[i * 2 + 1] = uint8_t(found->second >> 8);
    }
    std::vector<uint8_t> mapped = TgaHeader(9, width, height, uint16_t(indexOf.size()), 16);
    mapped.insert(mapped.end(), palette.begin(), palette.end());
    AppendRunLength(mapped, indices, 2);
    // On equal sizes the true-colour file is kept.
    return mapped.size() < trueColour.size() ? mapped : trueColour;
}

bool WriteTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    const std::vector<uint8_t> bytes = EncodeTga(width, height, rgba);
    File f(std::fopen(path.c_str(), "wb"));
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    // Flushing here reports write errors on the buffered bytes before the deleter closes the
    // stream.
    return std::fflush(f.get()) == 0;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool alpha)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // On an error libpng jumps back to this setjmp, and the structs are freed before returning
    // false.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    // Fixed settings and no time chunk, so the bytes depend only on the pixels.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The row is sized for four bytes per pixel; an RGB row uses only the first three times width.
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = &rgba[size_t(y) * width * 4];
        if (alpha)
            std::copy(s, s + size_t(width) * 4, row.begin());
        else
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k)
                    row[x * 3 + k] = s[x * 4 + k];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f.get()) == 0;
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Optimised coding builds Huffman tables for this image instead of using the standard ones.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop after the last row.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        // Each row drops the alpha byte of every pixel, because the compressor takes three
        // components.
        const uint8_t* s = &rgba[size_t(cinfo.next_scanline) * width * 4];
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = s[x * 4 + k];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // As with the other writers, only the flush result is returned.
    return std::fflush(f.get()) == 0;
}

} // namespace pg
