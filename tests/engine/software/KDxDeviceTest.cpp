// The device's rasterization rules and its fast paths: pixel centres on integer coordinates,
// the top-left fill rule, texels landing on pixels after the half-pixel shift, and every fast
// path giving the general path's pixels on random draws.
#include "engine/software/KDxDevice.h"
#include "engine/software/KDxDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// A device set up the way the display sets it: screen point (x, y) is vertex (x, -y).
struct Rig
{
    // The members must stay in this order because they are built in declaration order. The target
    // needs the display to create it, and the device needs the target.
    KDxDisplay display;
    KDxSurfacePtr target;
    KDxDevice device;

    // Culling is off, so either winding draws. An orthographic projection over width x height,
    // with the view shifted by (-width/2, height/2), puts screen point (x, y) at vertex (x, -y).
    // For example, on 64x64 the point (10, 20) is vertex (10, -20), which the view moves to (-22,
    // 12). The target is cleared to opaque black, so untouched pixels read 0.
    Rig(int32_t width, int32_t height, KDxFormat format)
        : target(display.CreateSurface(width, height, format, KDxSurfaceKind::BackBuffer)), device(target)
    {
        device.SetRenderState(KDxRenderState::Cull, static_cast<uint32_t>(KDxCull::None));
        device.SetTransform(KDxTransform::Projection,
                            KDxMatrix::Orthographic(float(width), float(height), -100, 100));
        device.SetTransform(KDxTransform::View,
                            KDxMatrix::Translation(-float(width / 2), float(height / 2), 0));
        device.Clear(0xFF000000);
    }
    // Masks off the top byte so results compare as RGB, whatever alpha a draw left.
    uint32_t Pixel(int32_t x, int32_t y) { return target->GetRow32(y)[x] & 0xFFFFFF; }
};

// Negates y so tests can give screen coordinates. Texture coordinates default to 0 for untextured
// draws.
KDxVertex At(float x, float y, uint32_t diffuse = kDxWhite, float u = 0, float v = 0)
{
    KDxVertex vertex;
    vertex.x = x;
    vertex.y = -y;
    vertex.diffuse = diffuse;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The result is source times source alpha plus destination. With diffuse 0xFF010101 each draw adds
// 1 to every channel, so a pixel's low byte counts how often it was covered.
void UseAdditiveCount(KDxDevice& device)
{
    device.SetRenderState(KDxRenderState::AlphaBlend, 1);
    device.SetRenderState(KDxRenderState::SourceBlend, static_cast<uint32_t>(KDxBlend::SourceAlpha));
    device.SetRenderState(KDxRenderState::DestinationBlend, static_cast<uint32_t>(KDxBlend::One));
}

TEST(KDxDevice, TrianglesSharingEdgesCoverEveryPixelOnce)
{
    // The fixed seed gives the same polygons on every run.
    std::mt19937 random(3);
    for (bool fast : {false, true})
        for (int round = 0; round < 40; ++round)
        {
            Rig rig(64, 64, KDxFormat::X8R8G8B8);
            rig.device.SetFastPaths(fast);
            UseAdditiveCount(rig.device);
            // A convex fan on the device's 1/256 pixel grid; on whole and half pixels half the
            // time, to hit ties.
            auto coordinate = [&](double value)
            {
                // Odd rounds snap to half pixels and even rounds to 1/256 of a pixel.
                const double grid = round % 2 ? 2 : 256;
                return float(std::round(value * grid) / grid);
            };
            // The centre is 32..39, the radius 10..29 and the side count 3..11. Polygons reaching
            // past 64 also exercise clipping.
            const double cx = 32 + random() % 8, cy = 32 + random() % 8, radius = 10 + random() % 20;
            const int sides = 3 + random() % 9;
            std::vector<std::pair<float, float>> corners;
            for (int i = 0; i < sides; ++i)
            {
                // Each corner's angle is pushed forward by less than half a step (k/200 of a step,
                // with k below 100). Corners therefore stay in angular order on the circle, and
                // the polygon stays convex.
                const double angle = (i + (random() % 100) / 200.0) * 2 * M_PI / sides;
                corners.emplace_back(coordinate(cx + radius * std::cos(angle)),
                                     coordinate(cy + radius * std::sin(angle)));
            }
            // The centre is an integer point, so it already lies on both grids.
            const KDxVertex centre = At(float(cx), float(cy), 0xFF010101);
            for (int i = 0; i < sides; ++i)
            {
                const auto [x1, y1] = corners[i];
                const auto [x2, y2] = corners[(i + 1) % sides];
                // Neighbouring fan triangles share their spokes, so the fill rule must give each
                // pixel on a spoke to one side only.
                const KDxVertex triangle[3] = {centre, At(x1, y1, 0xFF010101), At(x2, y2, 0xFF010101)};
                rig.device.DrawPrimitive(KDxPrimitive::TriangleList, triangle, 3);
            }
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x)
                {
                    // Strictly inside the polygon: covered exactly once; nowhere twice.
                    bool inside = true;
                    // Tests the pixel centre (x, y) against every edge. Strictly positive on all
                    // edges means inside. Centres lying on an edge are left to the fill rule and
                    // only checked for not being covered twice.
                    for (int i = 0; i < sides; ++i)
                    {
                        const auto [x1, y1] = corners[i];
                        const auto [x2, y2] = corners[(i + 1) % sides];
                        const double side = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
                        inside = inside && side > 0;
                    }
                    const uint32_t count = rig.Pixel(x, y) & 0xFF;
                    // A count of 2 or more means two triangles both drew a pixel on their shared
                    // edge.
                    ASSERT_LE(count, 1u) << x << "," << y << " round " << round;
                    if (inside)
                    {
                        ASSERT_EQ(count, 1u) << x << "," << y << " round " << round;
                    }
                }
        }
}

