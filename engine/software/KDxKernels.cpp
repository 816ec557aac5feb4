// The scalar row kernels (the reference the vector sets must match) and the choice of set.
#include "engine/software/KDxKernels.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Each texel is modulated by the diffuse colour, and DxCombinePixel then mixes it into the target
// pixel; kMode is fixed at compile time. The opaque and pre-multiplied modes write even fully
// transparent texels.
template <KDxCombine kMode>
void ScalarRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t s = DxModulate(src[i], diffuse);
        // A transparent texel leaves the pixel as it was in every mode but pre-multiplied.
        if (kMode != kDxCombineOpaque && kMode != kDxCombinePremultiplied && (s >> 24) == 0)
            continue;
        dst[i] = DxCombinePixel(kMode, s, dst[i]);
    }
}

// DxScalarRow indexes rows by KDxCombine value, so the instantiations must stay in the
// enumerators' order.
const KDxKernels kScalarKernels = {
    "scalar",
    {ScalarRow<kDxCombineOpaque>, ScalarRow<kDxCombineAdditive>, ScalarRow<kDxCombineNormal>,
     ScalarRow<kDxCombinePremultiplied>, ScalarRow<kDxCombineShadow>},
    DxScalarExpand565,
    DxScalarPack565,
    DxScalarLerpAcross,
    DxScalarLerpDown,
    DxScalarSampleLinear,
};

// Uses the GCC/Clang builtin on x86; other processors report no AVX2.
bool CpuHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
} // namespace

void DxScalarRow(KDxCombine mode, uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse)
{
    kScalarKernels.rows[mode](dst, src, count, diffuse);
}

void DxScalarExpand565(uint32_t* dst, const uint16_t* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = DxExpand565(src[i]);
}

void DxScalarPack565(uint16_t* dst, const uint32_t* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = DxPack565(src[i]);
}

// The scalar version does not use rowLength, and it reads only the low byte of each weights entry.
void DxScalarLerpAcross(uint32_t* dst, const uint32_t* texels, int32_t, const int32_t* left,
                        const int32_t* right, const uint32_t* weights, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = DxLerp(texels[left[i]], texels[right[i]], weights[i] & 0xFF);
}

void DxScalarLerpDown(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                      int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = DxLerp(top[i], bottom[i], weight);
}

// u and v carry 16 fraction bits: the integer part picks the texel and the top 8 fraction bits
// give the weight. For u = 0x18000 (1.5 texels) the column is 1 and fu is 128, an even mix of
// columns 1 and 2. Each sample also reads one texel right and one row down.
void DxScalarSampleLinear(uint32_t* dst, const uint32_t* texels, int32_t stride, int64_t u, int64_t v,
                          int64_t du, int64_t dv, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        const uint32_t* row = texels + (v >> 16) * stride + (u >> 16);
        const uint32_t fu = static_cast<uint32_t>(u >> 8) & 0xFF, fv = static_cast<uint32_t>(v >> 8) & 0xFF;
        dst[i] = DxLerp(DxLerp(row[0], row[1], fu), DxLerp(row[stride], row[stride + 1], fu), fv);
    }
}

// The SSE2 pointer is null where that set was not built; AVX2 also needs the running processor to
// support it.
const KDxKernels* DxGetKernels(KDxKernelSet set)
{
    switch (set)
    {
    case KDxKernelSet::Scalar:
        return &kScalarKernels;
    case KDxKernelSet::Sse2:
        return kDxSse2Kernels;
    case KDxKernelSet::Avx2:
        return CpuHasAvx2() ? kDxAvx2Kernels : nullptr;
    }
    return nullptr;
}

// Preference runs from AVX2 to SSE2 to scalar; scalar is always available.
KDxKernelSet DxBestKernelSet()
{
    if (DxGetKernels(KDxKernelSet::Avx2))
        return KDxKernelSet::Avx2;
    if (DxGetKernels(KDxKernelSet::Sse2))
        return KDxKernelSet::Sse2;
    return KDxKernelSet::Scalar;
}
