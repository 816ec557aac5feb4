// The generator stores its TGAs run-length encoded, as true colour or as indices into a palette:
// the game's reader must get back exactly the pixels drawn, with their alpha, as 32-bit pictures.
#include "PictureFile.h"
#include "engine/KImage.h"
#include "tools/picturegen/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
struct Pattern
{
    const char* what;
    int width, height;
    // RGBA of pixel i.
    uint32_t (*colour)(uint32_t i);
};

const Pattern kPatterns[] = {
    {"one pixel", 1, 1, [](uint32_t) { return 0x11223344u; }},
    // Runs longer than one packet holds, running across rows.
    {"one colour", 301, 3, [](uint32_t) { return 0x00000000u; }},
    // Raw packets longer than 128 pixels, then a run, then raw again.
    {"stripes and a run", 300, 2,
     [](uint32_t i) { return (i % 300) >= 140 && (i % 300) < 150 ? 7u : i * 2654435761u; }},
    // Pairs: the shortest runs.
    {"pairs", 64, 4, [](uint32_t i) { return (i / 2) * 0x01020304u; }},
    // As many colours as a palette holds, each used four times: the palette pays.
    {"a full palette", 256, 1024, [](uint32_t i) { return (i % 65535) * 16777619u; }},
    // One colour more: true colour, though a palette would have been smaller.
    {"one colour past a full palette", 256, 1024, [](uint32_t i) { return (i % 65536) * 16777619u; }},
};

std::vector<uint8_t> Pixels(const Pattern& p)
{
    std::vector<uint8_t> rgba(size_t(p.width) * p.height * 4);
    for (uint32_t i = 0; i < uint32_t(p.width) * uint32_t(p.height); ++i)
    {
        const uint32_t c = p.colour(i);
        rgba[i * 4 + 0] = uint8_t(c >> 24);
        rgba[i * 4 + 1] = uint8_t(c >> 16);
        rgba[i * 4 + 2] = uint8_t(c >> 8);
        rgba[i * 4 + 3] = uint8_t(c);
    }
    return rgba;
}

bool SamePixels(const KImage& image, const std::vector<uint8_t>& rgba)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        if (std::memcmp(image.GetRow(y), &rgba[size_t(y) * image.GetWidth() * 4],
                        size_t(image.GetWidth()) * 4) != 0)
            return false;
    return true;
}
} // namespace

TEST(TgaStorage, EveryPatternReadsBackExactlyAsA32BitPictureWithAlpha)
{
    for (const Pattern& p : kPatterns)
    {
        const std::vector<uint8_t> rgba = Pixels(p);
        const std::vector<uint8_t> file = pg::EncodeTga(p.width, p.height, rgba);
        EXPECT_TRUE(file[2] == 9 || file[2] == 10) << p.what << ": not run-length encoded";
        KImage image;
        ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageTga)) << p.what;
        EXPECT_EQ(image.GetWidth(), p.width) << p.what;
        EXPECT_EQ(image.GetHeight(), p.height) << p.what;
        EXPECT_TRUE(image.HasAlpha()) << p.what;
        EXPECT_EQ(image.GetBitsPerPixel(), 32) << p.what;
        EXPECT_TRUE(SamePixels(image, rgba)) << p.what;
    }
    // A palette when it pays, and never past its 16-bit length.
    EXPECT_EQ(pg::EncodeTga(256, 1024, Pixels(kPatterns[4]))[2], 9);
    EXPECT_EQ(pg::EncodeTga(256, 1024, Pixels(kPatterns[5]))[2], 10);
}

// Every TGA the build staged: the game's reader and the tests' own agree on every pixel.
TEST(TgaStorage, TheGameReadsEveryStagedPictureAsDrawn)
{
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BuildPath("gpk-staging/data")))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".tga")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 18u) << name;
        EXPECT_TRUE(bytes[2] == 9 || bytes[2] == 10) << name << " is stored without run-length encoding";
        const Image& drawn = Picture(name);
        ASSERT_TRUE(drawn.error.empty()) << name << ": " << drawn.error;
        KImage image;
        ASSERT_TRUE(image.Decode(bytes.data(), bytes.size(), kImageTga)) << name;
        EXPECT_EQ(image.GetBitsPerPixel(), 32) << name;
        EXPECT_EQ(image.GetWidth(), drawn.width) << name;
        EXPECT_TRUE(SamePixels(image, drawn.rgba)) << name;
        ++compared;
    }
    EXPECT_GE(compared, 50);
}
