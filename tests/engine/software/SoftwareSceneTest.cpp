// The shared test scene on the software display, compared with the same scene on OpenGL (drawn
// by this program again in a child process on Mesa's llvmpipe, offscreen).
#include "engine/KImage.h"
#include "engine/KRenderers.h"
#include "engine/software/KWindowDX.h"
#include "support/Process.h"
#include "support/TempFolder.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kGLSceneVariable = "GRAVOLITH_GL_SCENE_OUT";

// Runs only in the child: the scene on OpenGL, written as a PNG to the path it is given.
TEST(SoftwareScene, DrawnOnOpenGLForComparison)
{
    const char* out = std::getenv(kGLSceneVariable);
    if (!out)
        GTEST_SKIP() << "drawn only as the comparison's child";
    std::unique_ptr<KWindow> display = CreateDisplay(KRenderer::OpenGL);
    ASSERT_TRUE(display && display->CreateGameWindow(800, 600, -1, true, "Gravolith"));
    TempFolder folder;
    ASSERT_TRUE(DrawTestScene(*display, folder.Path()));
    ASSERT_TRUE(CreatePicture()->SaveScreenshot(out, kShotPng, 0, 0));
}

struct Area
{
    int x1, y1, x2, y2; // inclusive-exclusive
    bool Holds(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

TEST(SoftwareScene, MatchesOpenGLWhereTheBackEndsAgree)
{
    TempFolder folder;
    const std::string glPath = folder / "scene-gl.png";
    // The child draws on llvmpipe offscreen, whose own allocations outlive it: leak checks are for
    // our code.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    const ProcessResult run = RunProcess(
        "/proc/self/exe", {"--gtest_filter=SoftwareScene.DrawnOnOpenGLForComparison"},
        {.environment = {"ASAN_OPTIONS=" + asanOptions, std::string(kGLSceneVariable) + "=" + glPath,
                         "SDL_VIDEODRIVER=offscreen"},
         .unset = {"DISPLAY"}});
    ASSERT_EQ(run.status, 0) << "the OpenGL scene could not be drawn: " << run;
    KImage gl;
    ASSERT_TRUE(gl.LoadFile(glPath.c_str()));

    std::unique_ptr<KWindow> window = CreateDisplay(KRenderer::Software);
    ASSERT_TRUE(window && window->CreateGameWindow(800, 600, -1, true, "Gravolith"));
    ASSERT_TRUE(DrawTestScene(*window, folder.Path()));
    const std::string dxPath = BuildFolder() + "/test-scene-dx.png";
    ASSERT_TRUE(CreatePicture()->SaveScreenshot(dxPath.c_str(), kShotPng, 0, 0));
    KDxSurface& frame = *static_cast<KWindowDX&>(*window).GetBackBuffer();

    // Where the back ends differ on purpose: the lines and points (rasterized by each back end's
    // own rules), the whole-texture turns (no half-pixel shift here) and the keyed picture made
    // from pixels (no colour key applied here).
    const Area differ[] = {{400, 0, 800, 190}, {530, 190, 800, 275}, {596, 376, 636, 416}};
    int64_t compared = 0, close = 0, total = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            bool skip = false;
            for (const Area& a : differ)
                skip = skip || a.Holds(x, y);
            if (skip)
                continue;
            const uint32_t p = frame.GetRow32(y)[x];
            const uint8_t* q = gl.GetRow(y) + x * 4;
            const int d[3] = {std::abs(int(p >> 16 & 0xFF) - q[0]), std::abs(int(p >> 8 & 0xFF) - q[1]),
                              std::abs(int(p & 0xFF) - q[2])};
            ++compared;
            close += d[0] <= 8 && d[1] <= 8 && d[2] <= 8;
            total += d[0] + d[1] + d[2];
        }
    const double within = double(close) / double(compared), mean = double(total) / double(compared * 3);
    EXPECT_GE(within, 0.99) << "share of pixels within 8/255";
    EXPECT_LT(mean, 2.0) << "mean difference per channel";
}
} // namespace
