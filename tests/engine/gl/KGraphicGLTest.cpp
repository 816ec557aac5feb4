// Pictures on OpenGL, read back from the frame: where blits land, flips and turns, the colour
// key, the blend equations, grabs and screenshots.
#include "GLDisplay.h"

namespace
{
using Pixel = std::array<int, 4>;

TEST_F(GLDisplayTest, SixteenBySixteenSourceCoversExactlyItsSixteenPixels)
{
    Clear({0, 0, 0});
    auto picture = MakePicture(32, 32, [](int, int) { return Pixel{255, 0, 0, 255}; });
    picture->Blit(0, 0, 16, 16, 100, 50, false, false);
    EXPECT_EQ(Frame().BoundsOf({255, 0, 0}), (std::vector<int>{100, 50, 115, 65}));
}
} // namespace
