// Picture files: our readers against ImageMagick's on every variant, round trips of the
// writers, the choice of decoder by name, and files that lie.
#include "engine/KImage.h"

#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

namespace
{
// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which the
// size checks that follow then reject.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller hands its path to a decoder or to convert.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 37 x 23 picture with a gradient, a green box and alpha falling from left to right.
KImage MakeSource(bool alpha)
{
    // Pixels are four bytes, red, green, blue, alpha, also when alpha is false; that layout is why
    // every offset below is x * 4.
    KImage image;
    image.Create(37, 23, alpha);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 4;
            const bool box = x >= 5 && x <= 15 && y >= 5 && y <= 12;
            // All channels stay within a byte for the 37 x 23 size: at x 36 red is 255 - 252 = 3
            // and blue 252, at y 22 green is 242.
            p[0] = box ? 0x30 : uint8_t(255 - x * 7);
            p[1] = box ? 0xC0 : uint8_t(y * 11);
            p[2] = box ? 0x40 : uint8_t(x * 7);
            // Alpha runs from 255 at x 0 down to 255 - 36 * 6 = 39 at x 36, so it covers both
            // halves of the 128 threshold the 16-bit TGA writer uses.
            p[3] = alpha ? uint8_t(255 - x * 6) : 255;
        }
    return image;
}

// The 16-bit TGA writer ImageMagick lacks: 5-5-5 with the top bit as one bit of alpha.
std::vector<uint8_t> MakeTga16(const KImage& source, bool topLeft)
{
    // Standard TGA header: byte 2 is image type 2, uncompressed true colour; 12 and 14 hold width
    // and height; 16 is bits per pixel; in 17 the low bits count alpha bits and bit 5 puts the
    // origin at the top left.
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    // Only the low byte of width and height is written, so this writer only suits pictures under
    // 256 on each side, as the 37 x 23 source is.
    out[12] = uint8_t(source.GetWidth());
    out[14] = uint8_t(source.GetHeight());
    out[16] = 16;
    out[17] = uint8_t(1 | (topLeft ? 0x20 : 0));
    for (int row = 0; row < source.GetHeight(); ++row)
    {
        // Without the top-left bit TGA rows are stored from the bottom, so the last source row is
        // written first.
        const uint8_t* p = source.GetRow(topLeft ? row : source.GetHeight() - 1 - row);
        for (int x = 0; x < source.GetWidth(); ++x, p += 4)
        {
            // Each channel keeps its top five bits. Example: the pixel at x 0, y 0 is red 255,
            // green 0, blue 0, alpha 255, giving 0x8000 | (31 << 10) = 0xFC00, stored
            // little-endian as 0x00 then 0xFC. Alpha is at least 128 up to x 21 (129) and below it
            // from x 22 (123).
            const uint32_t v =
                (p[3] >= 128 ? 0x8000 : 0) | ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3);
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        }
    }
    return out;
}

// A top-down copy of a bottom-up 24-bit bitmap with a 40-byte header.
std::vector<uint8_t> FlipBmpTopDown(std::vector<uint8_t> bmp)
{
    // Width and height are read from the 40-byte header at offsets 18 and 22, using only their two
    // low bytes.
    const int32_t width = int32_t(bmp[18] | bmp[19] << 8);
    const int32_t height = int32_t(bmp[22] | bmp[23] << 8);
    // Rows are padded to a multiple of four bytes: 37 pixels take 111 bytes, rounded up to 112.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    // A negative height marks a bitmap as top-down; its four bytes are stored little-endian in
    // place of the positive height.
    const int32_t negative = -height;
    for (int i = 0; i < 4; ++i)
        bmp[22 + i] = uint8_t(uint32_t(negative) >> (8 * i));
    const size_t offset = bmp[10] | bmp[11] << 8;
    // The pixel data is copied out first, because the loop below writes row r into the slot of row
    // height - 1 - r and would otherwise read rows it had already overwritten.
    std::vector<uint8_t> rows(bmp.begin() + long(offset), bmp.end());
    for (int32_t r = 0; r < height; ++r)
        std::copy_n(rows.begin() + long(size_t(r) * stride), stride,
                    bmp.begin() + long(offset + size_t(height - 1 - r) * stride));
    return bmp;
}

