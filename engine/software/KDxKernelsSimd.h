// The vector row kernels written once over a small set of vector operations; included by the
// SSE2 and AVX2 files, each inside its own anonymous namespace with its own traits V.
// Every formula is the one of KDxPixel.h on 16-bit lanes; tails go through the scalar rows.
//
// Needs, in the including file: V::T, V::kLanes, Load, Store, Set1, Zero, And, Or, Xor,
// CmpEq32, AllBits (movemask of 32-bit lanes), UnpackLo8, UnpackHi8, UnpackLo32, UnpackHi32,
// Pack16, Add16, Sub16, AddSat8, MulLo16, MulHi16, ShiftRight16, AlphaOf16 (each pixel's alpha
// copied into its four 16-bit lanes), Gather (texels[index[i]] for each lane), LoadPairs (the
// texels at left[i] and right[i] of a row, for each lane).
// Tails of rows run one more vector step on copies, so every pixel takes the same arithmetic.

template <class V> inline typename V::T Round255x16(typename V::T x)
{
    return V::MulHi16(V::Add16(x, V::Set1(0x00800080)), V::Set1(0x01010101));
}

// Texel x diffuse on unpacked 16-bit lanes.
template <class V> inline typename V::T Modulate16(typename V::T s16, typename V::T diffuse16)
{
    return Round255x16<V>(V::MulLo16(s16, diffuse16));
}

template <class V, KDxCombine kMode> inline typename V::T Combine16(typename V::T s16, typename V::T d16)
{
    using T = typename V::T;
    if constexpr (kMode == kDxCombineOpaque)
        return s16;
    const T a16 = V::AlphaOf16(s16);
    const T ia16 = V::Xor(a16, V::Set1(0x00FF00FF));
    if constexpr (kMode == kDxCombineAdditive)
        return Round255x16<V>(V::MulLo16(s16, a16)); // added to d with saturation after packing
    else if constexpr (kMode == kDxCombineNormal)
        return Round255x16<V>(V::Add16(V::MulLo16(s16, a16), V::MulLo16(d16, ia16)));
    else
        return Round255x16<V>(V::MulLo16(d16, ia16)); // pre-multiplied adds s after packing
}

template <class V, KDxCombine kMode>
void VectorRowBody(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse)
{
    using T = typename V::T;
    const T zero = V::Zero();
    const T alphaMask = V::Set1(kDxAlphaMask);
    const bool white = diffuse == kDxWhite;
    const T diffuseLanes = V::Set1(diffuse);
    const T diffuseLo = V::UnpackLo8(diffuseLanes, zero);
    constexpr int kAll = (1 << V::kLanes) - 1;
    int32_t i = 0;
    for (; i + V::kLanes <= count; i += V::kLanes)
    {
        T s = V::Load(src + i);
        if constexpr (kMode != kDxCombineOpaque)
        {
            const T alpha = V::And(s, alphaMask);
            // Runs of transparent texels leave the screen alone; opaque runs are plain copies.
            if constexpr (kMode != kDxCombinePremultiplied)
                if (V::AllBits(V::CmpEq32(alpha, zero)) == kAll)
                    continue;
            if ((kMode == kDxCombineNormal || kMode == kDxCombinePremultiplied) && white &&
                V::AllBits(V::CmpEq32(alpha, alphaMask)) == kAll)
            {
                V::Store(dst + i, s);
                continue;
            }
        }
        T sLo = V::UnpackLo8(s, zero);
        T sHi = V::UnpackHi8(s, zero);
        if (!white)
        {
            sLo = Modulate16<V>(sLo, diffuseLo);
            sHi = Modulate16<V>(sHi, diffuseLo);
        }
        T out;
        if constexpr (kMode == kDxCombineOpaque)
        {
            out = V::Pack16(sLo, sHi);
        }
        else
        {
            const T d = V::Load(dst + i);
            const T dLo = V::UnpackLo8(d, zero);
            const T dHi = V::UnpackHi8(d, zero);
            out = V::Pack16(Combine16<V, kMode>(sLo, dLo), Combine16<V, kMode>(sHi, dHi));
            if constexpr (kMode == kDxCombineAdditive)
                out = V::AddSat8(out, d);
            else if constexpr (kMode == kDxCombinePremultiplied)
                out = V::AddSat8(out, V::Pack16(sLo, sHi));
        }
        V::Store(dst + i, V::Or(out, alphaMask));
    }
}

