// What F12 costs: the copy of the 800 x 600 software back buffer taken in the frame it is
// pressed in, and the PNG written on the screenshot thread, for a busy, badly compressing frame;
// beside them the whole save in the frame as the harness's screenshots do it.
#include "app/Screenshot.h"
#include "engine/KClock.h"
#include "engine/KGraphic.h"
#include "engine/software/KGraphicD3D.h"
#include "engine/software/KWindowDX.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
enum class Part
{
    CopyInTheFrame,
    WriteOnTheThread,
    WholeSaveInTheFrame,
};

void Screenshot(benchmark::State& state, Part part)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    KWindowDX display;
    if (!display.CreateGameWindow(800, 600, 32, true, "screenshot bench"))
    {
        state.SkipWithError("no display");
        return;
    }
    SetClockSource(ClockSource::Virtual);
    // Noise-like tiles compress about as badly as a level's art does.
    std::vector<uint32_t> pixels(128 * 128);
    uint32_t seed = 12345;
    for (uint32_t& pixel : pixels)
    {
        seed = seed * 1103515245u + 12345u;
        pixel = 0xFF000000u | (seed >> 8);
    }
    KGraphicD3D tile;
    tile.MakePictureFromPixels(pixels.data(), 128, 128, true);
    display.SetView(0, 0, 0, 1, true);
    for (int y = 0; y < 600; y += 128)
        for (int x = 0; x < 800; x += 128)
            tile.Blit(0, 0, 128, 128, int16_t(x), int16_t(y), false, false);
    const std::string path = "/tmp/gravolith-screenshot-bench.png";
    KGraphicD3D grabber;
    std::vector<uint8_t> rgb;
    CopyFrame(grabber, rgb);
    for (auto _ : state)
        switch (part)
        {
        case Part::CopyInTheFrame:
            benchmark::DoNotOptimize(CopyFrame(grabber, rgb));
            break;
        case Part::WriteOnTheThread:
            benchmark::DoNotOptimize(WriteFramePng(path, rgb));
            break;
        case Part::WholeSaveInTheFrame:
            benchmark::DoNotOptimize(grabber.SaveScreenshot(path.c_str(), kShotPng, 0, 0));
            break;
        }
    std::remove(path.c_str());
    SetClockSource(ClockSource::Real);
}
BENCHMARK_CAPTURE(Screenshot, CopyInTheFrame, Part::CopyInTheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Screenshot, WriteOnTheThread, Part::WriteOnTheThread)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Screenshot, WholeSaveInTheFrame, Part::WholeSaveInTheFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