TEST(KDxDevice, RectangleOnWholePixelsCoversLeftAndTopEdgesOnly)
{
    for (bool fast : {false, true})
    {
        Rig rig(32, 32, KDxFormat::X8R8G8B8);
        rig.device.SetFastPaths(fast);
        const uint32_t red = 0xFFFF0000;
        // Two triangles share the diagonal and cover x 4..10, y 6..9.
        const KDxVertex list[6] = {At(4, 6, red),  At(10, 6, red), At(10, 9, red),
                                   At(10, 9, red), At(4, 9, red),  At(4, 6, red)};
        rig.device.DrawPrimitive(KDxPrimitive::TriangleList, list, 6);
        // Pixel centres sit on integers. Under the top-left rule, x = 4..9 and y = 6..8 are
        // covered, 6 by 3 pixels. Column 10 and row 9 are not.
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(rig.Pixel(x, y), (x >= 4 && x < 10 && y >= 6 && y < 9) ? 0xFF0000u : 0u)
                    << x << "," << y;
    }
}

TEST(KDxDevice, HalfPixelShiftPutsTexelsOnPixels)
{
    for (KDxFilter filter : {KDxFilter::Point, KDxFilter::Linear})
        for (bool fast : {false, true})
        {
            Rig rig(200, 100, KDxFormat::X8R8G8B8);
            rig.device.SetFastPaths(fast);
            // In this 16x16 texture, texel (x, y) has red x*16, green y*16 and blue 77. Every
            // texel is unique and shows where it landed.
            KDxSurfacePtr texture =
                rig.display.CreateSurface(16, 16, KDxFormat::A8R8G8B8, KDxSurfaceKind::Texture);
            KDxLockedRect locked;
            ASSERT_EQ(texture->Lock(locked), KDxResult::Ok);
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch)[x] =
                        DxArgb(255, x * 16, y * 16, 77);
            texture->Unlock();
            rig.device.SetTexture(0, texture);
            rig.device.SetTextureStageState(0, KDxStageState::MagFilter, static_cast<uint32_t>(filter));
            rig.device.SetTextureStageState(0, KDxStageState::MinFilter, static_cast<uint32_t>(filter));
            // Moves the quad to screen (99.5, 49.5), a half-pixel shift. Its 16x16 area then spans
            // pixel centres 100..115 and 50..65. Pixel 100's centre lies half a pixel in, at u =
            // 0.5/16, the centre of texel 0. Point and linear filtering therefore both return the
            // texel unmixed.
            rig.device.SetTransform(KDxTransform::World, KDxMatrix::Translation(100 - 0.5f, -50 + 0.5f, 0));
            const KDxVertex strip[4] = {At(0, 0, kDxWhite, 0, 0), At(16, 0, kDxWhite, 1, 0),
                                        At(0, 16, kDxWhite, 0, 1), At(16, 16, kDxWhite, 1, 1)};
            rig.device.DrawPrimitive(KDxPrimitive::TriangleStrip, strip, 4);
            // Also checks a margin around the quad, where pixels must stay black.
            for (int32_t y = 40; y < 76; ++y)
                for (int32_t x = 90; x < 126; ++x)
                {
                    const bool on = x >= 100 && x < 116 && y >= 50 && y < 66;
                    // Alpha is 0 in the expected value because Pixel masks it off.
                    const uint32_t expected = on ? DxArgb(0, (x - 100) * 16, (y - 50) * 16, 77) : 0;
                    ASSERT_EQ(rig.Pixel(x, y), expected) << x << "," << y << " filter " << int(filter);
                }
        }
}

