// The vocabulary of the software device: pixel formats, the pre-lit vertex, matrices, states.
// Shared by the device, its surfaces and the two back-end classes that drive it.
#pragma once

#include <cstdint>

enum class KDxFormat : uint8_t
{
    A8R8G8B8, // textures, grabs
    X8R8G8B8, // the 32-bit back buffer; the top byte is written as 0xFF
    A4R4G4B4, // textures with alpha, not high quality
    X1R5G5B5, // textures without alpha, not high quality
    R5G6B5,   // the 16-bit back buffer
};

inline int DxBytesPerPixel(KDxFormat format)
{
    return format == KDxFormat::A8R8G8B8 || format == KDxFormat::X8R8G8B8 ? 4 : 2;
}

// Result codes of the device calls that can fail.
enum class KDxResult : uint8_t
{
    Ok,
    SurfaceLost,
    InvalidCall,
    OutOfMemory,
};

// A pre-lit vertex: position, a reserved word, diffuse and specular ARGB, one texture pair.
struct KDxVertex
{
    float x = 0, y = 0, z = 0;
    uint32_t reserved = 0;
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t specular = 0;
    float u = 0, v = 0;
};

// Row-vector matrices: a point p is transformed as p * M, so A * B applies A first.
struct KDxMatrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static KDxMatrix Identity() { return {}; }
    static KDxMatrix Translation(float x, float y, float z);
    static KDxMatrix Scaling(float x, float y, float z);
    // Counter-clockwise by degrees with y up.
    static KDxMatrix RotationZ(float degrees);
    // Orthographic, width by height centred on the origin, depth zNear..zFar mapped to 0..1.
    static KDxMatrix Orthographic(float width, float height, float zNear, float zFar);
    KDxMatrix operator*(const KDxMatrix& other) const;
    bool IsIdentity() const;
};

enum class KDxTransform : uint8_t
{
    World,
    View,
    Projection,
};

enum class KDxPrimitive : uint8_t
{
    PointList,
    LineList,
    TriangleList,
    TriangleStrip,
};

struct KDxViewport
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

struct KDxRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class KDxBlend : uint32_t
{
    Zero,
    One,
    SourceAlpha,
    InverseSourceAlpha,
    DestinationAlpha,
    InverseDestinationAlpha,
};

enum class KDxCull : uint32_t
{
    None,
    Clockwise,
    CounterClockwise,
};

// Render states. Those the device has only one way of doing accept just that value.
enum class KDxRenderState : uint8_t
{
    AlphaBlend,         // bool
    SourceBlend,        // KDxBlend
    DestinationBlend,   // KDxBlend
    Cull,               // KDxCull
    Lighting,           // only off: vertices are pre-lit
    DepthTest,          // only off: there is no depth buffer
    VertexColor,        // only on: the diffuse colour comes from the vertex
    TexturePerspective, // either: projections are affine
    AlphaTest,          // only off
    Dither,             // only off
    Clipping,           // only on: everything is clipped to the viewport
    AntiAlias,          // only off
    EdgeAntiAlias,      // only off
    Count,
};

enum class KDxFilter : uint32_t
{
    Point,
    Linear,
};

enum class KDxAddress : uint32_t
{
    Wrap,
    Clamp,
};

// How texture stage 0 makes a colour or an alpha from the texture and the vertex colour. The
// device only modulates (texture x diffuse; the diffuse alone when no texture is set).
enum class KDxStageOp : uint32_t
{
    Modulate,
};

enum class KDxStageState : uint8_t
{
    ColorOp,   // KDxStageOp
    AlphaOp,   // KDxStageOp
    AddressU,  // KDxAddress
    AddressV,  // KDxAddress
    Address,   // both U and V
    MagFilter, // KDxFilter
    MinFilter, // KDxFilter
};

inline uint32_t DxArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}
