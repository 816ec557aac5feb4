// The row kernels every draw of the device ends in: combine a row of source texels (modulated by
// a constant diffuse colour) into a row of the 32-bit target, and the 5-6-5 row conversions.
// Three sets give the same pixels: scalar, SSE2 and AVX2, the best one chosen at run time.
#pragma once

#include "engine/dx/KDxPixel.h"

#include <cstdint>

// dst: X8R8G8B8 pixels, src: A8R8G8B8 texels; count may be 0. dst and src never overlap.
using KDxRowKernel = void (*)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse);

struct KDxKernels
{
    const char* name;
    KDxRowKernel rows[kDxCombineCount];
    void (*expand565)(uint32_t* dst, const uint16_t* src, int32_t count);
    void (*pack565)(uint16_t* dst, const uint32_t* src, int32_t count);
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

// Defined in the vector kernel files; null where the compiler cannot build them.
extern const KDxKernels* const kDxSse2Kernels;
extern const KDxKernels* const kDxAvx2Kernels;
