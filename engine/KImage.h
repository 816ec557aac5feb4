// A picture decoded to 8-bit red, green, blue, alpha (top row first), and the picture files the
// engine reads and writes: TGA and BMP by our own code, PNG through libpng, JPEG through
// libjpeg. Renderer-neutral: both picture back ends load files and write screenshots with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The values match the screenshot formats of KGraphic.
enum KImageFormat : int32_t
{
    kImageUnknown = -1,
    kImageBmp = 0,
    kImageJpeg = 1,
    kImageTga = 2,
    kImagePng = 3,
};

class KImage
{
public:
    // The one bound on what any reader accepts: files past it are refused before anything is
    // allocated for their pixels. The game's largest picture is about 1.2 million pixels, so a
    // header claiming more than 4096 x 4096 is a bomb, not art.
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(4096) * 4096;
    // What a decoding library may hold for one picture (a progressive JPEG keeps every
    // coefficient of the picture: two bytes a sample, three samples a pixel at most).
    static constexpr int64_t kMaxDecoderBytes = kMaxPixels * 8;
    // Both sides in 1..kMaxSide and the area within kMaxPixels.
    static constexpr bool FitsLimits(int64_t width, int64_t height)
    {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
               width * height <= kMaxPixels;
    }

    // By the lower-cased name: it contains ".tga", ".jpg", ".bmp" or ".png" (tried in that order).
    static int32_t FormatFromName(const char* name);

    // Decodes a whole file held in memory; false (and an empty image) when it cannot.
    bool Decode(const uint8_t* data, size_t size, int32_t format);
    // Reads the file through KFile (archives first, then the disk) and decodes it by its name.
    bool LoadFile(const char* name);

    // Writes the image in a format; without alpha the file holds colour only. JPEG never holds alpha.
    bool Encode(int32_t format, std::vector<uint8_t>& out) const;
    // Encodes and writes the file on disk (created or truncated). False when it cannot.
    bool SaveFile(const char* path, int32_t format) const;

    // A zeroed (transparent black) image; false for a size outside FitsLimits.
    bool Create(int32_t width, int32_t height, bool hasAlpha);
    void Clear();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // The file carried an alpha channel (a TGA or BMP alpha, a PNG alpha or transparency chunk).
    bool HasAlpha() const { return m_hasAlpha; }
    void SetHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }
    // Bits per pixel of the file as stored (8, 16, 24, 32); 32 whenever it carried alpha.
    int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    uint8_t* GetPixels() { return m_pixels.data(); }
    const uint8_t* GetPixels() const { return m_pixels.data(); }
    uint8_t* GetRow(int32_t y) { return m_pixels.data() + size_t(y) * size_t(m_width) * 4; }
    const uint8_t* GetRow(int32_t y) const { return m_pixels.data() + size_t(y) * size_t(m_width) * 4; }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerPixel = 0;
    bool m_hasAlpha = false;
    std::vector<uint8_t> m_pixels;
};