// Compares our decoders against ImageMagick's convert. SetUp writes the two source PNGs, each test
// has convert produce variants from them, and ExpectSamePixels has convert turn a file into raw
// 8-bit RGBA to compare with our decoding of the same file.
class ImageMagickCrossCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the whole test, so machines without convert report skipped
        // tests, not failures.
        if (RunProcess("convert", {"-version"}).status != 0)
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        // The sources are written by our own PNG writer; the round-trip test checks that writer
        // separately.
        ASSERT_TRUE(MakeSource(true).SaveFile((m_folder / "alpha.png").c_str(), kImagePng));
        ASSERT_TRUE(MakeSource(false).SaveFile((m_folder / "opaque.png").c_str(), kImagePng));
    }

    // Our decoding and ImageMagick's must agree on every byte of red, green, blue and alpha.
    void ExpectSamePixels(const std::string& name)
    {
        SCOPED_TRACE(name);
        const std::string path = m_folder / name;
        const std::string raw = m_folder / (name + ".rgba");
        // ImageMagick keeps a TGA's origin as a note on the image; -auto-orient applies it.
        const ProcessResult run = RunProcess("convert", {path, "-auto-orient", "-depth", "8", "rgba:" + raw});
        ASSERT_EQ(run.status, 0) << run;
        const std::vector<uint8_t> expected = ReadBytes(raw);
        KImage image;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        // The decoder is chosen from the file name alone, so every variant name must end in an
        // extension FormatFromName knows.
        ASSERT_TRUE(image.Decode(bytes.data(), bytes.size(), KImage::FormatFromName(name.c_str())));
        // A size mismatch stops here, before the loop indexes past the end of our pixels.
        ASSERT_EQ(expected.size(), size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4);
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // Only the first three differing bytes are reported, each with its x, y and channel,
            // so one systematic error does not flood the log; all of them are still counted.
            if (expected[i] != image.GetPixels()[i] && differing < 3)
                ADD_FAILURE() << "byte " << i << " (x " << (i / 4) % size_t(image.GetWidth()) << ", y "
                              << (i / 4) / size_t(image.GetWidth()) << ", channel " << i % 4 << "): ours "
                              << int(image.GetPixels()[i]) << ", ImageMagick's " << int(expected[i]);
            differing += expected[i] != image.GetPixels()[i];
        }
        EXPECT_EQ(differing, 0u);
    }

    // Everything the fixture writes goes into this folder; joining it with a name by operator/
    // gives a path as a string.
    TempFolder m_folder;
};

