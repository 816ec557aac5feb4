// TGA, PNG and JPEG writers of the picture generator.
#include "ImageFiles.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <memory>

namespace pg
{

namespace
{
struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

bool WriteTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    uint8_t header[18] = {};
    header[2] = 2; // uncompressed true colour
    header[12] = uint8_t(width & 255);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 255);
    header[15] = uint8_t(height >> 8);
    header[16] = 32;
    header[17] = 0x28; // 8 alpha bits, origin top-left
    if (std::fwrite(header, 1, sizeof header, f.get()) != sizeof header)
        return false;
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = &rgba[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x)
        {
            row[x * 4 + 0] = s[x * 4 + 2];
            row[x * 4 + 1] = s[x * 4 + 1];
            row[x * 4 + 2] = s[x * 4 + 0];
            row[x * 4 + 3] = s[x * 4 + 3];
        }
        if (std::fwrite(row.data(), 1, row.size(), f.get()) != row.size())
            return false;
    }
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
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        const uint8_t* s = &rgba[size_t(cinfo.next_scanline) * width * 4];
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = s[x * 4 + k];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fflush(f.get()) == 0;
}

} // namespace pg
