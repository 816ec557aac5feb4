// Windows bitmaps: 1, 4 and 8 bits with a palette (4 and 8 also run-length encoded), 16, 24 and
// 32 bits (with or without channel masks), bottom-up or top-down; and the writer for screenshots.
#include "engine/KImageCodecs.h"

#include <bit>
#include <limits>

namespace imagecodec
{
namespace
{
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

// One channel of a 16- or 32-bit value under a contiguous mask, widened to 8 bits by repeating
// its bits (5 bits 11100 read as 11100111), as common tools read these files.
struct Channel
{
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    // shift is the count of trailing zero bits and width the count of set bits: mask 0x03E0 gives
    // shift 5, width 5; a zero mask keeps width 0.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        shift = std::countr_zero(m);
        width = std::popcount(m);
    }
    uint8_t Of(uint32_t value) const
    {
        if (!width)
            return 0;
        const uint32_t v = (value & mask) >> shift;
        // Wider channels keep their top 8 bits: a 10-bit value 0x3FF gives 0xFF.
        if (width >= 8)
            return uint8_t(v >> (width - 8));
        uint32_t out = 0;
        int filled = 0;
        // This repeats v until at least 8 bits are filled, then drops the surplus low bits: 5-bit
        // 28 becomes 924 with 10 bits filled, shifted right by 2 to 231.
        for (; filled < 8; filled += width)
            out = out << width | v;
        return uint8_t(out >> (filled - 8));
    }
};

// Run-length encoded 8-bit or 4-bit rows, bottom row first. Pixels the runs skip keep palette
// entry 0. A 4-bit run alternates the two indices of its byte, high nibble first.
bool DecodeRle(const uint8_t* p, size_t size, uint32_t bits, const uint8_t (*palette)[3],
               uint32_t paletteSize, KImage& image)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // Every pixel starts as opaque palette entry 0, because Create left the bytes zeroed and the
    // runs need not reach every pixel.
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* out = image.GetRow(y);
        for (int32_t x = 0; x < width; ++x, out += 4)
        {
            out[0] = palette[0][0];
            out[1] = palette[0][1];
            out[2] = palette[0][2];
            out[3] = 255;
        }
    }
    auto put = [&](int32_t x, int32_t row, uint8_t index) -> bool
    {
        // A bad index fails the whole decode, but a position past the right edge or above the top
        // is only dropped, so runs that overshoot the picture still decode.
        if (index >= paletteSize)
            return false;
        if (x < width && row < height)
        {
            uint8_t* out = image.GetRow(height - 1 - row) + size_t(x) * 4;
            out[0] = palette[index][0];
            out[1] = palette[index][1];
            out[2] = palette[index][2];
        }
        return true;
    };
    // In 4-bit data an even k takes the high nibble and an odd k the low one: byte 0x3A over three
    // pixels gives indices 3, 10, 3.
    auto indexOf = [bits](uint8_t value, int k) -> uint8_t
    { return bits == 8 ? value : uint8_t(k & 1 ? value & 0x0F : value >> 4); };
    size_t i = 0;
    int32_t x = 0;
    int32_t row = 0;
    // Each record is two bytes, a count and a value; a zero count makes the value an escape code.
    while (i + 1 < size)
    {
        const uint8_t count = p[i];
        const uint8_t value = p[i + 1];
        i += 2;
        if (count > 0)
        {
            for (int k = 0; k < count; ++k)
                if (!put(x++, row, indexOf(value, k)))
                    return false;
            continue;
        }
        if (value == 0) // end of line
        {
            x = 0;
            // row may reach height, one line above the top, so a file that ends its last line
            // before the end-of-bitmap mark still decodes; any further line fails.
            if (++row > height)
                return false;
        }
        else if (value == 1) // end of bitmap
            return true;
        else if (value == 2) // move right and up
        {
            if (size - i < 2)
                return false;
            x += p[i];
            row += p[i + 1];
            i += 2;
            if (row > height)
                return false;
        }
        else // a literal run, padded to a whole number of 16-bit words
        {
            // One byte holds one index at 8 bits and two at 4 bits, so 5 indices at 4 bits take 3
            // bytes.
            const size_t bytes = bits == 8 ? value : (size_t(value) + 1) / 2;
            if (size - i < bytes)
                return false;
            for (int k = 0; k < value; ++k)
                if (!put(x++, row, indexOf(p[i + size_t(bits == 8 ? k : k / 2)], k)))
                    return false;
            // An odd byte count skips one pad byte: 3 bytes advance i by 4.
            i += bytes + (bytes & 1);
        }
        // Each record moves x by at most 255, so this check keeps x below width + 511 on a line
        // that is never ended.
        if (x > width + 255)
            return false;
    }
    return false; // no end-of-bitmap mark: truncated
}

