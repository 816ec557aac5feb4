// libFuzzer target for the picture readers: FUZZ_FORMAT picks TGA, BMP (our own code), PNG or
// JPEG (our wrappers over libpng and libjpeg). Any input must decode or be refused without
// reading out of bounds, and a decoded picture must be within the readers' limits and exactly
// as large as its dimensions. Seeds of every variant are written into the corpus folder named by
// GRAVOLITH_FUZZ_CORPUS when it is empty; the shipped pictures are given as a second corpus.
#include "engine/KImage.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

#if FUZZ_FORMAT_TGA
constexpr int32_t kFormat = kImageTga;
#elif FUZZ_FORMAT_PNG
constexpr int32_t kFormat = kImagePng;
#elif FUZZ_FORMAT_JPEG
constexpr int32_t kFormat = kImageJpeg;
#else
constexpr int32_t kFormat = kImageBmp;
#endif

KImage Sample(int width, int height, bool alpha)
{
    KImage image;
    image.Create(width, height, alpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 4;
            p[0] = uint8_t(x * 40);
            p[1] = uint8_t(y * 60);
            p[2] = uint8_t((x + y) & 1 ? 200 : 20);
            p[3] = uint8_t(255 - x * 30);
        }
    return image;
}

Bytes TgaHeader(uint8_t mapType, uint8_t type, uint16_t mapLength, uint8_t mapBits, uint16_t width,
                uint16_t height, uint8_t depth, uint8_t descriptor)
{
    return {0,
            mapType,
            type,
            0,
            0,
            uint8_t(mapLength),
            uint8_t(mapLength >> 8),
            mapBits,
            0,
            0,
            0,
            0,
            uint8_t(width),
            uint8_t(width >> 8),
            uint8_t(height),
            uint8_t(height >> 8),
            depth,
            descriptor};
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
#if FUZZ_FORMAT_TGA
    for (bool alpha : {false, true})
    {
        Bytes out;
        Sample(5, 3, alpha).Encode(kImageTga, out);
        seeds.push_back(out);
    }
    // Run-length true colour, top-left origin: one run and one raw packet.
    Bytes rle = TgaHeader(0, 10, 0, 0, 4, 2, 24, 0x20);
    rle.insert(rle.end(), {0x83, 1, 2, 3, 0x03, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    seeds.push_back(rle);
    // Grey, raw and run-length.
    Bytes grey = TgaHeader(0, 3, 0, 0, 3, 2, 8, 0);
    grey.insert(grey.end(), {0, 60, 120, 180, 240, 255});
    seeds.push_back(grey);
    Bytes greyRle = TgaHeader(0, 11, 0, 0, 3, 2, 8, 0);
    greyRle.insert(greyRle.end(), {0x85, 77});
    seeds.push_back(greyRle);
    // Colour-mapped with a 24-bit and a 16-bit palette, raw and run-length.
    Bytes mapped = TgaHeader(1, 1, 3, 24, 3, 2, 8, 0);
    mapped.insert(mapped.end(), {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 1, 2, 2, 1, 0});
    seeds.push_back(mapped);
    Bytes mappedRle = TgaHeader(1, 9, 2, 16, 3, 2, 8, 1);
    mappedRle.insert(mappedRle.end(), {0x1F, 0x80, 0xE0, 0x03, 0x82, 1, 0x02, 0, 1, 0});
    seeds.push_back(mappedRle);
    // 16 bits with one bit of alpha.
    Bytes sixteen = TgaHeader(0, 2, 0, 0, 2, 2, 16, 1);
    sixteen.insert(sixteen.end(), {0x1F, 0x80, 0xE0, 0x03, 0x00, 0x7C, 0xFF, 0xFF});
    seeds.push_back(sixteen);
#elif FUZZ_FORMAT_PNG || FUZZ_FORMAT_JPEG
    for (bool alpha : {false, true})
    {
        Bytes out;
        Sample(5, 3, alpha).Encode(kFormat, out);
        seeds.push_back(out);
        Sample(17, 9, alpha).Encode(kFormat, out);
        seeds.push_back(out);
    }
#else
    for (bool alpha : {false, true})
    {
        Bytes out;
        Sample(5, 3, alpha).Encode(kImageBmp, out);
        seeds.push_back(out);
    }
    // 8 bits with a palette of three, raw and run-length; and a top-down 24-bit one.
    auto header = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colours,
                     uint32_t dataSize)
    {
        const uint32_t offset = 54 + colours * 4;
        Bytes b = {'B', 'M'};
        auto put32 = [&b](uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(v >> (8 * i)));
        };
        put32(offset + dataSize);
        put32(0);
        put32(offset);
        put32(40);
        put32(uint32_t(width));
        put32(uint32_t(height));
        b.insert(b.end(), {1, 0, uint8_t(bits), 0});
        put32(compression);
        put32(dataSize);
        put32(2835);
        put32(2835);
        put32(colours);
        put32(0);
        for (uint32_t i = 0; i < colours; ++i)
            b.insert(b.end(), {uint8_t(i * 90), uint8_t(255 - i * 90), 40, 0});
        return b;
    };
    Bytes eight = header(3, 2, 8, 0, 3, 8);
    eight.insert(eight.end(), {0, 1, 2, 0, 2, 1, 0, 0});
    seeds.push_back(eight);
    Bytes rle8 = header(4, 2, 8, 1, 3, 12);
    rle8.insert(rle8.end(), {4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    seeds.push_back(rle8);
    Bytes topDown = header(2, -2, 24, 0, 0, 16);
    topDown.insert(topDown.end(), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    seeds.push_back(topDown);
    // 1 and 4 bits with palettes, 4 bits run-length, and 16 bits of 5-5-5.
    Bytes one = header(5, 2, 1, 0, 2, 8);
    one.insert(one.end(), {0xA0, 0, 0, 0, 0x50, 0, 0, 0});
    seeds.push_back(one);
    Bytes four = header(3, 2, 4, 0, 3, 8);
    four.insert(four.end(), {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0});
    seeds.push_back(four);
    Bytes rle4 = header(4, 2, 4, 2, 3, 10);
    rle4.insert(rle4.end(), {4, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1});
    seeds.push_back(rle4);
    Bytes sixteen = header(2, 2, 16, 0, 0, 8);
    sixteen.insert(sixteen.end(), {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0xFF, 0x7F});
    seeds.push_back(sixteen);
#endif
    return seeds;
}

bool IsEmptyFolder(const char* path)
{
    DIR* folder = opendir(path);
    if (!folder)
        return false;
    bool empty = true;
    while (dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            empty = false;
    closedir(folder);
    return empty;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* corpus = std::getenv("GRAVOLITH_FUZZ_CORPUS");
    if (!corpus || !IsEmptyFolder(corpus))
        return 0;
    int n = 0;
    for (const Bytes& seed : Seeds())
    {
        const std::string path = std::string(corpus) + "/seed" + std::to_string(n++);
        if (std::FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(seed.data(), 1, seed.size(), file);
            std::fclose(file);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KImage image;
    if (image.Decode(data, size, kFormat))
    {
        if (!KImage::FitsLimits(image.GetWidth(), image.GetHeight()))
            std::abort();
        // Touch every pixel: the buffer must hold exactly the picture.
        unsigned sum = 0;
        const size_t bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4;
        for (size_t i = 0; i < bytes; ++i)
            sum += image.GetPixels()[i];
        std::vector<uint8_t> again;
        if (!image.Encode(kImageTga, again) || sum == 0xFFFFFFFFu)
            std::abort();
    }
    else if (image.GetWidth() != 0)
        std::abort();
    return 0;
}
