// The row kernels: every vector set gives the scalar set's pixels, and the per-mode formulas are
// the one blend equation.
#include "engine/software/KDxKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// A quarter of texels have alpha 0, a quarter are opaque and half get a random alpha.
uint32_t RandomTexel(std::mt19937& random)
{
    // Plenty of fully transparent and fully opaque texels, in runs, as real pictures have.
    const uint32_t colour = random() & 0xFFFFFF;
    switch (random() % 4)
    {
    case 0:
        return colour;
    case 1:
        return colour | kDxAlphaMask;
    default:
        return colour | (random() & 0xFF) << 24;
    }
}

TEST(KDxKernels, ModeFormulasAreTheBlendEquation)
{
    struct Case
    {
        KDxCombine mode;
        KDxBlend source, destination;
    } cases[] = {
        {kDxCombineAdditive, KDxBlend::SourceAlpha, KDxBlend::DestinationAlpha},
        {kDxCombineNormal, KDxBlend::SourceAlpha, KDxBlend::InverseSourceAlpha},
        {kDxCombinePremultiplied, KDxBlend::One, KDxBlend::InverseSourceAlpha},
        {kDxCombineShadow, KDxBlend::Zero, KDxBlend::InverseSourceAlpha},
        {kDxCombineOpaque, KDxBlend::One, KDxBlend::Zero},
    };
    std::mt19937 random(7);
    for (const Case& c : cases)
        for (int i = 0; i < 200000; ++i)
        {
            // The destination is always opaque. Each combine mode must equal the generic blend
            // with its factor pair on 200000 random pairs.
            const uint32_t s = random(), d = random() | kDxAlphaMask;
            ASSERT_EQ(DxCombinePixel(c.mode, s, d), DxBlendGeneric(c.source, c.destination, s, d))
                << int(c.mode) << " " << std::hex << s << " " << d;
        }
    // Covers every product of two bytes, up to 255*255 = 65025. (x+127)/255 rounds to the nearest
    // value: 127 gives 0 and 128 gives 1.
    for (uint32_t x = 0; x <= 65025; ++x)
        ASSERT_EQ(DxRound255(x), (x + 127) / 255);
}