TEST_F(ImageMagickCrossCheck, EveryVariantWrittenByImageMagickDecodesToTheSamePixels)
{
    struct Variant
    {
        const char* source;
        std::vector<std::string> options;
        const char* output;
    };
    // An output with a prefix such as "BMP3:" picks ImageMagick's writer for that subtype; the
    // part after the colon is the file name, which then picks our decoder.
    const Variant variants[] = {
        {"alpha.png", {}, "im.png"},
        {"opaque.png", {"-type", "TrueColor", "-compress", "None"}, "t24.tga"},
        {"opaque.png", {"-type", "TrueColor", "-compress", "RLE"}, "t24rle.tga"},
        {"alpha.png", {"-type", "TrueColorAlpha", "-compress", "None"}, "t32.tga"},
        {"alpha.png", {"-type", "TrueColorAlpha", "-compress", "RLE"}, "t32rle.tga"},
        {"opaque.png", {"-type", "Grayscale", "-compress", "None"}, "grey.tga"},
        {"opaque.png", {"-type", "Grayscale", "-compress", "RLE"}, "greyrle.tga"},
        {"opaque.png", {"-type", "Palette", "-compress", "None"}, "mapped.tga"},
        {"opaque.png", {"-type", "Palette", "-compress", "RLE"}, "mappedrle.tga"},
        {"alpha.png", {"-orient", "TopLeft", "-type", "TrueColorAlpha", "-compress", "None"}, "topleft.tga"},
        {"opaque.png", {"-orient", "TopLeft", "-type", "TrueColor", "-compress", "RLE"}, "topleftrle.tga"},
        {"opaque.png", {"-type", "Palette"}, "BMP3:b8.bmp"},
        {"opaque.png", {"-type", "TrueColor"}, "BMP3:b24.bmp"},
        {"alpha.png", {"-type", "TrueColorAlpha"}, "BMP:b32.bmp"},
        {"opaque.png", {"-colors", "2", "-type", "Palette"}, "BMP3:b1.bmp"},
        {"opaque.png", {"-colors", "16", "-type", "Palette"}, "BMP3:b4.bmp"},
        {"opaque.png", {"-colors", "16", "-type", "Palette"}, "BMP:b4v5.bmp"},
        {"opaque.png", {"-colors", "200", "-type", "Palette", "-compress", "RLE"}, "BMP3:b8rle.bmp"},
        {"opaque.png", {"-define", "bmp:subtype=RGB555"}, "BMP:b16.bmp"},
        {"opaque.png", {"-define", "bmp:subtype=RGB565"}, "BMP:b16m.bmp"},
    };
    for (const Variant& v : variants)
    {
        std::vector<std::string> args{m_folder / v.source};
        args.insert(args.end(), v.options.begin(), v.options.end());
        std::string output = v.output;
        const size_t colon = output.find(':');
        const std::string fileName = colon == std::string::npos ? output : output.substr(colon + 1);
        // For "BMP3:b8.bmp" the last argument becomes "BMP3:" followed by the folder path of
        // b8.bmp, and b8.bmp is what gets compared.
        args.push_back(colon == std::string::npos ? m_folder / output
                                                  : output.substr(0, colon + 1) + (m_folder / fileName));
        const ProcessResult run = RunProcess("convert", args);
        ASSERT_EQ(run.status, 0) << v.output << ": " << run;
        ExpectSamePixels(fileName);
    }
}

TEST_F(ImageMagickCrossCheck, SixteenBitTgaAndTopDownBmpDecodeToTheSamePixels)
{
    // The TGA files come from the alpha source so the one-bit alpha is tested; the bitmap comes
    // from the opaque one, as FlipBmpTopDown only handles 24-bit files.
    const KImage source = MakeSource(true);
    WriteBytes(m_folder / "t16.tga", MakeTga16(source, false));
    WriteBytes(m_folder / "t16top.tga", MakeTga16(source, true));
    std::vector<uint8_t> bmp;
    // Flipping relies on our BMP writer producing a bottom-up 24-bit file with a 40-byte header
    // for an opaque picture.
    ASSERT_TRUE(MakeSource(false).Encode(kImageBmp, bmp));
    WriteBytes(m_folder / "topdown.bmp", FlipBmpTopDown(bmp));
    for (const char* name : {"t16.tga", "t16top.tga", "topdown.bmp"})
        ExpectSamePixels(name);
}
} // namespace

namespace
{
// A failed encode is recorded as a test failure but still returns its bytes, so the caller's
// Decode then fails too.
std::vector<uint8_t> Encoded(const KImage& image, int32_t format)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(image.Encode(format, bytes));
    return bytes;
}

