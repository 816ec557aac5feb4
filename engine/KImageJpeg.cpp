// JPEG through libjpeg, both ways. libjpeg reports errors through our error manager, which
// jumps back to the call; the codec state is on the heap so the jump leaves nothing behind.
#include "engine/KImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace imagecodec
{
namespace
{
// Quality on libjpeg's 0 to 100 scale; jpeg_set_quality is called with TRUE, which keeps the
// quantization tables within baseline limits.
constexpr int kJpegQuality = 90;

// The manager must stay the first member. libjpeg holds only a jpeg_error_mgr pointer in
// codec->err, and JumpOnError casts it back to the whole struct to reach the jump buffer.
struct ErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process. It jumps back to the setjmp
// of whichever call owns codec->err.
void JumpOnError(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(codec->err)->jump, 1);
}

// Keeps libjpeg from printing messages to stderr.
void IgnoreMessage(j_common_ptr) {}

// A file that ends early decodes as grey in libjpeg; we call it truncated instead.
void FailOnEarlyEnd(j_common_ptr codec, int level)
{
    // A negative level marks a warning. Only the premature-end warning becomes an error; every
    // other warning or trace message is dropped.
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF)
        JumpOnError(codec);
}

// Codec and error manager share one heap block owned by the caller's unique_ptr, so codec->err
// stays valid for the codec's whole life.
struct Decoder
{
    jpeg_decompress_struct codec{};
    ErrorJump error{};
};

struct Encoder
{
    jpeg_compress_struct codec{};
    ErrorJump error{};
    // jpeg_mem_dest fills buffer and size, allocating the buffer with malloc, so the encoder
    // releases it with std::free on both the success and the failure path.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // One packed RGB scanline, 3 bytes per pixel, reused for every row.
    std::vector<JSAMPLE> row;
};
} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, KImage& image)
{
    // Fewer than 4 bytes cannot hold the start and end markers. The upper bound keeps the cast for
    // jpeg_mem_src from losing bits where unsigned long is 32 bits.
    if (size < 4 || size > 0xFFFFFFFFu)
        return false;
    auto state = std::make_unique<Decoder>();
    jpeg_decompress_struct* codec = &state->codec;
    // The handlers are set before jpeg_create_decompress, so a failure inside any later libjpeg
    // call jumps to the setjmp below.
    codec->err = jpeg_std_error(&state->error.manager);
    state->error.manager.error_exit = JumpOnError;
    state->error.manager.output_message = IgnoreMessage;
    state->error.manager.emit_message = FailOnEarlyEnd;
    if (setjmp(state->error.jump))
    {
        jpeg_destroy_decompress(codec);
        return false;
    }
    jpeg_create_decompress(codec);
    codec->mem->max_memory_to_use = long(KImage::kMaxDecoderBytes);
    jpeg_mem_src(codec, data, static_cast<unsigned long>(size));
    // With TRUE, a stream holding only tables and no image is an error and jumps.
    jpeg_read_header(codec, TRUE);
    // Checked before jpeg_start_decompress, which allocates for the full image.
    if (!KImage::FitsLimits(codec->image_width, codec->image_height))
    {
        jpeg_destroy_decompress(codec);
        return false;
    }
    codec->out_color_space = JCS_RGB;
    jpeg_start_decompress(codec);
    // Any stream that does not come out as exactly 3 channels is refused before the image is
    // created.
    if (codec->output_components != 3 ||
        !image.Create(int32_t(codec->output_width), int32_t(codec->output_height), false))
    {
        jpeg_destroy_decompress(codec);
        return false;
    }
    // The row comes from libjpeg's JPOOL_IMAGE pool, which libjpeg frees itself at finish or
    // destroy.
    JSAMPARRAY row = (*codec->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(codec), JPOOL_IMAGE,
                                                 codec->output_width * 3, 1);
    while (codec->output_scanline < codec->output_height)
    {
        const int32_t y = int32_t(codec->output_scanline);
        if (jpeg_read_scanlines(codec, row, 1) != 1)
            break;
        uint8_t* out = image.GetRow(y);
        for (JDIMENSION x = 0; x < codec->output_width; ++x, out += 4)
        {
            out[0] = row[0][x * 3];
            out[1] = row[0][x * 3 + 1];
            out[2] = row[0][x * 3 + 2];
            out[3] = 255;
        }
    }
    // Reads on to the end marker; a truncation found here still jumps through FailOnEarlyEnd.
    jpeg_finish_decompress(codec);
    jpeg_destroy_decompress(codec);
    return true;
}

bool EncodeJpeg(const KImage& image, std::vector<uint8_t>& out)
{
    auto state = std::make_unique<Encoder>();
    state->row.resize(size_t(image.GetWidth()) * 3);
    jpeg_compress_struct* codec = &state->codec;
    codec->err = jpeg_std_error(&state->error.manager);
    state->error.manager.error_exit = JumpOnError;
    state->error.manager.output_message = IgnoreMessage;
    // On a jump, buffer may already hold output from jpeg_mem_dest, so it is freed here too.
    if (setjmp(state->error.jump))
    {
        jpeg_destroy_compress(codec);
        std::free(state->buffer);
        return false;
    }
    jpeg_create_compress(codec);
    jpeg_mem_dest(codec, &state->buffer, &state->size);
    codec->image_width = JDIMENSION(image.GetWidth());
    codec->image_height = JDIMENSION(image.GetHeight());
    // Only red, green and blue are sent; the loop below copies 3 of each pixel's 4 bytes, dropping
    // alpha.
    codec->input_components = 3;
    codec->in_color_space = JCS_RGB;
    // Must follow in_color_space, because jpeg_set_defaults chooses its settings from it.
    jpeg_set_defaults(codec);
    jpeg_set_quality(codec, kJpegQuality, TRUE);
    jpeg_start_compress(codec, TRUE);
    std::vector<JSAMPLE>& row = state->row;
    while (codec->next_scanline < codec->image_height)
    {
        const uint8_t* in = image.GetRow(int32_t(codec->next_scanline));
        for (int32_t x = 0; x < image.GetWidth(); ++x, in += 4)
        {
            row[size_t(x) * 3] = in[0];
            row[size_t(x) * 3 + 1] = in[1];
            row[size_t(x) * 3 + 2] = in[2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(codec, rows, 1);
    }
    jpeg_finish_compress(codec);
    // The output is copied out before the buffer is freed.
    out.assign(state->buffer, state->buffer + state->size);
    jpeg_destroy_compress(codec);
    std::free(state->buffer);
    return true;
}
} // namespace imagecodec