TEST(KDxKernels, VectorSetsMatchScalar)
{
    const KDxKernels* scalar = DxGetKernels(KDxKernelSet::Scalar);
    std::mt19937 random(11);
    for (KDxKernelSet set : {KDxKernelSet::Sse2, KDxKernelSet::Avx2})
    {
        const KDxKernels* vector = DxGetKernels(set);
        if (!vector)
            continue;
        for (int round = 0; round < 3000; ++round)
        {
            // Lengths 0..69 include empty rows and tails shorter than a vector.
            const int32_t count = static_cast<int32_t>(random() % 70);
            std::vector<uint32_t> source(count), target(count);
            // Runs of equal alpha class exercise the skip and copy branches.
            uint32_t runTexel = RandomTexel(random);
            // One texel in five starts a new run with a fresh RandomTexel. The rest keep the run's
            // alpha with a random colour.
            for (auto& t : source)
                t = random() % 5 == 0 ? (runTexel = RandomTexel(random))
                                      : (runTexel & kDxAlphaMask) | (random() & 0xFFFFFF);
            for (auto& t : target)
                t = random() | kDxAlphaMask;
            const uint32_t diffuse = random() % 2 ? kDxWhite : static_cast<uint32_t>(random());
            for (int mode = 0; mode < kDxCombineCount; ++mode)
            {
                // Both kernels start from the same copy of the target, since rows blend into it in
                // place.
                std::vector<uint32_t> expected = target, actual = target;
                scalar->rows[mode](expected.data(), source.data(), count, diffuse);
                vector->rows[mode](actual.data(), source.data(), count, diffuse);
                ASSERT_EQ(expected, actual) << vector->name << " mode " << mode << " count " << count;
            }
            std::vector<uint16_t> packed(count), packedVector(count);
            std::vector<uint32_t> expanded(count), expandedVector(count);
            scalar->pack565(packed.data(), source.data(), count);
            vector->pack565(packedVector.data(), source.data(), count);
            ASSERT_EQ(packed, packedVector) << vector->name;
            // Both sets expand the scalar packing, so a packing difference cannot hide an
            // expansion difference.
            scalar->expand565(expanded.data(), packed.data(), count);
            vector->expand565(expandedVector.data(), packed.data(), count);
            ASSERT_EQ(expanded, expandedVector) << vector->name;

            // The bilinear steps, on texel pairs anywhere in the row and every weight.
            std::vector<int32_t> left(count), right(count);
            std::vector<uint32_t> weights(count);
            // Anywhere, or as a zoomed picture reads them: neighbours, forwards or backwards.
            const bool zoomed = random() % 2;
            // The step is in 16.16 fixed point, within about ±0.75 texel per pixel. When zoomed,
            // left is the position's integer part clamped to the row, and right is its next
            // neighbour clamped to the row end.
            const int64_t step = int64_t(random() % 0x18000) - 0xC000;
            int64_t position = count > 0 ? int64_t(random() % count) << 16 : 0;
            for (int32_t i = 0; i < count; ++i, position += step)
            {
                left[i] = zoomed ? int32_t(std::clamp<int64_t>(position >> 16, 0, count - 1))
                                 : int32_t(random() % count);
                right[i] = zoomed || random() % 2 ? std::min(left[i] + 1, count - 1) : left[i];
                // The byte weight goes into both 16-bit halves, so 0x40 becomes 0x00400040.
                weights[i] = (random() & 0xFF) * 0x00010001u;
            }
            std::vector<uint32_t> across(count), acrossVector(count), down(count), downVector(count);
            scalar->lerpAcross(across.data(), source.data(), count, left.data(), right.data(), weights.data(),
                               count);
            vector->lerpAcross(acrossVector.data(), source.data(), count, left.data(), right.data(),
                               weights.data(), count);
            ASSERT_EQ(across, acrossVector) << vector->name;
            const uint32_t weight = random() & 0xFF;
            scalar->lerpDown(down.data(), source.data(), target.data(), weight, count);
            vector->lerpDown(downVector.data(), source.data(), target.data(), weight, count);
            ASSERT_EQ(down, downVector) << vector->name << " weight " << weight;

            // Bilinear samples along a span that stays inside a 37 x 37 texture, rows 41 apart.
            constexpr int32_t kSide = 37, kStride = 41;
            std::vector<uint32_t> texture(kStride * kSide);
            for (uint32_t& t : texture)
                t = RandomTexel(random);
            // Positions are in 16.16 fixed point below 36, so each sample's +1 neighbour stays
            // inside the 37-texel side. Rows are kStride (41) texels apart.
            const int64_t limit = int64_t(kSide - 1) << 16;
            const int64_t u = random() % limit, v = random() % limit;
            const int64_t du = int64_t(random() % (6 << 16)) - (3 << 16),
                          dv = int64_t(random() % (6 << 16)) - (3 << 16);
            int32_t inside = 0;
            // Counts the leading steps that stay inside on both axes and stops at the first one
            // outside. With u = 35.5 and du = +1, step 0 is inside and step 1, at 36.5, is not, so
            // inside is 1.
            while (inside < count && u + inside * du >= 0 && u + inside * du < limit &&
                   v + inside * dv >= 0 && v + inside * dv < limit)
                ++inside;
            std::vector<uint32_t> sampled(inside), sampledVector(inside);
            scalar->sampleLinear(sampled.data(), texture.data(), kStride, u, v, du, dv, inside);
            vector->sampleLinear(sampledVector.data(), texture.data(), kStride, u, v, du, dv, inside);
            ASSERT_EQ(sampled, sampledVector) << vector->name << " count " << inside;
        }
    }
}

TEST(KDxKernels, SixteenBitWhiteExpandsToFullWhite)
{
    // A 565 value with every field full expands to 0xFF in every channel, alpha included.
    EXPECT_EQ(DxExpand565(0xFFFF), 0xFFFFFFFFu);
    // This 1555 value gives full alpha even though its top bit is clear.
    EXPECT_EQ(DxExpand1555(0x7FFF), 0xFFFFFFFFu);
    // Each 4-bit field of 15 becomes 0xFF, so alpha and blue are full while red and green are
    // zero.
    EXPECT_EQ(DxExpand4444(0xF00F), 0xFF0000FFu);
    // 0xF8, 0xFC and 0xF8 are the highest values that 5, 6 and 5 bits keep, so packing them gives
    // all ones.
    EXPECT_EQ(DxPack565(0xFFF8FCF8), 0xFFFF);
}
} // namespace