TEST(KImageFormats, EachWriterRoundTripsThroughItsReader)
{
    struct Case
    {
        int32_t format;
        bool alpha;
        // The tolerance is the mean absolute difference per byte over all four channels of all 37
        // x 23 pixels.
        double meanTolerance; // JPEG blurs the box's edges; lossless formats must match exactly
    };
    for (const Case& c : {Case{kImageTga, true, 0}, Case{kImageTga, false, 0}, Case{kImageBmp, true, 0},
                          Case{kImageBmp, false, 0}, Case{kImagePng, true, 0}, Case{kImagePng, false, 0},
                          Case{kImageJpeg, false, 6.0}})
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " alpha " << c.alpha);
        const KImage source = MakeSource(c.alpha);
        const std::vector<uint8_t> bytes = Encoded(source, c.format);
        KImage back;
        ASSERT_TRUE(back.Decode(bytes.data(), bytes.size(), c.format));
        ASSERT_EQ(back.GetWidth(), 37);
        ASSERT_EQ(back.GetHeight(), 23);
        EXPECT_EQ(back.HasAlpha(), c.alpha);
        // Decoding reports 32 bits per pixel only when the picture has alpha, and 24 otherwise.
        EXPECT_EQ(back.GetBitsPerPixel(), c.alpha ? 32 : 24);
        double total = 0;
        for (size_t i = 0; i < size_t(37 * 23 * 4); ++i)
            total += std::abs(int(back.GetPixels()[i]) - int(source.GetPixels()[i]));
        EXPECT_LE(total / (37 * 23 * 4), c.meanTolerance);
    }
}

TEST(KImageFormats, DecoderIsChosenByTheLowerCasedName)
{
    // Matching ignores case and the folders of the path, backslashes included.
    EXPECT_EQ(KImage::FormatFromName("data\\font.tga"), kImageTga);
    EXPECT_EQ(KImage::FormatFromName("LOADINGBG.JPG"), kImageJpeg);
    EXPECT_EQ(KImage::FormatFromName("a.Bmp"), kImageBmp);
    EXPECT_EQ(KImage::FormatFromName("jhground.PNG"), kImagePng);
    EXPECT_EQ(KImage::FormatFromName("odd.tga.png"), kImageTga); // the first listed match wins
    EXPECT_EQ(KImage::FormatFromName("picture.gif"), kImageUnknown);
    EXPECT_EQ(KImage::FormatFromName("noextension"), kImageUnknown);
}

TEST(KImageFormats, ThirtyTwoBitBitmapWithEmptyFourthBytesIsOpaque)
{
    // The encoded file is used only for its first 54 bytes, the 14-byte file header and the
    // 40-byte info header, which keep its width, height and bit count.
    std::vector<uint8_t> bmp = Encoded(MakeSource(true), kImageBmp);
    // Rewrite as a plain 40-byte header without masks and with the alpha bytes cleared.
    KImage source = MakeSource(true);
    std::vector<uint8_t> plain(bmp.begin(), bmp.begin() + 54);
    // Pixel data now starts straight after the 54 header bytes, and header size 40 drops the
    // colour masks.
    plain[10] = 54;
    plain[11] = 0;
    plain[14] = 40;
    plain[30] = 0; // compression: none
    for (int32_t y = source.GetHeight() - 1; y >= 0; --y)
        for (int32_t x = 0; x < source.GetWidth(); ++x)
        {
            const uint8_t* p = source.GetRow(y) + x * 4;
            // Bitmap pixels are stored blue, green, red, then the fourth byte, here always zero.
            plain.insert(plain.end(), {p[2], p[1], p[0], 0});
        }
    KImage image;
    ASSERT_TRUE(image.Decode(plain.data(), plain.size(), kImageBmp));
    EXPECT_FALSE(image.HasAlpha());
    // With every fourth byte zero the decoder treats the picture as opaque and fills alpha with
    // 255, while the colours still come through.
    EXPECT_EQ(image.GetPixels()[3], 255);
    EXPECT_EQ(image.GetPixels()[0], source.GetPixels()[0]);
}