// The palette index of pixel x of a row of 1, 4 or 8 bits a pixel, leftmost pixel in the high bits.
uint8_t PackedIndex(const uint8_t* row, int64_t x, uint32_t bits)
{
    switch (bits)
    {
    case 1:
        return uint8_t((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return uint8_t(x & 1 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    default:
        return row[x];
    }
}
} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, KImage& image)
{
    // 26 bytes is the 14-byte file header plus the 12-byte core header, the smallest header
    // accepted.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t pixelOffset = ReadU32(data + 10);
    const uint32_t headerSize = ReadU32(data + 14);
    if (headerSize < 12 || headerSize > size - 14)
        return false;
    const uint8_t* header = data + 14;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = kBiRgb;
    uint32_t coloursUsed = 0;
    size_t paletteEntry = 4;
    // The 12-byte form has 16-bit sides and 3-byte palette entries; its height is still read
    // signed, so it can be top-down.
    if (headerSize == 12)
    {
        width = ReadU16(header + 4);
        height = int16_t(ReadU16(header + 6));
        bits = ReadU16(header + 10);
        paletteEntry = 3;
    }
    else
    {
        if (headerSize < 40)
            return false;
        // Width is read signed too, so a negative width fails FitsLimits instead of becoming huge.
        width = int32_t(ReadU32(header + 4));
        height = int32_t(ReadU32(header + 8));
        bits = ReadU16(header + 14);
        compression = ReadU32(header + 16);
        coloursUsed = ReadU32(header + 32);
    }
    const bool topDown = height < 0;
    // The sides are 64-bit, so negating the most negative 32-bit height gives 2147483648 without
    // overflow, and FitsLimits then refuses it.
    if (topDown)
        height = -height;
    if (!KImage::FitsLimits(width, height))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const bool runLength = (compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4);
    // Accepted here: no compression at any depth, bitfields at 16 or 32 bits, and RLE at its own
    // depth only when bottom-up.
    if (compression != kBiRgb && !(compression == kBiBitfields && (bits == 16 || bits == 32)) &&
        !(runLength && !topDown))
        return false;

    // Channel masks: after a 40-byte header, or inside the larger ones. 16 bits without masks
    // are 5-5-5.
    size_t tableOffset = 14 + headerSize;
    // The default masks for 32 bits put red, green, blue and alpha in bits 16-23, 8-15, 0-7 and
    // 24-31 of the value read.
    Channel red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alpha(0xFF000000);
    if (bits == 16)
    {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
        alpha = Channel(0);
    }
    bool alphaFromMask = false;
    if (compression == kBiBitfields)
    {
        // Headers of 52 bytes or more hold the masks at offset 40; a 40-byte header is followed by
        // 12 bytes of masks; headers of 41 to 51 bytes are refused.
        const uint8_t* masks = header + 40;
        if (headerSize == 40)
        {
            if (size - tableOffset < 12)
                return false;
            masks = data + tableOffset;
            tableOffset += 12;
        }
        else if (headerSize < 52)
            return false;
        red = Channel(ReadU32(masks));
        green = Channel(ReadU32(masks + 4));
        blue = Channel(ReadU32(masks + 8));
        alpha = Channel(headerSize >= 56 ? ReadU32(header + 52) : 0);
        // A mask shifted down to bit 0 is one run of ones exactly when adding 1 shares no bit with
        // it: 0x1F & 0x20 is 0, but 0x5 & 0x6 is 4.
        for (const Channel* c : {&red, &green, &blue, &alpha})
            if (c->mask && ((c->mask >> c->shift) & ((c->mask >> c->shift) + 1)) != 0)
                return false; // masks must be contiguous runs of bits
        alphaFromMask = alpha.mask != 0;
    }

    uint8_t palette[256][3] = {};
    uint32_t paletteSize = 0;
    if (bits <= 8)
    {
        // Without a colours-used count the palette is full, for example 16 entries at 4 bits;
        // dividing the remaining bytes avoids a product, and more than 256 entries are refused.
        paletteSize = coloursUsed ? coloursUsed : 1u << bits;
        if (paletteSize > 256 || tableOffset > size || (size - tableOffset) / paletteEntry < paletteSize)
            return false;
        for (uint32_t i = 0; i < paletteSize; ++i)
        {
            const uint8_t* e = data + tableOffset + i * paletteEntry;
            palette[i][0] = e[2];
            palette[i][1] = e[1];
            palette[i][2] = e[0];
        }
    }

    if (runLength)
    {
        if (pixelOffset > size || size - pixelOffset < 2 ||
            !image.Create(int32_t(width), int32_t(height), false))
            return false;
        return DecodeRle(data + pixelOffset, size - pixelOffset, bits, palette, paletteSize, image);
    }

    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stride 16, but the last row
    // needs only its 15, so 5 x 3 needs 16 * 2 + 15 = 47 bytes.
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    const size_t lastRow = (size_t(width) * bits + 7) / 8;
    // Dividing rather than multiplying keeps this check free of overflow.
    if (pixelOffset > size || size - pixelOffset < lastRow ||
        (size - pixelOffset - lastRow) / stride < size_t(height - 1))
        return false;

    // A 32-bit bitmap without masks keeps alpha in its fourth byte only when some pixel uses it;
    // otherwise that byte is padding.
    bool hasAlpha = alphaFromMask;
    if (bits == 32 && compression == kBiRgb)
    {
        for (int64_t row = 0; row < height && !hasAlpha; ++row)
        {
            const uint8_t* p = data + pixelOffset + size_t(row) * stride;
            for (int64_t x = 0; x < width; ++x)
                if (p[x * 4 + 3])
                {
                    hasAlpha = true;
                    break;
                }
        }
    }

    if (!image.Create(int32_t(width), int32_t(height), hasAlpha))
        return false;
    for (int64_t row = 0; row < height; ++row)
    {
        const uint8_t* p = data + pixelOffset + size_t(row) * stride;
        uint8_t* out = image.GetRow(int32_t(topDown ? row : height - 1 - row));
        for (int64_t x = 0; x < width; ++x, out += 4)
        {
            if (bits <= 8)
            {
                const uint8_t index = PackedIndex(p, x, bits);
                // Create has already run, so this failure leaves a partial picture, which
                // KImage::Decode clears.
                if (index >= paletteSize)
                    return false;
                out[0] = palette[index][0];
                out[1] = palette[index][1];
                out[2] = palette[index][2];
                out[3] = 255;
            }
            else if (bits == 24)
            {
                out[0] = p[x * 3 + 2];
                out[1] = p[x * 3 + 1];
                out[2] = p[x * 3];
                out[3] = 255;
            }
            else
            {
                const uint32_t v = bits == 16 ? ReadU16(p + x * 2) : ReadU32(p + x * 4);
                out[0] = red.Of(v);
                out[1] = green.Of(v);
                out[2] = blue.Of(v);
                // Alpha comes from its mask when bitfields gave one, or from the fourth byte when
                // the scan found it used; otherwise it is 255.
                out[3] = hasAlpha ? alpha.Of(v) : 255;
            }
        }
    }
    return true;
}

bool EncodeBmp(const KImage& image, std::vector<uint8_t>& out)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    const bool alpha = image.HasAlpha();
    const uint32_t bits = alpha ? 32 : 24;
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    // Alpha needs the channel masks of the larger header.
    const uint32_t headerSize = alpha ? 108 : 40;
    const uint64_t pixelBytes = uint64_t(stride) * uint64_t(height);
    const uint64_t fileSize = 14 + headerSize + pixelBytes;
    // The check comes before anything is written, so the 32-bit size field can hold the file and
    // out is left untouched on failure.
    if (width < 1 || height < 1 || fileSize > std::numeric_limits<uint32_t>::max())
        return false;
    out.clear();
    out.reserve(size_t(fileSize));
    out.push_back('B');
    out.push_back('M');
    PutU32(out, uint32_t(fileSize));
    PutU32(out, 0);
    PutU32(out, 14 + headerSize);
    PutU32(out, headerSize);
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height)); // bottom-up
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, alpha ? kBiBitfields : kBiRgb);
    PutU32(out, uint32_t(pixelBytes));
    PutU32(out, 2835); // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    if (alpha)
    {
        // These sit at header offsets 40 to 52, where DecodeBmp reads the masks and, since 108 is
        // at least 56, the alpha mask too.
        PutU32(out, 0x00FF0000);
        PutU32(out, 0x0000FF00);
        PutU32(out, 0x000000FF);
        PutU32(out, 0xFF000000);
        PutU32(out, 0x73524742);        // 'sRGB'
        out.resize(out.size() + 48, 0); // end points and gamma, unused for sRGB
    }
    for (int32_t y = height - 1; y >= 0; --y)
    {
        const uint8_t* row = image.GetRow(y);
        const size_t start = out.size();
        for (int32_t x = 0; x < width; ++x, row += 4)
        {
            out.push_back(row[2]);
            out.push_back(row[1]);
            out.push_back(row[0]);
            if (alpha)
                out.push_back(row[3]);
        }
        // Each row is zero-padded to the stride: 5 pixels at 24 bits write 15 bytes plus 1.
        out.resize(start + stride, 0);
    }
    return true;
}
} // namespace imagecodec