TEST(KDxDevice, ClearUnderAnOpaqueDrawIsNeverMade)
{
    for (KDxFormat format : {KDxFormat::X8R8G8B8, KDxFormat::R5G6B5})
    {
        Rig rig(40, 30, format);
        rig.target->GetBits();
        const uint32_t green = 0xFF00FF00, blue = 0xFF0000FF;
        auto rectangle = [&](float x1, float y1, float x2, float y2, uint32_t colour)
        {
            const KDxVertex list[6] = {At(x1, y1, colour), At(x2, y1, colour), At(x2, y2, colour),
                                       At(x2, y2, colour), At(x1, y2, colour), At(x1, y1, colour)};
            rig.device.DrawPrimitive(KDxPrimitive::TriangleList, list, 6);
        };
        rig.device.Clear(green);
        // Clear records a fill instead of writing it at once.
        EXPECT_TRUE(rig.target->HasDeferredFill());
        // The left half unblended, then the right half in two pieces blended in an opaque colour,
        // which hides what lies below just as well: the clear is left with nothing to do.
        rectangle(0, 0, 20, 30, blue);
        rig.device.SetRenderState(KDxRenderState::AlphaBlend, 1);
        rig.device.SetRenderState(KDxRenderState::SourceBlend, static_cast<uint32_t>(KDxBlend::SourceAlpha));
        rig.device.SetRenderState(KDxRenderState::DestinationBlend,
                                  static_cast<uint32_t>(KDxBlend::InverseSourceAlpha));
        rectangle(20, 0, 40, 10, blue);
        // Only part of the right half is covered so far, so the recorded fill still stands.
        EXPECT_TRUE(rig.target->HasDeferredFill());
        rectangle(20, 10, 40, 30, blue);
        // Every pixel has now been covered by an opaque draw, so the recorded fill is dropped.
        EXPECT_FALSE(rig.target->HasDeferredFill()) << int(format);

        // A blended draw reads what lies below: the clear is made there first.
        rig.device.Clear(green);
        UseAdditiveCount(rig.device);
        // Alpha 1 with RGB 0 adds nothing under this blend, so the pixel keeps the green below.
        // That holds only if the clear was written under this rectangle before blending.
        rectangle(10, 10, 30, 20, 0x01000000);
        rig.device.SetRenderState(KDxRenderState::AlphaBlend, 0);
        // Draws unblended blue across the top 5 rows, over part of the screen.
        rectangle(0, 0, 40, 5, blue);
        const std::vector<uint8_t> pixels = rig.target->CopyPixels();
        auto pixel = [&](int32_t x, int32_t y)
        {
            // Pitch and pixel size come from the target, so one lambda reads both formats. Full
            // green survives the 16-bit round trip because a full field expands to 0xFF.
            const uint8_t* p = pixels.data() + y * rig.target->GetPitch() + x * DxBytesPerPixel(format);
            return DxBytesPerPixel(format) == 4
                       ? *reinterpret_cast<const uint32_t*>(p) & 0xFFFFFF
                       : DxExpand565(*reinterpret_cast<const uint16_t*>(p)) & 0xFFFFFF;
        };
        // Point (20, 2) lies in the blue strip. Point (20, 15) lies inside the blended rectangle
        // and keeps green. Point (2, 25) was touched by no draw, yet the copy still shows the
        // clear.
        EXPECT_EQ(pixel(20, 2), 0x0000FFu);
        EXPECT_EQ(pixel(20, 15), 0x00FF00u);
        EXPECT_EQ(pixel(2, 25), 0x00FF00u);
    }
}