// No common tool writes 4-bit run-length bitmaps: a hand-made one with runs, a literal, a skip
// and an index past the palette.
TEST(KImageFormats, FourBitRunLengthBitmapsDecode)
{
    // Builds a 5 x 3 four-bit run-length bitmap with a three-colour palette around the given run
    // bytes.
    auto bitmap = [](std::vector<uint8_t> runs)
    {
        std::vector<uint8_t> b = {'B', 'M'};
        auto put32 = [&b](uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(v >> (8 * i)));
        };
        // Pixel data starts after the 54 header bytes and three palette entries of four bytes, at
        // 66.
        const uint32_t offset = 54 + 3 * 4;
        put32(offset + uint32_t(runs.size()));
        put32(0);
        put32(offset);
        put32(40);
        put32(5); // 5 x 3, bottom-up
        put32(3);
        // One plane, then 4 bits per pixel, as two 16-bit fields.
        b.insert(b.end(), {1, 0, 4, 0});
        put32(2); // run-length, 4 bits
        put32(uint32_t(runs.size()));
        put32(2835);
        put32(2835);
        // Three colours are used, so palette indices run from 0 to 2.
        put32(3);
        put32(0);
        b.insert(b.end(), {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0}); // black, red, green (B, G, R)
        b.insert(b.end(), runs.begin(), runs.end());
        return b;
    };
    // Bottom row: 1 2 1 2 1; middle: literal 2 0 1, then 2 more pixels skipped; top: skipped.
    const std::vector<uint8_t> good = bitmap({5, 0x12, 0, 0, 0, 3, 0x20, 0x10, 0, 0, 0, 1});
    KImage image;
    ASSERT_TRUE(image.Decode(good.data(), good.size(), kImageBmp));
    const char* rows[] = {"00000", "20100", "12121"}; // from the top; 1 red, 2 green
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // Row 0 is the top; the bitmap is stored bottom-up, so its first run fills the last
            // row here.
            const uint8_t* p = image.GetRow(y) + x * 4;
            const char want = rows[y][x];
            EXPECT_EQ(p[0], want == '1' ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[1], want == '2' ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[2], 0) << x << "," << y;
        }
    // Index 3 lies past the three palette entries, so the whole decode fails.
    const std::vector<uint8_t> pastPalette = bitmap({2, 0x13, 0, 1});
    EXPECT_FALSE(image.Decode(pastPalette.data(), pastPalette.size(), kImageBmp));
    // Runs that stop after an end-of-line with no end-of-bitmap are also refused.
    const std::vector<uint8_t> unterminated = bitmap({5, 0x12, 0, 0});
    EXPECT_FALSE(image.Decode(unterminated.data(), unterminated.size(), kImageBmp));
}

