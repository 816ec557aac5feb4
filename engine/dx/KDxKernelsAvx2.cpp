// The AVX2 row kernels: eight pixels a step, used only where the processor has AVX2. Everything
// compiled for AVX2 stays in this file's anonymous namespace so no shared inline code gets it.
#include "engine/dx/KDxKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace
{
// Wraps the AVX2 intrinsics in the names the templates included below use, so VectorRow,
// VectorExpand565 and VectorPack565 work on eight 32-bit lanes a step.
struct V
{
    using T = __m256i;
    static constexpr int kLanes = 8;
    // Unaligned loads and stores, so rows need no 32-byte alignment.
    static T Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
    static void Store(uint32_t* p, T x) { _mm256_storeu_si256(reinterpret_cast<T*>(p), x); }
    static T Load16To32(const uint16_t* p)
    {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void Store32To16(uint16_t* p, T x)
    {
        // The signed saturating pack would clamp values above 0x7FFF, so the low 16 bits are
        // sign-extended first and come back unchanged: 0xF800 becomes -2048 and packs back to
        // 0xF800. The pack works within each 128-bit half, so the permute gathers qwords 0 and 2
        // into the low half.
        const T signExtended = _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
        const T packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(signExtended, signExtended), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    static T Set1(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
    static T Zero() { return _mm256_setzero_si256(); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T CmpEq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    // Takes one sign bit per 32-bit lane, giving 0xFF when all eight lanes compared equal.
    static int AllBits(T a) { return _mm256_movemask_ps(_mm256_castsi256_ps(a)); }
    static T UnpackLo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    // The unpacks and this pack all work within each 128-bit half, so widening and packing back
    // leaves the pixels in their order.
    static T Pack16(T a, T b) { return _mm256_packus_epi16(a, b); }
    static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T MulLo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHi16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    // Copies word 3 of each four-word group into all four words; for a widened ARGB pixel, that
    // word is its alpha.
    static T AlphaOf16(T a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T ShiftLeft32(T a, int n) { return _mm256_slli_epi32(a, n); }
    static T ShiftRight32(T a, int n) { return _mm256_srli_epi32(a, n); }
};

#include "engine/dx/KDxKernelsSimd.h"

const KDxKernels kKernels = {
    "avx2",
    {VectorRow<V, kDxCombineOpaque>, VectorRow<V, kDxCombineAdditive>, VectorRow<V, kDxCombineNormal>,
     VectorRow<V, kDxCombinePremultiplied>, VectorRow<V, kDxCombineShadow>},
    VectorExpand565<V>,
    VectorPack565<V>,
};
} // namespace

#pragma GCC pop_options

// On other processors this is null, and DxGetKernels then offers no AVX2 set.
const KDxKernels* const kDxAvx2Kernels = &kKernels;
#else
const KDxKernels* const kDxAvx2Kernels = nullptr;
#endif