template <class V, KDxCombine kMode>
void VectorRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t diffuse)
{
    const int32_t whole = count - count % V::kLanes;
    VectorRowBody<V, kMode>(dst, src, whole, diffuse);
    if (whole == count)
        return;
    // The last few pixels go through one more vector step on copies.
    uint32_t tailSource[V::kLanes] = {}, tailTarget[V::kLanes] = {};
    const int32_t rest = count - whole;
    for (int32_t i = 0; i < rest; ++i)
    {
        tailSource[i] = src[whole + i];
        tailTarget[i] = dst[whole + i];
    }
    VectorRowBody<V, kMode>(tailTarget, tailSource, V::kLanes, diffuse);
    for (int32_t i = 0; i < rest; ++i)
        dst[whole + i] = tailTarget[i];
}

template <class V> void VectorExpand565(uint32_t* dst, const uint16_t* src, int32_t count)
{
    using T = typename V::T;
    int32_t i = 0;
    const T low5 = V::Set1(0x1F), low6 = V::Set1(0x3F);
    for (; i + V::kLanes <= count; i += V::kLanes)
    {
        const T p = V::Load16To32(src + i);
        const T r = V::And(V::ShiftRight32(p, 11), low5);
        const T g = V::And(V::ShiftRight32(p, 5), low6);
        const T b = V::And(p, low5);
        const T r8 = V::Or(V::ShiftLeft32(r, 3), V::ShiftRight32(r, 2));
        const T g8 = V::Or(V::ShiftLeft32(g, 2), V::ShiftRight32(g, 4));
        const T b8 = V::Or(V::ShiftLeft32(b, 3), V::ShiftRight32(b, 2));
        V::Store(dst + i, V::Or(V::Or(V::Set1(kDxAlphaMask), V::ShiftLeft32(r8, 16)),
                                V::Or(V::ShiftLeft32(g8, 8), b8)));
    }
    DxScalarExpand565(dst + i, src + i, count - i);
}

template <class V> void VectorPack565(uint16_t* dst, const uint32_t* src, int32_t count)
{
    using T = typename V::T;
    int32_t i = 0;
    for (; i + V::kLanes <= count; i += V::kLanes)
    {
        const T p = V::Load(src + i);
        const T r = V::And(V::ShiftRight32(p, 8), V::Set1(0xF800));
        const T g = V::And(V::ShiftRight32(p, 5), V::Set1(0x07E0));
        const T b = V::And(V::ShiftRight32(p, 3), V::Set1(0x001F));
        V::Store32To16(dst + i, V::Or(V::Or(r, g), b));
    }
    DxScalarPack565(dst + i, src + i, count - i);
}

// DxLerp on unpacked 16-bit lanes: (a (256 - w) + b w) >> 8, every term within 16 bits.
template <class V> inline typename V::T Lerp16(typename V::T a16, typename V::T b16, typename V::T w16)
{
    const typename V::T inverse = V::Sub16(V::Set1(0x01000100), w16);
    return V::ShiftRight16(V::Add16(V::MulLo16(a16, inverse), V::MulLo16(b16, w16)), 8);
}

template <class V>
void VectorLerpAcross(uint32_t* dst, const uint32_t* texels, int32_t rowLength, const int32_t* left,
                      const int32_t* right, const uint32_t* weights, int32_t count)
{
    using T = typename V::T;
    const T zero = V::Zero();
    int32_t i = 0;
    for (; i + V::kLanes <= count; i += V::kLanes)
    {
        T a, b;
        V::LoadPairs(texels, rowLength, left + i, right + i, a, b);
        // Each pixel's weight into its four channel lanes, in the order the unpacks give pixels.
        const T w = V::Load(weights + i);
        const T lo = Lerp16<V>(V::UnpackLo8(a, zero), V::UnpackLo8(b, zero), V::UnpackLo32(w, w));
        const T hi = Lerp16<V>(V::UnpackHi8(a, zero), V::UnpackHi8(b, zero), V::UnpackHi32(w, w));
        V::Store(dst + i, V::Pack16(lo, hi));
    }
    DxScalarLerpAcross(dst + i, texels, rowLength, left + i, right + i, weights + i, count - i);
}

template <class V>
void VectorLerpDown(uint32_t* dst, const uint32_t* top, const uint32_t* bottom, uint32_t weight,
                    int32_t count)
{
    using T = typename V::T;
    const T zero = V::Zero();
    const T w = V::Set1(weight * 0x00010001u);
    int32_t i = 0;
    for (; i + V::kLanes <= count; i += V::kLanes)
    {
        const T a = V::Load(top + i), b = V::Load(bottom + i);
        const T lo = Lerp16<V>(V::UnpackLo8(a, zero), V::UnpackLo8(b, zero), w);
        const T hi = Lerp16<V>(V::UnpackHi8(a, zero), V::UnpackHi8(b, zero), w);
        V::Store(dst + i, V::Pack16(lo, hi));
    }
    DxScalarLerpDown(dst + i, top + i, bottom + i, weight, count - i);
}