// Every kind of lie ends in false, for every format.
TEST(KImageFormats, DamagedFilesAreRefused)
{
    const KImage source = MakeSource(true);
    // Each format is encoded from the alpha source; JPEG keeps no alpha but must still refuse
    // damaged input.
    for (int32_t format : {kImageTga, kImageBmp, kImagePng, kImageJpeg})
    {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const std::vector<uint8_t> good = Encoded(source, format);
        KImage image;
        // Truncated at several points, down to nothing.
        for (size_t keep : {good.size() - 1, good.size() / 2, size_t(20), size_t(1)})
            EXPECT_FALSE(image.Decode(good.data(), keep, format)) << "kept " << keep;
        EXPECT_FALSE(image.Decode(good.data(), 0, format));
        // Garbage of the same length.
        std::vector<uint8_t> garbage(good.size());
        for (size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = uint8_t(i * 7919 % 251);
        EXPECT_FALSE(image.Decode(garbage.data(), garbage.size(), format));
        // After a failed decode the image is left empty.
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

TEST(KImageFormats, HeadersThatLieAboutTheSizeAreRefused)
{
    const std::vector<uint8_t> tga = Encoded(MakeSource(false), kImageTga);
    const std::vector<uint8_t> bmp = Encoded(MakeSource(false), kImageBmp);
    struct Lie
    {
        const char* what;
        const std::vector<uint8_t>* file;
        int32_t format;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Each lie overwrites bytes of a valid 37 x 23 file at a header offset: TGA width at 12,
    // height at 14, type at 2, bits at 16; BMP data offset at 10, header size at 14, width at 18,
    // height at 22, bits at 28.
    const Lie lies[] = {
        {"tga zero width", &tga, kImageTga, 12, {0, 0}},
        {"tga larger than its pixels", &tga, kImageTga, 12, {64, 0}},
        {"tga 16385 wide", &tga, kImageTga, 12, {0x01, 0x40}},
        {"tga 65535 high", &tga, kImageTga, 14, {0xFF, 0xFF}},
        {"tga run-length 16384 square",
         &tga,
         kImageTga,
         2,
         {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x40}},
        {"tga unknown type", &tga, kImageTga, 2, {4}},
        {"tga 7 bits", &tga, kImageTga, 16, {7}},
        {"bmp zero width", &bmp, kImageBmp, 18, {0, 0, 0, 0}},
        {"bmp larger than its pixels", &bmp, kImageBmp, 18, {64, 0, 0, 0}},
        {"bmp 16385 wide", &bmp, kImageBmp, 18, {0x01, 0x40, 0, 0}},
        {"bmp most negative height", &bmp, kImageBmp, 22, {0, 0, 0, 0x80}},
        {"bmp pixels past the end", &bmp, kImageBmp, 10, {0xFF, 0xFF, 0, 0}},
        {"bmp header past the end", &bmp, kImageBmp, 14, {0xFF, 0xFF, 0, 0}},
        {"bmp 2 bits", &bmp, kImageBmp, 28, {2, 0}},
    };
    for (const Lie& lie : lies)
    {
        // Each lie starts from a fresh copy, so the lies never add up.
        std::vector<uint8_t> file = *lie.file;
        std::copy(lie.bytes.begin(), lie.bytes.end(), file.begin() + long(lie.offset));
        KImage image;
        EXPECT_FALSE(image.Decode(file.data(), file.size(), lie.format)) << lie.what;
    }
}

namespace
{
// A progressive JPEG of side x side grey pixels, whose frame header is then made to claim
// claimedSide x claimedSide: a few hundred bytes that once cost gigabytes.
std::vector<uint8_t> ProgressiveJpeg(int side, int claimedSide)
{
    // Uses libjpeg directly to write a progressive file, a kind our JPEG writer does not produce.
    jpeg_compress_struct codec{};
    jpeg_error_mgr errors{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and stores its address and size here; it stays valid
    // after the codec is destroyed and is released with free.
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = JDIMENSION(side);
    codec.image_height = JDIMENSION(side);
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_simple_progression(&codec);
    jpeg_start_compress(&codec, TRUE);
    std::vector<JSAMPLE> row(size_t(side) * 3, 128);
    while (codec.next_scanline < codec.image_height)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&codec, rows, 1);
    }
    jpeg_finish_compress(&codec);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&codec);
    std::free(buffer);
    // 0xFF 0xC2 starts the progressive frame header: two length bytes, one precision byte, then
    // height and width, each two bytes big-endian. The i + 9 bound keeps byte i + 8 inside the
    // file.
    for (size_t i = 0; i + 9 < out.size(); ++i)
        if (out[i] == 0xFF && out[i + 1] == 0xC2)
        {
            out[i + 5] = uint8_t(claimedSide >> 8);
            out[i + 6] = uint8_t(claimedSide);
            out[i + 7] = uint8_t(claimedSide >> 8);
            out[i + 8] = uint8_t(claimedSide);
            break;
        }
    return out;
}

// Our own PNG with its header made to claim other sizes, its checksum mended to match.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = Encoded(MakeSource(true), kImagePng);
    for (int i = 0; i < 4; ++i)
    {
        // In a PNG the IHDR chunk follows the 8-byte signature and its 4-byte length; the type is
        // at 12, width at 16 and height at 20, all big-endian.
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    // The CRC covers the 4-byte chunk type and the 13 data bytes, 17 bytes from 12, and is stored
    // after them at 29. Without mending it the file could fail its checksum before its size is
    // ever checked.
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

struct DecodeCost
{
    bool decoded;
    // Growth of ru_maxrss during the decode, treated as kilobytes; -1 when the child's report
    // could not be read.
    long peakGrowthKb;
};

// Decodes in a child process, so the growth of its peak resident memory is the decode's alone.
DecodeCost DecodeInChild(const std::vector<uint8_t>& file, int32_t format)
{
    const ProcessResult run = RunInChild(
        [&]
        {
            // The child starts with the parent's memory, so only the growth across the decode is
            // measured, not the peak itself.
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            KImage image;
            const bool decoded = image.Decode(file.data(), file.size(), format);
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            std::printf("%d %ld\n", int(decoded), after.ru_maxrss - before.ru_maxrss);
            return 0;
        });
    int decoded = 1;
    long growth = -1;
    // A crashed child or unreadable output gives decoded true and growth -1, failing both the
    // decode and the memory checks of the caller.
    if (run.status != 0 || std::sscanf(run.output.c_str(), "%d %ld", &decoded, &growth) != 2)
        return {true, -1};
    return {decoded != 0, growth};
}
} // namespace

TEST(KImageFormats, PicturesClaimingMorePixelsThanTheLimitAreRefusedWithoutTheMemory)
{
    std::vector<uint8_t> baseline = Encoded(MakeSource(false), kImageJpeg);
    // 0xFF 0xC0 starts the baseline frame header; bytes 5 to 8 after it, height then width, are
    // set to 0x4000, that is 16384 each.
    for (size_t i = 0; i + 9 < baseline.size(); ++i)
        if (baseline[i] == 0xFF && baseline[i + 1] == 0xC0)
        {
            const uint8_t sides[] = {0x40, 0x00, 0x40, 0x00};
            std::memcpy(&baseline[i + 5], sides, 4);
            break;
        }
    struct Bomb
    {
        const char* what;
        std::vector<uint8_t> file;
        int32_t format;
    };
    // At four bytes a pixel, 16384 square is 1 GiB; 4097 square is just over 64 MiB.
    const Bomb bombs[] = {
        {"progressive jpeg claiming 16384 square", ProgressiveJpeg(16, 16384), kImageJpeg},
        {"baseline jpeg claiming 16384 square", baseline, kImageJpeg},
        {"png claiming 16384 square", PngClaiming(16384, 16384), kImagePng},
        {"png claiming 4097 square", PngClaiming(4097, 4097), kImagePng},
    };
    for (const Bomb& bomb : bombs)
    {
        const DecodeCost cost = DecodeInChild(bomb.file, bomb.format);
        EXPECT_FALSE(cost.decoded) << bomb.what;
        EXPECT_GE(cost.peakGrowthKb, 0) << bomb.what;
        // 32 * 1024 kilobytes is 32 MiB, well below what any of these pictures would need.
        EXPECT_LT(cost.peakGrowthKb, 32 * 1024) << bomb.what;
    }
    // Within the limit the same kind of file still decodes.
    KImage image;
    const std::vector<uint8_t> small = ProgressiveJpeg(48, 48);
    EXPECT_TRUE(image.Decode(small.data(), small.size(), kImageJpeg));
    EXPECT_EQ(image.GetWidth(), 48);
    // The limit is on the total: 4097 x 4097 is 16,785,409 pixels and is refused, while 16384 x
    // 16, only 262,144 pixels, is accepted despite its wide side.
    EXPECT_FALSE(image.Create(4097, 4097, false));
    EXPECT_TRUE(image.Create(16384, 16, false));
}

TEST(KImageFormats, LoadFileReadsThroughTheFileLayerAndWantsAKnownExtension)
{
    TempFolder folder;
    // The upper-case extension still maps to TGA.
    ASSERT_TRUE(MakeSource(true).SaveFile((folder / "pic.TGA").c_str(), kImageTga));
    KImage image;
    EXPECT_TRUE(image.LoadFile((folder / "pic.TGA").c_str()));
    EXPECT_EQ(image.GetWidth(), 37);
    // An empty file is read without error but has nothing to decode, so loading fails.
    folder.Write("empty.png", "");
    EXPECT_FALSE(image.LoadFile((folder / "empty.png").c_str()));
    EXPECT_FALSE(image.LoadFile((folder / "missing.png").c_str()));
    ASSERT_TRUE(MakeSource(true).SaveFile((folder / "pic.dat").c_str(), kImagePng));
    // Valid PNG bytes are refused under an extension that maps to no format.
    EXPECT_FALSE(image.LoadFile((folder / "pic.dat").c_str()));
}
} // namespace
