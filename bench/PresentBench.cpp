// What presenting one software frame costs: an 800 x 600 frame into a window of its own size,
// and scaled into a full-screen window. Meant for a real X server (`make bench-present` runs it
// under Xvfb twice, with and without SDL's OpenGL framebuffer); under the dummy driver it
// measures the conversion alone. Results: BENCHMARKS.md.
#include "engine/platform/PlatformWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
constexpr int kWidth = 800, kHeight = 600;

void Present(benchmark::State& state, bool fullScreen)
{
    platform::WindowOptions options;
    options.title = "present";
    options.fullScreen = fullScreen;
    std::unique_ptr<platform::PlatformWindow> window = platform::PlatformWindow::Create(options);
    if (!window)
    {
        state.SkipWithError("no window");
        return;
    }
    window->Show();
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i * 2654435761u);
    platform::WindowMessage message;
    // The window settles (mapped, full screen) before anything is timed.
    for (int i = 0; i < 30; ++i)
    {
        window->PresentPixels(frame.data(), kWidth * 4, platform::SoftwarePixels::Xrgb8888);
        while (window->PollMessage(message))
        {
        }
    }
    for (auto _ : state)
    {
        frame[0] += 1;
        if (!window->PresentPixels(frame.data(), kWidth * 4, platform::SoftwarePixels::Xrgb8888))
        {
            state.SkipWithError("the present failed");
            break;
        }
        while (window->PollMessage(message))
        {
        }
    }
    const platform::FrameViewport view = window->GetFrameViewport();
    state.SetLabel(std::to_string(view.drawableWidth) + "x" + std::to_string(view.drawableHeight) + " " +
                   SDL_GetCurrentVideoDriver() + ", framebuffer acceleration " +
                   (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)
                        ? SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)
                        : "SDL's default"));
}

void PresentWindowed(benchmark::State& state)
{
    Present(state, false);
}

void PresentFullScreen(benchmark::State& state)
{
    Present(state, true);
}
} // namespace

// Process CPU: a hidden OpenGL renderer draws on threads of its own.
BENCHMARK(PresentWindowed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);
BENCHMARK(PresentFullScreen)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_MAIN();
