// Picture read-back for the tests.
#include "PictureFile.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
// The suffix test is case-sensitive, so "X.TGA" is an unknown format to LoadImage.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The generator's TGAs: 32-bit true colour, or 16-bit indices into a palette of 32-bit colours;
// raw or run-length encoded.
Image ReadTga(const std::string& path)
{
    Image img;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18)
    {
        img.error = "too short";
        return img;
    }
    // Header fields are little-endian: palette length at 5, size at 12 and 14, bits per value at
    // 16, and alpha bits and orientation in the descriptor at 17.
    const int idLength = bytes[0];
    const int mapType = bytes[1];
    const int type = bytes[2];
    const size_t mapLength = size_t(bytes[5] | (bytes[6] << 8));
    const int mapBits = bytes[7];
    const int w = bytes[12] | (bytes[13] << 8);
    const int h = bytes[14] | (bytes[15] << 8);
    const int bpp = bytes[16];
    const int descriptor = bytes[17];
    // Types 1 and 9 are colour-mapped and 2 and 10 are true colour; 9 and 10 are the run-length
    // forms, hence type >= 8.
    const bool mapped = type == 1 || type == 9;
    const bool rle = type >= 8;
    // A mapped picture's palette must start at entry 0, since indices below are used directly as
    // palette offsets.
    if (mapped ? (mapType != 1 || mapBits != 32 || bpp != 16 || bytes[3] != 0 || bytes[4] != 0)
               : (type != 2 && type != 10) || mapType != 0 || bpp != 32 || (descriptor & 15) != 8)
    {
        img.error = "not a 32-bit TGA with 8 alpha bits, nor 16-bit indices into 32-bit colours";
        return img;
    }
    const size_t valueBytes = size_t(bpp / 8);
    const size_t paletteAt = 18 + size_t(idLength);
    // Values start after the ID field and, for a mapped picture, after a palette of 4 bytes per
    // entry.
    const size_t offset = paletteAt + (mapped ? mapLength * 4 : 0);
    if (bytes.size() < offset)
    {
        img.error = "palette cut short";
        return img;
    }
    // Every stored value in order, packets unrolled.
    const size_t count = size_t(w) * h;
    std::vector<uint8_t> values;
    values.reserve(count * valueBytes);
    size_t at = offset;
    // Unencoded data is copied in one pass of all remaining values. A packet with the top bit set
    // repeats one value (packet & 0x7F) + 1 times: 0x83 gives four copies. Otherwise that many
    // values follow raw: 0x02 gives three. A run past the pixel count, or data that ends early,
    // leaves the size wrong for the check below.
    while (values.size() < count * valueBytes)
    {
        size_t repeat = 1;
        size_t literal = count - values.size() / valueBytes;
        if (rle)
        {
            if (at >= bytes.size())
                break;
            const uint8_t packet = bytes[at++];
            literal = (packet & 0x80) ? 1 : size_t(packet & 0x7F) + 1;
            repeat = (packet & 0x80) ? size_t(packet & 0x7F) + 1 : 1;
        }
        if (bytes.size() - at < literal * valueBytes)
            break;
        for (size_t r = 0; r < repeat; ++r)
            values.insert(values.end(), bytes.begin() + ptrdiff_t(at),
                          bytes.begin() + ptrdiff_t(at + literal * valueBytes));
        at += literal * valueBytes;
    }
    if (values.size() != count * valueBytes)
    {
        img.error = "pixels cut short or overrun";
        return img;
    }
    // Without these bits, row 0 of the data is the picture's bottom row; the flip below turns it
    // into rows from the top.
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    img.width = w;
    img.height = h;
    img.rgba.resize(count * 4);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
        {
            const size_t i = size_t(row) * w + col;
            const uint8_t* s = &values[i * valueBytes];
            if (mapped)
            {
                const size_t index = size_t(s[0] | (s[1] << 8));
                if (index >= mapLength)
                {
                    img.error = "index past the palette";
                    return img;
                }
                // The palette entry is stored in the same blue, green, red, alpha order as a
                // true-colour value.
                s = &bytes[paletteAt + index * 4];
            }
            const int y = topDown ? row : h - 1 - row;
            const int x = rightToLeft ? w - 1 - col : col;
            uint8_t* d = &img.rgba[(size_t(y) * w + x) * 4];
            // TGA keeps blue first, so bytes 0 and 2 swap into RGBA.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    return img;
}

