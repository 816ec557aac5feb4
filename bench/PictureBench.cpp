// Speed of the picture layer: decoding picture files, and an OpenGL frame of blended tiles on
// this machine's renderer (llvmpipe offscreen when there is no display).
#include "engine/KClock.h"
#include "engine/KImage.h"
#include "engine/gl/KGLFrameTarget.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
KImage Picture(int side, bool alpha)
{
    KImage image;
    image.Create(side, side, alpha);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            uint8_t* p = image.GetRow(y) + x * 4;
            p[0] = uint8_t(x * 3 + y);
            p[1] = uint8_t((x / 8 + y / 8) * 40);
            p[2] = uint8_t(y * 5);
            p[3] = uint8_t(x ^ y);
        }
    return image;
}

void DecodePicture(benchmark::State& state, int32_t format)
{
    std::vector<uint8_t> bytes;
    Picture(512, format != kImageJpeg).Encode(format, bytes);
    for (auto _ : state)
    {
        KImage image;
        benchmark::DoNotOptimize(image.Decode(bytes.data(), bytes.size(), format));
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK_CAPTURE(DecodePicture, Tga512, kImageTga)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, Bmp512, kImageBmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, Png512, kImagePng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePicture, Jpeg512, kImageJpeg)->Unit(benchmark::kMillisecond);

// A level-like frame: clear, 700 blended 64 x 64 tiles, present. The virtual clock keeps the
// display's refresh wait out of the figure.
void OpenGLFrameOfTiles(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KWindowGL display(false);
    if (!display.CreateGameWindow(800, 600, -1, true, "picture bench"))
    {
        state.SkipWithError("no OpenGL display");
        return;
    }
    SetClockSource(ClockSource::Virtual);
    std::vector<uint32_t> pixels(64 * 64, 0x80FFAA55u);
    KGraphicGL tile;
    tile.MakePictureFromPixels(pixels.data(), 64, 64, true);
    for (auto _ : state)
    {
        display.SetView(0, 0, 0, 1, true);
        for (int i = 0; i < 700; ++i)
            tile.BlitAlpha(0, 0, 64, 64, int16_t((i * 37) % 740), int16_t((i * 53) % 540), false, false);
        display.FlipBackBuffer(false, true);
        uint8_t pixel[4];
        KGLFrameTarget::Current()->Read(true, 0, 0, 1, 1, pixel); // waits until the frame is drawn
    }
    SetClockSource(ClockSource::Real);
}
BENCHMARK(OpenGLFrameOfTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
