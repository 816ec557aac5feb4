// PNG through libpng, both ways. libpng reports errors by longjmp, so everything that must
// survive one lives outside the frames it unwinds: the image is the caller's and the rest is
// released by libpng's own destroy calls.
#include "engine/KImageCodecs.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace imagecodec
{
namespace
{
// position only grows and never passes size, because ReadFromMemory checks each request first.
struct MemoryReader
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing against the remaining bytes, not position + count, cannot overflow. png_error does
    // not return; it ends in StopOnError.
    if (count > reader->size - reader->position)
        png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

// On a failed encode, the vector keeps whatever bytes were already written.
void WriteToVector(png_structp png, png_bytep in, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + count);
}

void FlushNothing(png_structp) {}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng requires an error handler that does not return; this jumps to the setjmp on png_jmpbuf in
// the running call.
void StopOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
} // namespace

bool DecodePng(const uint8_t* data, size_t size, KImage& image)
{
    // The 8-byte signature is checked before any libpng state is created.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // png_read_info itself rejects a side over kMaxSide; FitsLimits then judges both sides
    // together.
    png_set_user_limits(png, KImage::kMaxSide, KImage::kMaxSide);
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!KImage::FitsLimits(width, height))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int colourType = png_get_color_type(png, info);
    // Read before the transforms below, so a tRNS chunk (transparency for palette, grey or RGB
    // pixels) also counts as alpha.
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Everything becomes 8-bit red, green, blue, alpha, as stored (no gamma correction).
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // An opaque filler keeps every pixel at 4 bytes when the file has no alpha.
    if (!hasAlpha)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced file is read in several passes over all rows; png_read_row merges each pass
    // into the row already in the image.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms the transforms really give 4 bytes per pixel before rows are written straight into
    // the image.
    if (png_get_rowbytes(png, info) != size_t(width) * 4 ||
        !image.Create(int32_t(width), int32_t(height), hasAlpha))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image.GetRow(int32_t(y)), nullptr);
    // Reads the chunks after the image data; an error there still jumps.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodePng(const KImage& image, std::vector<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Picks RGBA or RGB output; the image always holds 4 bytes per pixel either way.
    const bool alpha = image.HasAlpha();
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drops the fourth byte of each pixel
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.GetRow(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace imagecodec
