// The scalar row kernels (the reference the vector sets must match) and the choice of set.
#include "engine/dx/KDxKernels.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Modulates each texel by the diffuse colour and combines it into the target pixel. The mode is a
// template argument, so each instantiation keeps only its own branch.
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

// rows[mode] picks from this list, so its order follows the values of the combine modes. The 5-6-5
// converters here are the scalar ones.
const KDxKernels kScalarKernels = {
    "scalar",
    {ScalarRow<kDxCombineOpaque>, ScalarRow<kDxCombineAdditive>, ScalarRow<kDxCombineNormal>,
     ScalarRow<kDxCombinePremultiplied>, ScalarRow<kDxCombineShadow>},
    DxScalarExpand565,
    DxScalarPack565,
};

bool CpuHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    // Asks the running processor, not the build target, whether it has AVX2.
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

const KDxKernels* DxGetKernels(KDxKernelSet set)
{
    switch (set)
    {
    case KDxKernelSet::Scalar:
        return &kScalarKernels;
    case KDxKernelSet::Sse2:
        return kDxSse2Kernels;
    case KDxKernelSet::Avx2:
        // The AVX2 table can be compiled in yet not run on this processor, so it is offered only
        // after the run-time check. The SSE2 pointer is null only when that set was not built.
        return CpuHasAvx2() ? kDxAvx2Kernels : nullptr;
    }
    return nullptr;
}

KDxKernelSet DxBestKernelSet()
{
    // Takes the widest set this processor runs, falling back to scalar.
    if (DxGetKernels(KDxKernelSet::Avx2))
        return KDxKernelSet::Avx2;
    if (DxGetKernels(KDxKernelSet::Sse2))
        return KDxKernelSet::Sse2;
    return KDxKernelSet::Scalar;
}
