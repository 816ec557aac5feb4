// The device's rasterizer: turns screen-space triangles, rectangles, lines and points into
// spans and spans into pixels, with pixel centres on integer coordinates and the top-left fill
// rule. Only KDxDevice uses it; the device hands it its states once per draw.
#pragma once

#include "engine/software/KDxKernels.h"
#include "engine/software/KDxSurface.h"

#include <cstdint>
#include <vector>

// A vertex after the transforms: position in 1/256 pixel, the attributes as given.
struct KDxScreenVertex
{
    int64_t x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t diffuse = 0;
};

constexpr int64_t kDxSubPixel = 256;
// Vertices beyond about a million pixels from the origin are not drawn.
constexpr int64_t kDxMaxCoordinate = int64_t(1) << 28;

struct KDxDrawSetup
{
    KDxSurface* target = nullptr;
    KDxRect clip;
    KDxSurface* texture = nullptr;
    KDxFilter magFilter = KDxFilter::Point;
    KDxFilter minFilter = KDxFilter::Point;
    KDxAddress addressU = KDxAddress::Wrap;
    KDxAddress addressV = KDxAddress::Wrap;
    bool blend = false;
    KDxBlend source = KDxBlend::One;
    KDxBlend destination = KDxBlend::Zero;
    KDxCull cull = KDxCull::None;
    const KDxKernels* kernels = nullptr;
    // Off: every pixel goes through the general span path with the scalar kernels.
    bool fastPaths = true;
};

class KDxRasterizer
{
public:
    // Takes the states of the next primitives; the surfaces must outlive the draw.
    void Begin(const KDxDrawSetup& setup);
    void Triangle(const KDxScreenVertex& a, const KDxScreenVertex& b, const KDxScreenVertex& c);
    // The two triangles (a, b, c) and (b, d, c) when together they are an axis-aligned rectangle
    // with one affine mapping; false (nothing drawn) otherwise.
    bool Rectangle(const KDxScreenVertex& a, const KDxScreenVertex& b, const KDxScreenVertex& c,
                   const KDxScreenVertex& d);
    void Line(const KDxScreenVertex& a, const KDxScreenVertex& b);
    void Point(const KDxScreenVertex& a);

private:
    struct Plane
    {
        double x0 = 0, y0 = 0, value = 0, dx = 0, dy = 0;
        double At(double x, double y) const { return value + dx * (x - x0) + dy * (y - y0); }
    };
    struct Attributes
    {
        Plane u, v;
        Plane color[4]; // shifts 0, 8, 16, 24 of the ARGB word
        bool shaded = false;
        uint32_t diffuse = 0;
        KDxFilter filter = KDxFilter::Point;
    };
    struct Span
    {
        int64_t u = 0, v = 0, du = 0, dv = 0; // 16.16 texels; linear filtering starts half a texel back
        int64_t color[4] = {}, dcolor[4] = {};
    };

    bool MakeAttributes(const KDxScreenVertex& a, const KDxScreenVertex& b, const KDxScreenVertex& c,
                        Attributes& out) const;
    Span SpanAt(const Attributes& attributes, int32_t x, int32_t y) const;
    void DrawSpan(const Attributes& attributes, int32_t y, int32_t x, int32_t count, const Span& span);
    bool DrawSpanFast(const Attributes& attributes, int32_t y, int32_t x, int32_t count, const Span& span);
    void Sample(const Attributes& attributes, int32_t count, const Span& span, uint32_t* out) const;
    // Where a row's source comes from: the texture's texels (white without a texture), one
    // colour, or texels modulated by Gouraud colour.
    enum class RowSource : uint8_t
    {
        Texels,
        Colour,
        Shaded,
    };
    void WriteRow(int32_t y, int32_t x, int32_t count, const uint32_t* source, uint32_t diffuse,
                  RowSource kind);
    bool Overwrites(RowSource kind, const uint32_t* source, uint32_t diffuse);
    bool DrawRectangleFast(const Attributes& attributes, const KDxRect& area);
    bool DrawRectangleScaled(const Attributes& attributes, const KDxRect& area);
    const uint32_t* AcrossRow(int32_t textureRow, int32_t width);
    const uint32_t* ConstantRow(uint32_t color);

    KDxDrawSetup m_setup;
    KDxCombine m_combine = kDxCombineOpaque;
    const uint32_t* m_texels = nullptr;
    int8_t m_texelsOpaque = -1; // every texel of the draw's texture has alpha 255; -1 not known yet
    int32_t m_textureWidth = 0, m_textureHeight = 0, m_texelStride = 0;
    std::vector<uint32_t> m_source;   // sampled texels of one span
    std::vector<uint32_t> m_expanded; // a 16-bit target row as A8R8G8B8
    std::vector<uint32_t> m_constant; // a row of one colour for untextured spans
    uint32_t m_constantColor = 0;
    // A zoomed, unturned rectangle: each column's texel pair and weight, and the last two texel
    // rows lerped across, by texture row (-1: none).
    std::vector<int32_t> m_columnLeft, m_columnRight;
    std::vector<uint32_t> m_columnWeight;
    std::vector<uint32_t> m_across[2];
    int32_t m_acrossRow[2] = {-1, -1};
    int m_acrossNext = 0;
};
