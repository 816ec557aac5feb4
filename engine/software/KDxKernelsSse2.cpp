// The SSE2 row kernels: four pixels a step. SSE2 is part of every x86-64 processor.
#include "engine/software/KDxKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace
{
// Traits for four pixels per __m128i; SSE2 has no gather, so Gather reads the four texels one at a
// time and LoadPairs ignores rowLength and always gathers both sides.
struct V
{
    using T = __m128i;
    static constexpr int kLanes = 4;
    static T Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
    static void Store(uint32_t* p, T x) { _mm_storeu_si128(reinterpret_cast<T*>(p), x); }
    static T Load16To32(const uint16_t* p)
    {
        // Loads four 16-bit values (8 bytes) and zero-extends each to 32 bits by interleaving with
        // zero.
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const T*>(p)), _mm_setzero_si128());
    }
    static void Store32To16(uint16_t* p, T x)
    {
        const T signExtended = _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
        // Sign-extension keeps packs_epi32 from saturating, so each lane's low 16 bits survive;
        // only the low 64 bits, the four packed values, are stored.
        _mm_storel_epi64(reinterpret_cast<T*>(p), _mm_packs_epi32(signExtended, signExtended));
    }
    static T Set1(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
    static T Zero() { return _mm_setzero_si128(); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T CmpEq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    static int AllBits(T a) { return _mm_movemask_ps(_mm_castsi128_ps(a)); }
    static T UnpackLo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
    static T UnpackLo32(T a, T b) { return _mm_unpacklo_epi32(a, b); }
    static T UnpackHi32(T a, T b) { return _mm_unpackhi_epi32(a, b); }
    static T Pack16(T a, T b) { return _mm_packus_epi16(a, b); }
    static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T ShiftRight16(T a, int n) { return _mm_srli_epi16(a, n); }
    static T AddSat8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T MulLo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T MulHi16(T a, T b) { return _mm_mulhi_epu16(a, b); }
    // Copies word 3, the alpha, of each unpacked pixel into all four of its words.
    static T AlphaOf16(T a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T ShiftLeft32(T a, int n) { return _mm_slli_epi32(a, n); }
    static T ShiftRight32(T a, int n) { return _mm_srli_epi32(a, n); }
    static T Gather(const uint32_t* texels, const int32_t* index)
    {
        return _mm_setr_epi32(int(texels[index[0]]), int(texels[index[1]]), int(texels[index[2]]),
                              int(texels[index[3]]));
    }
    static void LoadPairs(const uint32_t* texels, int32_t, const int32_t* left, const int32_t* right, T& a,
                          T& b)
    {
        a = Gather(texels, left);
        b = Gather(texels, right);
    }
};

#include "engine/software/KDxKernelsSimd.h"

// The four texels of a pixel in 16-bit lanes: the same two floored lerps as DxLerp, across then
// down.
void SampleLinear(uint32_t* dst, const uint32_t* texels, int32_t stride, int64_t u, int64_t v, int64_t du,
                  int64_t dv, int32_t count)
{
    // One pixel per step; a count of 0 or less runs no step.
    const __m128i zero = _mm_setzero_si128();
    // Weights (256 - f) in the first texel's lanes and f in the second's: (f ^ 0xFFFF) + 257 = 256 - f.
    const __m128i flipFirst = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
    const __m128i addFirst = _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257);
    for (int32_t i = 0; i < count; ++i, u += du, v += dv)
    {
        // Top-left texel from the integer halves of the 16.16 coordinates; the 64-bit load below
        // takes it and its right neighbour together.
        const uint32_t* row = texels + (v >> 16) * stride + (u >> 16);
        const __m128i across =
            _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(short(u >> 8 & 0xFF)), flipFirst), addFirst);
        const __m128i down =
            _mm_add_epi16(_mm_xor_si128(_mm_set1_epi16(short(v >> 8 & 0xFF)), flipFirst), addFirst);
        // Each product is at most 255 x 256 = 65280, so it fits an unsigned 16-bit lane.
        const __m128i top = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero), across);
        const __m128i bottom = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + stride)), zero), across);
        // The 64-bit unpacks line up the left and right halves of both rows, so one add and shift
        // gives the across lerp of the top row (lanes 0-3) and bottom row (4-7), then weighted by
        // 256 - fv and fv. Example: channels 100 and 200 with fu 64 give (100 x 192 + 200 x 64) >>
        // 8 = 125.
        const __m128i rows = _mm_mullo_epi16(
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(top, bottom), _mm_unpackhi_epi64(top, bottom)),
                           8),
            down);
        // Adds the weighted bottom half onto the top half and floors by 256; the pack leaves the
        // pixel in the low four bytes.
        const __m128i pixel = _mm_srli_epi16(_mm_add_epi16(rows, _mm_srli_si128(rows, 8)), 8);
        dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
    }
}

// Same table layout as the AVX2 one, built on the SSE2 traits.
const KDxKernels kKernels = {
    "sse2",
    {VectorRow<V, kDxCombineOpaque>, VectorRow<V, kDxCombineAdditive>, VectorRow<V, kDxCombineNormal>,
     VectorRow<V, kDxCombinePremultiplied>, VectorRow<V, kDxCombineShadow>},
    VectorExpand565<V>,
    VectorPack565<V>,
    VectorLerpAcross<V>,
    VectorLerpDown<V>,
    SampleLinear,
};
} // namespace

const KDxKernels* const kDxSse2Kernels = &kKernels;
#else
const KDxKernels* const kDxSse2Kernels = nullptr;
#endif