// Random draws of every kind the pictures make, on both back-buffer formats and every texture
// format; the fast device and the general one must agree on every pixel.
TEST(KDxDevice, FastPathsGiveTheGeneralPathsPixels)
{
    std::mt19937 random(5);
    for (KDxFormat targetFormat : {KDxFormat::X8R8G8B8, KDxFormat::R5G6B5})
        for (KDxKernelSet set : {KDxKernelSet::Scalar, KDxKernelSet::Sse2, KDxKernelSet::Avx2})
        {
            // Skips any kernel set that DxGetKernels returns null for.
            if (!DxGetKernels(set))
                continue;
            // Both rigs have the same size and format, and only their device settings differ.
            Rig fast(160, 120, targetFormat), general(160, 120, targetFormat);
            fast.device.SetKernelSet(set);
            general.device.SetFastPaths(false);
            general.target->GetBits(); // the general device clears at once
            // The textures are created on the fast rig's display and bound to both devices.
            std::vector<KDxSurfacePtr> textures;
            for (KDxFormat format : {KDxFormat::A8R8G8B8, KDxFormat::A4R4G4B4, KDxFormat::X1R5G5B5})
            {
                // Each texture is 32 or 64 texels a side.
                const int32_t side = 32 << (random() % 2);
                KDxSurfacePtr texture =
                    fast.display.CreateSurface(side, side, format, KDxSurfaceKind::Texture);
                KDxLockedRect locked;
                texture->Lock(locked);
                for (int32_t y = 0; y < side; ++y)
                    for (int32_t x = 0; x < side; ++x)
                    {
                        // Diagonal bands of 8x8 blocks cycle through three alpha classes: alpha
                        // cleared, forced opaque, and random.
                        const uint32_t texel = (x / 8 + y / 8) % 3 == 0   ? random() & 0xFFFFFF
                                               : (x / 8 + y / 8) % 3 == 1 ? random() | kDxAlphaMask
                                                                          : random();
                        if (DxBytesPerPixel(format) == 4)
                            reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch)[x] = texel;
                        else
                            reinterpret_cast<uint16_t*>(locked.bits + y * locked.pitch)[x] = uint16_t(texel);
                    }
                texture->Unlock();
                textures.push_back(texture);
            }
            // The five blend factor pairs that draws choose from.
            const KDxBlend factors[][2] = {{KDxBlend::SourceAlpha, KDxBlend::DestinationAlpha},
                                           {KDxBlend::SourceAlpha, KDxBlend::InverseSourceAlpha},
                                           {KDxBlend::One, KDxBlend::InverseSourceAlpha},
                                           {KDxBlend::Zero, KDxBlend::InverseSourceAlpha},
                                           {KDxBlend::SourceAlpha, KDxBlend::Zero}};
            for (int draw = 0; draw < 600; ++draw)
            {
                const KDxSurfacePtr& texture = textures[random() % textures.size()];
                const int32_t side = texture->GetWidth();
                const bool blend = random() % 4 != 0;
                const auto& pair = factors[random() % 5];
                const KDxFilter filter = random() % 2 ? KDxFilter::Linear : KDxFilter::Point;
                const KDxAddress address = random() % 2 ? KDxAddress::Clamp : KDxAddress::Wrap;
                const uint32_t diffuse = random() % 2 ? kDxWhite : static_cast<uint32_t>(random());
                // Kinds 0..6 are plain translated quads, 7 is turned, 8 stretched, 9 untextured
                // and 10 a clear. Every random value is drawn here, before the loop over the two
                // rigs, so both devices get the same draw.
                const int kind = random() % 11;
                // Source rectangle inside the picture, destination partly or wholly off screen.
                const float x1 = float(random() % side), y1 = float(random() % side);
                // x2 runs from x1+1 up to side. With side 32 and x1 30, random() % 2 gives x2 of
                // 31 or 32, so the source rectangle is never empty and never runs past the edge.
                const float x2 = x1 + 1 + float(random() % (side - int32_t(x1))),
                            y2 = y1 + 1 + float(random() % (side - int32_t(y1)));
                // dx is -60..199 and dy is -60..159 against a 160x120 screen. A quad may start off
                // the left or top edge or miss the screen entirely.
                const float dx = float(int32_t(random() % 260) - 60),
                            dy = float(int32_t(random() % 220) - 60);
                const float w = x2 - x1, h = y2 - y1;
                const bool flipX = random() % 2, flipY = random() % 2;
                // A flip swaps the ends of the texture range, which mirrors the picture.
                const float u1 = (flipX ? x2 : x1) / side, u2 = (flipX ? x1 : x2) / side;
                const float v1 = (flipY ? y2 : y1) / side, v2 = (flipY ? y1 : y2) / side;
                // Applies the same half-pixel shift as the texel placement test.
                KDxMatrix world = KDxMatrix::Translation(dx - 0.5f, -dy + 0.5f, 0);
                if (kind == 7) // turned and zoomed about the centre
                    world = KDxMatrix::Translation(-w / 2, h / 2, 0) *
                            KDxMatrix::RotationZ(float(random() % 360)) *
                            KDxMatrix::Scaling(0.5f + float(random() % 100) / 50,
                                               0.5f + float(random() % 100) / 50, 0) *
                            KDxMatrix::Translation(dx + w / 2, -dy - h / 2, 0);
                else if (kind == 8) // stretched, axis-aligned
                    world =
                        KDxMatrix::Scaling(float(3 + random() % 30) / 10, float(3 + random() % 30) / 10, 1) *
                        world;
                // A clear of part of the screen: later draws may cover it before anything reads it.
                const KDxViewport clearArea{int32_t(random() % 80),
                                            int32_t(random() % 60),
                                            int32_t(1 + random() % 80),
                                            int32_t(1 + random() % 60),
                                            0,
                                            1};
                for (Rig* rig : {&fast, &general})
                {
                    KDxDevice& device = rig->device;
                    device.SetRenderState(KDxRenderState::AlphaBlend, blend);
                    device.SetRenderState(KDxRenderState::SourceBlend, static_cast<uint32_t>(pair[0]));
                    device.SetRenderState(KDxRenderState::DestinationBlend, static_cast<uint32_t>(pair[1]));
                    device.SetTextureStageState(0, KDxStageState::MagFilter, static_cast<uint32_t>(filter));
                    device.SetTextureStageState(0, KDxStageState::MinFilter, static_cast<uint32_t>(filter));
                    device.SetTextureStageState(0, KDxStageState::Address, static_cast<uint32_t>(address));
                    device.SetTransform(KDxTransform::World, world);
                    if (kind == 10)
                    {
                        // Restores the full viewport afterwards so later draws are not clipped to
                        // the cleared area.
                        device.SetViewport(clearArea);
                        device.Clear(diffuse);
                        device.SetViewport({0, 0, 160, 120, 0, 1});
                        continue;
                    }
                    if (kind == 9) // an untextured rectangle, a line and a point
                    {
                        // With no texture and an identity world, the vertices are screen
                        // coordinates without the half-pixel shift.
                        device.SetTexture(0, nullptr);
                        device.SetTransform(KDxTransform::World, KDxMatrix::Identity());
                        const KDxVertex list[6] = {At(dx, dy, diffuse),         At(dx + w, dy, diffuse),
                                                   At(dx + w, dy + h, diffuse), At(dx + w, dy + h, diffuse),
                                                   At(dx, dy + h, diffuse),     At(dx, dy, diffuse)};
                        device.DrawPrimitive(KDxPrimitive::TriangleList, list, 6);
                        // Draws the top edge as a line and the third vertex as a point.
                        device.DrawPrimitive(KDxPrimitive::LineList, list, 2);
                        device.DrawPrimitive(KDxPrimitive::PointList, list + 2, 1);
                        continue;
                    }
                    // The texture is rebound every draw because a kind 9 draw leaves the slot
                    // empty.
                    device.SetTexture(0, texture);
                    const KDxVertex strip[4] = {At(0, 0, diffuse, u1, v1), At(w, 0, diffuse, u2, v1),
                                                At(0, h, diffuse, u1, v2), At(w, h, diffuse, u2, v2)};
                    device.DrawPrimitive(KDxPrimitive::TriangleStrip, strip, 4);
                }
                // Copies, so that a clear still deferred stays so for the next draws.
                const std::vector<uint8_t> fastBytes = fast.target->CopyPixels(),
                                           generalBytes = general.target->CopyPixels();
                const size_t bytes = fastBytes.size();
                // This is the offset of the first differing byte, or the full size when the copies
                // match. Divided by the pixel size, it names the pixel in the failure message.
                const size_t first =
                    std::mismatch(fastBytes.begin(), fastBytes.end(), generalBytes.begin()).first -
                    fastBytes.begin();
                ASSERT_EQ(first, bytes)
                    << "draw " << draw << " kind " << kind << " kernels " << int(set) << " format "
                    << int(targetFormat) << " pixel " << first / DxBytesPerPixel(targetFormat);
            }
        }
}
} // namespace
