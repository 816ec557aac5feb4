// Truevision TGA: colour-mapped, true-colour and grey, uncompressed or run-length encoded, either
// origin; and the uncompressed writer used for screenshots.
#include "engine/KImageCodecs.h"

#include <array>

namespace imagecodec
{
namespace
{
// Values of the header's image-type byte.
enum TgaType : uint8_t
{
    kTgaMapped = 1,
    kTgaTrueColour = 2,
    kTgaGrey = 3,
    kTgaRle = 8, // added to the three above
};

using Rgba = std::array<uint8_t, 4>;

// One stored value (palette entry or pixel) of 15, 16, 24 or 32 bits as red, green, blue, alpha.
Rgba ColourOf(const uint8_t* p, int bits, bool alphaBit)
{
    switch (bits)
    {
    case 15:
    case 16:
    {
        const uint32_t v = ReadU16(p);
        const uint8_t alpha = alphaBit && !(v & 0x8000) ? 0 : 255;
        return {Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), alpha};
    }
    case 24:
        return {p[2], p[1], p[0], 255};
    default:
        return {p[2], p[1], p[0], p[3]};
    }
}
} // namespace

bool DecodeTga(const uint8_t* data, size_t size, KImage& image)
{
    // The fixed header is 18 bytes; the fields below are read from it.
    if (size < 18)
        return false;
    const uint8_t idLength = data[0];
    const uint8_t mapType = data[1];
    const uint8_t type = data[2];
    const uint32_t mapFirst = ReadU16(data + 3);
    const uint32_t mapLength = ReadU16(data + 5);
    const int mapBits = data[7];
    const int32_t width = ReadU16(data + 12);
    const int32_t height = ReadU16(data + 14);
    const int depth = data[16];
    const uint8_t descriptor = data[17];
    // Types 9 to 11 are the run-length forms of 1 to 3; any other value fails in the switch,
    // including 8, whose base is 0.
    const bool rle = type >= kTgaRle;
    const uint8_t baseType = uint8_t(rle ? type - kTgaRle : type);

    if (!KImage::FitsLimits(width, height))
        return false;
    // A colour map may also accompany true-colour or grey data; it is then only skipped.
    if (mapType > 1 || (baseType == kTgaMapped && mapType != 1))
        return false;
    switch (baseType)
    {
    case kTgaMapped:
        if (depth != 8 && depth != 16)
            return false;
        break;
    case kTgaTrueColour:
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
            return false;
        break;
    case kTgaGrey:
        if (depth != 8 && depth != 16)
            return false;
        break;
    default:
        return false;
    }
    // The descriptor's low four bits are the alpha bits per pixel.
    const int alphaBits = descriptor & 0x0F;
    // Bytes per stored pixel: 15 bits rounds up to 2.
    const size_t pixelBytes = size_t(depth + 7) / 8;

    size_t offset = 18 + size_t(idLength);
    std::vector<Rgba> palette;
    // For mapped images this is replaced below by what the palette entries hold.
    bool hasAlpha = (baseType == kTgaTrueColour && depth == 32) || (baseType == kTgaGrey && depth == 16) ||
                    (baseType == kTgaTrueColour && depth == 16 && alphaBits == 1);
    if (mapType == 1)
    {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return false;
        const size_t entryBytes = size_t(mapBits + 7) / 8;
        // entryBytes is at least 2 because mapBits was checked; dividing avoids overflow in
        // mapLength * entryBytes.
        if (offset > size || (size - offset) / entryBytes < mapLength)
            return false;
        if (baseType == kTgaMapped)
        {
            palette.reserve(mapLength);
            const bool entryAlphaBit = mapBits == 16 && alphaBits == 1;
            for (uint32_t i = 0; i < mapLength; ++i)
                palette.push_back(ColourOf(data + offset + i * entryBytes, mapBits, entryAlphaBit));
            hasAlpha = mapBits == 32 || entryAlphaBit;
        }
        offset += mapLength * entryBytes;
    }
    if (offset > size)
        return false;

    // Refuse files too short for the pixels they claim before allocating for them: a raw file
    // needs every pixel's bytes, a run-length one at least one packet per 128 pixels.
    const size_t pixelCount = size_t(width) * size_t(height);
    const size_t available = size - offset;
    // A raw 100 x 100 file at 24 bits needs 30000 bytes after the header, id and map.
    if (!rle && available / pixelBytes < pixelCount)
        return false;
    // Each packet covers at most 128 pixels and holds at least a header byte and one pixel. A 100
    // x 100 file at 24 bits therefore needs at least 79 packets of 4 bytes, 316 bytes.
    if (rle && available / (1 + pixelBytes) < (pixelCount + 127) / 128)
        return false;

    if (!image.Create(width, height, hasAlpha))
        return false;

    // Descriptor bit 5 means the first stored row is the top; bit 4 means each row is stored right
    // to left.
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightFirst = (descriptor & 0x10) != 0;
    const bool pixelAlphaBit = depth == 16 && alphaBits == 1;
    // Turns the index-th stored pixel into an image position. It returns false on a palette index
    // outside the map, which fails the whole decode.
    auto store = [&](size_t index, const uint8_t* p) -> bool
    {
        Rgba c;
        if (baseType == kTgaMapped)
        {
            const uint32_t value = depth == 8 ? p[0] : ReadU16(p);
            // The first comparison makes the unsigned subtraction safe.
            if (value < mapFirst || value - mapFirst >= palette.size())
                return false;
            c = palette[value - mapFirst];
        }
        else if (baseType == kTgaGrey)
            c = {p[0], p[0], p[0], depth == 16 ? p[1] : uint8_t(255)};
        else
            c = ColourOf(p, depth, pixelAlphaBit);
        // With width 10, index 23 is column 3, row 2; with the default bottom-left origin, it
        // lands on y = height - 3.
        const int32_t column = int32_t(index % size_t(width));
        const int32_t row = int32_t(index / size_t(width));
        const int32_t x = rightFirst ? width - 1 - column : column;
        const int32_t y = topFirst ? row : height - 1 - row;
        uint8_t* out = image.GetRow(y) + size_t(x) * 4;
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        out[3] = c[3];
        return true;
    };

    const uint8_t* p = data + offset;
    const uint8_t* end = data + size;
    if (!rle)
    {
        for (size_t i = 0; i < pixelCount; ++i, p += pixelBytes)
            if (!store(i, p))
                return false;
        return true;
    }
    // Packets may run across rows.
    size_t i = 0;
    while (i < pixelCount)
    {
        if (p >= end)
            return false;
        const uint8_t header = *p++;
        const size_t count = size_t(header & 0x7F) + 1;
        // A packet may not run past the last pixel, so store never writes outside the image.
        if (count > pixelCount - i)
            return false;
        // The high bit marks a run: one stored value repeated count times. Otherwise count raw
        // values follow.
        if (header & 0x80)
        {
            if (size_t(end - p) < pixelBytes)
                return false;
            for (size_t k = 0; k < count; ++k)
                if (!store(i++, p))
                    return false;
            // A run's single value is skipped only once, after all its copies are stored.
            p += pixelBytes;
        }
        else
        {
            if (size_t(end - p) / pixelBytes < count)
                return false;
            for (size_t k = 0; k < count; ++k, p += pixelBytes)
                if (!store(i++, p))
                    return false;
        }
    }
    return true;
}

bool EncodeTga(const KImage& image, std::vector<uint8_t>& out)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // The sizes must fit the header's 16-bit fields.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;
    const bool alpha = image.HasAlpha();
    out.assign(18, 0);
    // True-colour with no colour map and no id field; the other header bytes stay zero.
    out[2] = kTgaTrueColour;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = alpha ? 32 : 24;
    out[17] = alpha ? 8 : 0; // bottom-left origin
    out.reserve(out.size() + size_t(width) * size_t(height) * (alpha ? 4 : 3));
    // Rows are written bottom first to match that origin.
    for (int32_t y = height - 1; y >= 0; --y)
    {
        const uint8_t* row = image.GetRow(y);
        for (int32_t x = 0; x < width; ++x, row += 4)
        {
            // Stored in the file's blue, green, red (and alpha) order.
            out.push_back(row[2]);
            out.push_back(row[1]);
            out.push_back(row[0]);
            if (alpha)
                out.push_back(row[3]);
        }
    }
    return true;
}
} // namespace imagecodec
