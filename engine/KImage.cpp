// KImage: choosing the codec by name. Files (read through KFile, written where KFile maps their
// names) are in KImageFile.cpp, so the codecs build on their own for fuzzing.
#include "engine/KImage.h"

#include "engine/KImageCodecs.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

int32_t KImage::FormatFromName(const char* name)
{
    if (!name)
        return kImageUnknown;
    std::string lower = name;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Each extension is searched for anywhere in the name, not just at its end, so "a.png.tga" is
    // TGA and "a.jpeg" is unknown because it does not contain ".jpg".
    if (lower.find(".tga") != std::string::npos)
        return kImageTga;
    if (lower.find(".jpg") != std::string::npos)
        return kImageJpeg;
    if (lower.find(".bmp") != std::string::npos)
        return kImageBmp;
    if (lower.find(".png") != std::string::npos)
        return kImagePng;
    return kImageUnknown;
}

bool KImage::Create(int32_t width, int32_t height, bool hasAlpha)
{
    // Clearing first means a refused size leaves an empty image, never the previous picture.
    Clear();
    if (!FitsLimits(width, height))
        return false;
    // The buffer has four bytes a pixel even without alpha; FitsLimits keeps it at most 64 MiB
    // (16,777,216 pixels).
    m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
    m_width = width;
    m_height = height;
    m_hasAlpha = hasAlpha;
    m_bitsPerPixel = hasAlpha ? 32 : 24;
    return true;
}

void KImage::Clear()
{
    m_pixels.clear();
    // clear alone would keep the capacity; this releases the pixel memory.
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
    m_hasAlpha = false;
}

bool KImage::Decode(const uint8_t* data, size_t size, int32_t format)
{
    Clear();
    if (!data || size == 0)
        return false;
    bool ok = false;
    switch (format)
    {
    case kImageTga:
        ok = imagecodec::DecodeTga(data, size, *this);
        break;
    case kImageBmp:
        ok = imagecodec::DecodeBmp(data, size, *this);
        break;
    case kImagePng:
        ok = imagecodec::DecodePng(data, size, *this);
        break;
    case kImageJpeg:
        ok = imagecodec::DecodeJpeg(data, size, *this);
        break;
    default:
        break;
    }
    if (!ok)
    {
        // A codec can fail after creating the image and filling part of it, as DecodeBmp does on a
        // bad palette index, so the partial picture is dropped.
        Clear();
        return false;
    }
    // A codec that sets alpha through SetHasAlpha after Create chose 24 bits still ends at 32.
    if (m_hasAlpha)
        m_bitsPerPixel = 32;
    return true;
}

bool KImage::Encode(int32_t format, std::vector<uint8_t>& out) const
{
    // Emptied first, so an empty image or an unknown format returns false with nothing in out.
    out.clear();
    if (m_width < 1 || m_height < 1)
        return false;
    switch (format)
    {
    case kImageTga:
        return imagecodec::EncodeTga(*this, out);
    case kImageBmp:
        return imagecodec::EncodeBmp(*this, out);
    case kImagePng:
        return imagecodec::EncodePng(*this, out);
    case kImageJpeg:
        return imagecodec::EncodeJpeg(*this, out);
    default:
        return false;
    }
}
