// The row kernels every draw of the device ends in: combine a row of source texels (modulated by
// a constant diffuse colour) into a row of the 32-bit target, and the 5-6-5 row conversions.
// Three sets give the same pixels: scalar, SSE2 and AVX2, the best one chosen at run time.
#pragma once

#include "engine/software/KDxPixel.h"

#include <cstdint>

// dst: X8R8G8B8 pixels, src: A8R8G8B8 texels; count may be 0. dst and src never overlap.
using KDxRowKernel = void (*)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse);

// The two bilinear steps of a zoomed, unturned picture, whose columns read the same texels and
// weights on every row. Across: dst[i] = DxLerp(texels[left[i]], texels[right[i]], weight),
// weights[i] holding the weight in both 16-bit halves, on a texel row of rowLength texels.
// Down: dst[i] = DxLerp(top[i], bottom[i], weight) with one weight 0..255.
using KDxLerpAcross = void (*)(uint32_t* dst, const uint32_t* texels, int32_t rowLength, const int32_t* left,
                               const int32_t* right, const uint32_t* weights, int32_t count);
using KDxLerpDown = void (*)(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                             int32_t count);

// Bilinear samples along a span whose every texel read lies inside the texture (both texels
// across and both rows down): u and v in 16.16 texels, half a texel back already; the two
// DxLerp steps, across then down.
using KDxSampleLinear = void (*)(uint32_t* dst, const uint32_t* texels, int32_t stride, int64_t u, int64_t v,
                                 int64_t du, int64_t dv, int32_t count);

struct KDxKernels
{
    const char* name;
    KDxRowKernel rows[kDxCombineCount];
    void (*expand565)(uint32_t* dst, const uint16_t* src, int32_t count);
    void (*pack565)(uint16_t* dst, const uint32_t* src, int32_t count);
    KDxLerpAcross lerpAcross;
    KDxLerpDown lerpDown;
    KDxSampleLinear sampleLinear;
};

enum class KDxKernelSet : uint8_t
{
    Scalar,
    Sse2,
    Avx2,
};

// Null when this processor cannot run the set.
const KDxKernels* DxGetKernels(KDxKernelSet set);
KDxKernelSet DxBestKernelSet();

// The scalar rows, also the tails of the vector ones.
void DxScalarRow(KDxCombine mode, uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse);
void DxScalarExpand565(uint32_t* dst, const uint16_t* src, int32_t count);
void DxScalarPack565(uint16_t* dst, const uint32_t* src, int32_t count);
void DxScalarLerpAcross(uint32_t* dst, const uint32_t* texels, int32_t rowLength, const int32_t* left,
                        const int32_t* right, const uint32_t* weights, int32_t count);
void DxScalarLerpDown(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                      int32_t count);
void DxScalarSampleLinear(uint32_t* dst, const uint32_t* texels, int32_t stride, int64_t u, int64_t v,
                          int64_t du, int64_t dv, int32_t count);

// Defined in the vector kernel files; null where the compiler cannot build them.
extern const KDxKernels* const kDxSse2Kernels;
extern const KDxKernels* const kDxAvx2Kernels;
