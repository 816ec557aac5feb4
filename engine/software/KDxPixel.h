// The device's pixel arithmetic, one definition for every path: texel modulation, the blend
// equations and the 16-bit conversions. The row kernels (scalar, SSE2, AVX2) must match these
// bit for bit; the tests hold them to it.
#pragma once

#include "engine/software/KDxTypes.h"

#include <algorithm>
#include <cstdint>

// round(x / 255) for 0 <= x <= 65025; the same multiply-high the vector kernels use.
inline uint32_t DxRound255(uint32_t x)
{
    return ((x + 128) * 257) >> 16;
}

// round(a * b / 255) for bytes.
inline uint32_t DxMul8(uint32_t a, uint32_t b)
{
    return DxRound255(a * b);
}

inline uint32_t DxChannel(uint32_t argb, int shift)
{
    return argb >> shift & 0xFF;
}

constexpr uint32_t kDxWhite = 0xFFFFFFFF;
constexpr uint32_t kDxAlphaMask = 0xFF000000;

// Texture x diffuse, channel by channel, alpha included.
inline uint32_t DxModulate(uint32_t texel, uint32_t diffuse)
{
    if (diffuse == kDxWhite)
        return texel;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= DxMul8(DxChannel(texel, shift), DxChannel(diffuse, shift)) << shift;
    return out;
}

// (a x (256 - weight) + b x weight) / 256 per channel, rounded down; weight 0..255 of b. Both
// bilinear steps, across and then down, use it.
inline uint32_t DxLerp(uint32_t a, uint32_t b, uint32_t weight)
{
    // Two channels at once in the 0x00FF00FF lanes.
    auto pairs = [weight](uint32_t x, uint32_t y)
    { return ((x * (256 - weight) + y * weight) >> 8) & 0x00FF00FF; };
    return pairs(a & 0x00FF00FF, b & 0x00FF00FF) | pairs(a >> 8 & 0x00FF00FF, b >> 8 & 0x00FF00FF) << 8;
}

// The blend factor pairs pictures use get their own kernels; any other pair goes the generic way.
enum KDxCombine : uint8_t
{
    kDxCombineOpaque,        // blending off
    kDxCombineAdditive,      // source alpha, destination alpha (reads 1: targets have no alpha)
    kDxCombineNormal,        // source alpha, 1 - source alpha
    kDxCombinePremultiplied, // one, 1 - source alpha
    kDxCombineShadow,        // zero, 1 - source alpha
    kDxCombineCount,
    kDxCombineGeneric = kDxCombineCount,
};

// result = min(255, round((s x source factor + d x destination factor) / 255)) per channel; the
// special cases below are that equation rearranged so every term stays within 16 bits.
inline uint32_t DxCombinePixel(KDxCombine mode, uint32_t s, uint32_t d)
{
    const uint32_t sa = s >> 24;
    const uint32_t ia = 255 - sa;
    uint32_t out = kDxAlphaMask;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t sc = DxChannel(s, shift);
        const uint32_t dc = DxChannel(d, shift);
        uint32_t c = 0;
        switch (mode)
        {
        case kDxCombineOpaque:
            c = sc;
            break;
        case kDxCombineAdditive:
            c = std::min<uint32_t>(255, dc + DxMul8(sc, sa));
            break;
        case kDxCombineNormal:
            c = DxRound255(sc * sa + dc * ia);
            break;
        case kDxCombinePremultiplied:
            c = std::min<uint32_t>(255, sc + DxMul8(dc, ia));
            break;
        default:
            c = DxMul8(dc, ia);
            break;
        }
        out |= c << shift;
    }
    return out;
}

inline uint32_t DxBlendFactor(KDxBlend factor, uint32_t sourceAlpha)
{
    switch (factor)
    {
    case KDxBlend::Zero:
        return 0;
    case KDxBlend::One:
        return 255;
    case KDxBlend::SourceAlpha:
        return sourceAlpha;
    case KDxBlend::InverseSourceAlpha:
        return 255 - sourceAlpha;
    case KDxBlend::DestinationAlpha:
        return 255; // back buffers have no alpha channel
    case KDxBlend::InverseDestinationAlpha:
        return 0;
    }
    return 0;
}

// The blend equation for any factor pair.
inline uint32_t DxBlendGeneric(KDxBlend source, KDxBlend destination, uint32_t s, uint32_t d)
{
    const uint32_t fs = DxBlendFactor(source, s >> 24);
    const uint32_t fd = DxBlendFactor(destination, s >> 24);
    uint32_t out = kDxAlphaMask;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t x = DxChannel(s, shift) * fs + DxChannel(d, shift) * fd;
        out |= std::min<uint32_t>(255, (x + 127) / 255) << shift;
    }
    return out;
}

// 16-bit formats to A8R8G8B8 by bit replication (0x1F becomes 0xFF).
inline uint32_t DxExpand565(uint32_t p)
{
    const uint32_t r = p >> 11 & 0x1F, g = p >> 5 & 0x3F, b = p & 0x1F;
    return kDxAlphaMask | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

inline uint32_t DxExpand1555(uint32_t p)
{
    const uint32_t r = p >> 10 & 0x1F, g = p >> 5 & 0x1F, b = p & 0x1F;
    return kDxAlphaMask | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

inline uint32_t DxExpand4444(uint32_t p)
{
    return (p >> 12 & 0xF) * 0x11u << 24 | (p >> 8 & 0xF) * 0x11u << 16 | (p >> 4 & 0xF) * 0x11u << 8 |
           (p & 0xF) * 0x11u;
}

// A8R8G8B8 to the 16-bit back buffer: the top bits of each channel, without dithering.
inline uint16_t DxPack565(uint32_t argb)
{
    return static_cast<uint16_t>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}
