// The AVX2 row kernels: eight pixels a step, used only where the processor has AVX2. Everything
// compiled for AVX2 stays in this file's anonymous namespace so no shared inline code gets it.
#include "engine/software/KDxKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace
{
// Vector traits for the shared row kernels: one __m256i holds eight A8R8G8B8 pixels, one per
// 32-bit lane. The unpacks, packs and shuffles below each work inside a 128-bit half, and the
// kernels pair them so pixels come back in their original order.
struct V
{
    using T = __m256i;
    static constexpr int kLanes = 8;
    static T Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
    static void Store(uint32_t* p, T x) { _mm256_storeu_si256(reinterpret_cast<T*>(p), x); }
    static T Load16To32(const uint16_t* p)
    {
        // Reads eight 16-bit values (16 bytes) and zero-extends each into its own 32-bit lane.
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void Store32To16(uint16_t* p, T x)
    {
        // Sign-extending the low 16 bits first keeps packs_epi32 from saturating, so every lane's
        // low half comes through unchanged, 0xF800 included.
        const T signExtended = _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
        // packs works per 128-bit half, leaving lanes 0-3 in 64-bit chunk 0 and lanes 4-7 in chunk
        // 2; the 0x08 control moves chunk 2 next to chunk 0, so the low 128 bits hold all eight
        // values in order.
        const T packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(signExtended, signExtended), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    static T Set1(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
    static T Zero() { return _mm256_setzero_si256(); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T CmpEq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    // One bit per lane, taken from its sign bit; a compare result gives 0xFF when all eight lanes
    // matched.
    static int AllBits(T a) { return _mm256_movemask_ps(_mm256_castsi256_ps(a)); }
    static T UnpackLo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    static T UnpackLo32(T a, T b) { return _mm256_unpacklo_epi32(a, b); }
    static T UnpackHi32(T a, T b) { return _mm256_unpackhi_epi32(a, b); }
    static T Pack16(T a, T b) { return _mm256_packus_epi16(a, b); }
    static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T ShiftRight16(T a, int n) { return _mm256_srli_epi16(a, n); }
    static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T MulLo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHi16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    // The 0xFF controls copy word 3 of each 64-bit group, the alpha of an unpacked pixel, into all
    // four of its words.
    static T AlphaOf16(T a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T ShiftLeft32(T a, int n) { return _mm256_slli_epi32(a, n); }
    static T ShiftRight32(T a, int n) { return _mm256_srli_epi32(a, n); }
    static T Gather(const uint32_t* texels, const int32_t* index)
    {
        // Scale 4 because the indices count 32-bit texels, not bytes.
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels),
                                      Load(reinterpret_cast<const uint32_t*>(index)), 4);
    }
    // A zoomed picture's eight pixels mostly read neighbouring texels within eight of each other:
    // two loads and two permutes then replace the gathers.
    static void LoadPairs(const uint32_t* texels, int32_t rowLength, const int32_t* left,
                          const int32_t* right, T& a, T& b)
    {
        const T l = Load(reinterpret_cast<const uint32_t*>(left)),
                r = Load(reinterpret_cast<const uint32_t*>(right));
        // The lower of the first and last index stands in for the smallest; any lane below it
        // gives a negative offset, which the unsigned test below rejects.
        const int32_t base = left[0] < left[kLanes - 1] ? left[0] : left[kLanes - 1];
        const T index = _mm256_sub_epi32(l, Set1(uint32_t(base)));
        const T seven = Set1(7);
        // The fast path needs texels base to base + 8 inside the row (the second load reads one
        // past the first), every offset 0 to 7 as unsigned, and right = left + 1 in each lane.
        // Example: left {10,10,11,11,12,12,13,13} gives base 10 and offsets {0,0,1,1,2,2,3,3},
        // taken when rowLength is at least 19.
        if (base >= 0 && base + kLanes + 1 <= rowLength &&
            AllBits(CmpEq32(_mm256_max_epu32(index, seven), seven)) == 0xFF &&
            AllBits(CmpEq32(r, _mm256_add_epi32(l, Set1(1)))) == 0xFF)
        {
            a = _mm256_permutevar8x32_epi32(Load(texels + base), index);
            b = _mm256_permutevar8x32_epi32(Load(texels + base + 1), index);
            return;
        }
        a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), l, 4);
        b = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), r, 4);
    }
};

#include "engine/software/KDxKernelsSimd.h"