// The simplified libpng API converts any PNG to 8-bit RGBA once format is set between the two
// calls. A row stride of 0 means packed rows from the top.
Image ReadPng(const std::string& path)
{
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
    {
        img.error = png.message;
        return img;
    }
    png.format = PNG_FORMAT_RGBA;
    img.width = int(png.width);
    img.height = int(png.height);
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr))
        img.error = png.message;
    return img;
}

Image ReadJpeg(const std::string& path)
{
    Image img;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
    {
        img.error = "cannot open";
        return img;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Asking for RGB makes greyscale files come out with three components too, so the 3-byte row
    // stride holds. Alpha is set opaque because JPEG carries none.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    img.width = int(cinfo.output_width);
    img.height = int(cinfo.output_height);
    img.rgba.resize(size_t(img.width) * img.height * 4);
    std::vector<uint8_t> row(size_t(img.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // output_scanline is read before jpeg_read_scanlines advances it, so it is the row being
        // filled.
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < img.width; ++x)
        {
            uint8_t* d = &img.rgba[(size_t(y) * img.width + x) * 4];
            d[0] = row[x * 3];
            d[1] = row[x * 3 + 1];
            d[2] = row[x * 3 + 2];
            d[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return img;
}
} // namespace

Image LoadImage(const std::string& path)
{
    if (EndsWith(path, ".tga"))
        return ReadTga(path);
    if (EndsWith(path, ".png"))
        return ReadPng(path);
    if (EndsWith(path, ".jpg"))
        return ReadJpeg(path);
    Image img;
    img.error = "unknown format";
    return img;
}

// With the variable unset, the path is relative to the working directory, as in
// "./tools/picturegen/picturegen".
std::string BuildPath(const std::string& relative)
{
    const char* dir = std::getenv("GRAVOLITH_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

std::string SourcePath(const std::string& relative)
{
    const char* dir = std::getenv("GRAVOLITH_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

std::string StagedPicture(const std::string& name)
{
    return BuildPath("gpk-staging/data/" + name);
}

// The box is clipped to the image, and only alpha strictly above the threshold counts. A threshold
// of 0 therefore counts every pixel that is not fully transparent.
int CountVisible(const Image& img, const Box& b, int threshold)
{
    int n = 0;
    for (int y = std::max(0, b.y1); y < std::min(img.height, b.y2); ++y)
        for (int x = std::max(0, b.x1); x < std::min(img.width, b.x2); ++x)
            n += img.Alpha(x, y) > threshold;
    return n;
}

Box VisibleBounds(const Image& img, const Box& b, int threshold)
{
    Box r{-1, -1, -1, -1};
    for (int y = std::max(0, b.y1); y < std::min(img.height, b.y2); ++y)
        for (int x = std::max(0, b.x1); x < std::min(img.width, b.x2); ++x)
            if (img.Alpha(x, y) > threshold)
            {
                // The first hit seeds a one-pixel box, so a lone pixel at (3, 5) gives {3, 5, 4,
                // 6}.
                if (r.x1 < 0)
                    r = {x, y, x + 1, y + 1};
                r.x1 = std::min(r.x1, x);
                r.y1 = std::min(r.y1, y);
                r.x2 = std::max(r.x2, x + 1);
                r.y2 = std::max(r.y2, y + 1);
            }
    return r;
}

// The size comes from a alone and neither box is clipped, so b must fit the image. Colour is
// premultiplied and scaled back by 255, so fully transparent pixels never differ. Opaque white
// against transparent adds 3 * 255 + 255 = 1020, the largest per-pixel value.
double BoxDifference(const Image& img, const Box& a, const Box& b)
{
    const int w = a.x2 - a.x1, h = a.y2 - a.y1;
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* p = img.At(a.x1 + x, a.y1 + y);
            const uint8_t* q = img.At(b.x1 + x, b.y1 + y);
            for (int k = 0; k < 3; ++k)
                sum += std::abs(p[k] * p[3] - q[k] * q[3]) / 255.0;
            sum += std::abs(p[3] - q[3]);
        }
    return sum / (double(w) * h);
}

const Image& Picture(const std::string& name)
{
    // Loads, failed ones included, stay cached for the whole run. std::map does not move its
    // elements on insert, so returned references stay valid.
    static std::map<std::string, Image> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, LoadImage(StagedPicture(name))).first;
    return it->second;
}
