// The OpenGL display the tests of this folder draw on: an 800 x 600 KWindowGL on Mesa's
// llvmpipe, offscreen through EGL (no X server), or on X when GRAVOLITH_GL_TEST_DRIVER=x11.
#pragma once

#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The frame as RGBA bytes, top row first.
class Frame
{
public:
    explicit Frame(bool front = false);
    Rgb At(int x, int y) const;
    // The smallest rectangle holding every pixel of this colour: x1, y1, x2, y2 inclusive; -1s if none.
    std::vector<int> BoundsOf(Rgb colour) const;
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The OpenGL libraries and Mesa's driver keep a few allocations until the process ends, and are
// unloaded before the leak check runs, which then cannot name them. Keeping them loaded lets the
// check's suppressions (lsan.supp) name them: call it while a display is open.
void KeepGLLibrariesLoaded();

class GLDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Clears the frame to a colour (0..255).
    void Clear(Rgb colour);
    // A picture made from pixels the fixture keeps alive; fill(x, y) gives red, green, blue, alpha.
    template <typename Fill> std::unique_ptr<KGraphicGL> MakePicture(int width, int height, Fill fill)
    {
        auto& pixels = m_arrays.emplace_back(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::array<int, 4> c = fill(x, y);
                pixels[size_t(y) * size_t(width) + size_t(x)] =
                    uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
            }
        auto picture = std::make_unique<KGraphicGL>();
        EXPECT_TRUE(picture->MakePictureFromPixels(pixels.data(), width, height, true));
        return picture;
    }

    std::unique_ptr<KWindowGL> m_display;
    std::vector<std::vector<uint32_t>> m_arrays;
};