// Eight pixels a step, their four texels gathered; the last few with the gathers and the store
// masked, so that lanes past the span read and write nothing.
void SampleLinear(uint32_t* dst, const uint32_t* texels, int32_t stride, int64_t u, int64_t v, int64_t du,
                  int64_t dv, int32_t count)
{
    if (count <= 0)
        return;
    // Inside coordinates are below 2^30, so those of the span and its steps fit 32-bit lanes.
    const V::T zero = V::Zero(), lowByte = V::Set1(0xFF), both = V::Set1(0x00010001);
    const V::T lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k starts at pixel k of the span, u + k x du, in the 16.16 form whose top half is the
    // texel and bits 8 to 15 the weight.
    V::T us = _mm256_add_epi32(V::Set1(uint32_t(u)), _mm256_mullo_epi32(lane, V::Set1(uint32_t(du))));
    V::T vs = _mm256_add_epi32(V::Set1(uint32_t(v)), _mm256_mullo_epi32(lane, V::Set1(uint32_t(dv))));
    const V::T stepU = V::Set1(uint32_t(du * V::kLanes)), stepV = V::Set1(uint32_t(dv * V::kLanes));
    const V::T strides = V::Set1(uint32_t(stride));
    const int* first = reinterpret_cast<const int*>(texels);
    const int* below = reinterpret_cast<const int*>(texels + stride);
    for (int32_t i = 0; i < count; i += V::kLanes)
    {
        // All ones where lane k < count - i: with three pixels left, lanes 0 to 2 are active, and
        // the masked gathers read nothing for lanes 3 to 7 and leave zero there.
        const V::T mask = _mm256_cmpgt_epi32(V::Set1(uint32_t(count - i)), lane);
        // Index of each pixel's top-left texel; the +1 base pointers reach its right neighbour and
        // below reaches the next row.
        const V::T at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vs, 16), strides),
                                         _mm256_srli_epi32(us, 16));
        const V::T t00 = _mm256_mask_i32gather_epi32(zero, first, at, mask, 4);
        const V::T t01 = _mm256_mask_i32gather_epi32(zero, first + 1, at, mask, 4);
        const V::T t10 = _mm256_mask_i32gather_epi32(zero, below, at, mask, 4);
        const V::T t11 = _mm256_mask_i32gather_epi32(zero, below + 1, at, mask, 4);
        // The weight byte times 0x00010001 fills both 16-bit halves of the lane; UnpackLo32 and
        // UnpackHi32 then spread it over the four channel words of the pixel the matching 8-bit
        // unpack produced.
        const V::T fu = _mm256_mullo_epi32(V::And(_mm256_srli_epi32(us, 8), lowByte), both);
        const V::T fv = _mm256_mullo_epi32(V::And(_mm256_srli_epi32(vs, 8), lowByte), both);
        const V::T fuLo = V::UnpackLo32(fu, fu), fuHi = V::UnpackHi32(fu, fu);
        const V::T fvLo = V::UnpackLo32(fv, fv), fvHi = V::UnpackHi32(fv, fv);
        const V::T topLo = Lerp16<V>(V::UnpackLo8(t00, zero), V::UnpackLo8(t01, zero), fuLo);
        const V::T topHi = Lerp16<V>(V::UnpackHi8(t00, zero), V::UnpackHi8(t01, zero), fuHi);
        const V::T bottomLo = Lerp16<V>(V::UnpackLo8(t10, zero), V::UnpackLo8(t11, zero), fuLo);
        const V::T bottomHi = Lerp16<V>(V::UnpackHi8(t10, zero), V::UnpackHi8(t11, zero), fuHi);
        // Across on both rows, then down; Pack16 rejoins the halves in the original pixel order.
        const V::T pixels = V::Pack16(Lerp16<V>(topLo, bottomLo, fvLo), Lerp16<V>(topHi, bottomHi, fvHi));
        if (count - i >= V::kLanes)
            V::Store(dst + i, pixels);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, pixels);
        us = _mm256_add_epi32(us, stepU);
        vs = _mm256_add_epi32(vs, stepV);
    }
}

// Combine rows in KDxCombine order, then the 565 conversions, the two lerps and the sampler, all
// instantiated with the AVX2 traits.
const KDxKernels kKernels = {
    "avx2",
    {VectorRow<V, kDxCombineOpaque>, VectorRow<V, kDxCombineAdditive>, VectorRow<V, kDxCombineNormal>,
     VectorRow<V, kDxCombinePremultiplied>, VectorRow<V, kDxCombineShadow>},
    VectorExpand565<V>,
    VectorPack565<V>,
    VectorLerpAcross<V>,
    VectorLerpDown<V>,
    SampleLinear,
};
} // namespace

#pragma GCC pop_options

const KDxKernels* const kDxAvx2Kernels = &kKernels;
#else
// Non-x86 builds have no AVX2 table.
const KDxKernels* const kDxAvx2Kernels = nullptr;
#endif
