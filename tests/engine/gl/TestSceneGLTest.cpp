// The shared test scene drawn on OpenGL; its screenshot goes to the build tree for the
// software renderer's comparison and for people to look at.
#include "GLDisplay.h"

#include "engine/KImage.h"
#include "engine/KRenderers.h"
#include "support/TempFolder.h"
#include "support/TestScene.h"

namespace
{
TEST_F(GLDisplayTest, TestSceneDrawsAndItsScreenshotIsWritten)
{
    CreateDisplay(KRenderer::OpenGL); // pictures made by CreatePicture are OpenGL ones from here on
    TempFolder folder;
    ASSERT_TRUE(DrawTestScene(*m_display, folder.Path()));
    const Frame drawn;
    const std::string path = BuildFolder() + "/test-scene-gl.png";
    KGraphicGL screenshots;
    ASSERT_TRUE(screenshots.SaveScreenshot(path.c_str(), kShotPng, 0, 0));
    KImage shot;
    ASSERT_TRUE(shot.LoadFile(path.c_str()));
    ASSERT_EQ(shot.GetWidth(), 800);
    for (size_t i = 0; i < drawn.Bytes().size(); i += 4)
        ASSERT_EQ(shot.GetPixels()[i], drawn.Bytes()[i]) << "pixel " << i / 4;
    // A few landmarks: the plain tile's notch and outline, the clear colour at the bottom.
    EXPECT_EQ(drawn.At(30, 210), (Rgb{240, 220, 150}));
    EXPECT_EQ(drawn.At(20, 200), (Rgb{50, 30, 20}));
    EXPECT_EQ(drawn.At(94 + 63 - 10, 210), (Rgb{240, 220, 150})); // the mirrored notch, at the right
    EXPECT_EQ(drawn.At(5, 595), (Rgb{46, 31, 20}));
}
} // namespace
