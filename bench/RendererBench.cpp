// The heavy-frame benchmark of the software back end: (a) KGraphicD3D on the software device and
// (b) the same frame through SDL2's own software renderer, in one run, with the ratio of the
// medians at the end. Usage and results: BENCHMARKS.md.
#include "engine/software/KDxView.h"
#include "engine/software/KGraphicD3D.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// The frame is drawn at the same size by both (a) and (b), so their times compare directly.
constexpr int kWidth = 800, kHeight = 600;
// The sheet is cut into 64-pixel cells, 512 / 64 = 8 across and 1024 / 64 = 16 down, which makes
// 128 cells to pick sources from.
constexpr int kTileSheetWidth = 512, kTileSheetHeight = 1024, kTile = 64;
constexpr int kTiles = 700, kSprites = 40;
// In (b) this becomes an 8-bit alpha: 0.35 * 255 = 89.25, truncated to 89.
constexpr float kOverlayAlpha = 0.35f;

// Pixels as red, green, blue, alpha bytes, rows from the top.
struct Picture
{
    // The pixels are row-major, with width * height entries.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // This returns the first byte of the pixel at y * width + x; x and y must lie inside the
    // picture, since the index is not checked.
    uint8_t* Bytes(int x, int y) { return reinterpret_cast<uint8_t*>(&pixels[size_t(y) * width + x]); }
};

// The bytes are written in memory order red, green, blue, alpha, so on a little-endian host each
// uint32_t reads as 0xAABBGGRR, which is the layout MakeTexture declares as
// SDL_PIXELFORMAT_ABGR8888.
void Put(Picture& picture, int x, int y, int red, int green, int blue, int alpha)
{
    uint8_t* p = picture.Bytes(x, y);
    p[0] = uint8_t(red);
    p[1] = uint8_t(green);
    p[2] = uint8_t(blue);
    p[3] = uint8_t(alpha);
}

// This is an opaque gradient whose values stay in byte range: at x = 0, y = 0 the pixel is 90,
// 120, 160, and at the bottom row (y = 599) red is 90 + 74 = 164 and blue is 160 - 99 = 61.
Picture MakeBackground()
{
    Picture picture{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            Put(picture, x, y, 90 + y / 8, 120 + (x * 7 + y) % 40, 160 - y / 6, 255);
    return picture;
}

// A tile sheet like the game's: solid ground blocks, round stones with soft edges and
// transparent corners, and ledges whose lower part is empty.
Picture MakeTileSheet()
{
    Picture picture{kTileSheetWidth, kTileSheetHeight,
                    std::vector<uint32_t>(size_t(kTileSheetWidth) * kTileSheetHeight)};
    // A fixed seed makes every run build the same sheet.
    std::mt19937 random(1);
    for (int ty = 0; ty < kTileSheetHeight / kTile; ++ty)
        for (int tx = 0; tx < kTileSheetWidth / kTile; ++tx)
        {
            // The cell kind cycles 0 to 3. For example, tx = 2 and ty = 1 give (2 + 3) % 4 = 1, a
            // round stone. Kind 0 stays fully opaque.
            const int kind = (tx + ty * 3) % 4;
            const int baseRed = 100 + random() % 80, baseGreen = 70 + random() % 60,
                      baseBlue = 30 + random() % 40;
            // The stone radius is between 22 and 30 pixels.
            const double radius = 22 + random() % 9;
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                {
                    int alpha = 255;
                    if (kind == 1 || kind == 2)
                    {
                        // This is the distance from the cell's centre, which lies between pixels
                        // 31 and 32.
                        const double d = std::hypot(x - 31.5, y - 31.5);
                        // Alpha is opaque inside radius - 2, clear beyond radius, and falls 127
                        // per pixel in between. With radius 25 and d = 24, alpha is int(1 * 127) =
                        // 127.
                        alpha = d < radius - 2 ? 255 : d > radius ? 0 : int((radius - d) * 127);
                    }
                    else if (kind == 3)
                    {
                        // For a ledge, rows 0 to 35 are opaque and rows 41 to 63 are clear. The
                        // rows in between fade out, for example row 37 gives 3 * 63 = 189 and row
                        // 40 gives 0.
                        alpha = y < 36 ? 255 : y > 40 ? 0 : (40 - y) * 63;
                    }
                    // Each pixel gets 0 to 23 of noise on red and green, and half of that on blue.
                    const int shade = int(random() % 24);
                    Put(picture, tx * kTile + x, ty * kTile + y, baseRed + shade, baseGreen + shade,
                        baseBlue + shade / 2, alpha);
                }
        }
    return picture;
}

struct TileDraw
{
    int sx, sy, dx, dy;
};
struct SpriteDraw
{
    int sx, sy, dx, dy;
    float angle, zoom;
};

// This holds the pictures and draw lists shared by every benchmark, so (a) and (b) draw identical
// frames.
struct Workload
{
    // These member initialisers run before the constructor body, so the sheet is built from seed 1
    // before the draw lists are built from seed 2.
    Picture background = MakeBackground();
    Picture tiles = MakeTileSheet();
    std::vector<TileDraw> tileDraws;
    std::vector<SpriteDraw> spriteDraws;

    Workload()
    {
        std::mt19937 random(2);
        // Tile destinations span -16 to 751 in x and -16 to 551 in y, so some tiles hang up to 16
        // pixels past the left and top edges and up to 15 past the right and bottom. This
        // exercises clipping.
        for (int i = 0; i < kTiles; ++i)
            tileDraws.push_back({int(random() % (kTileSheetWidth / kTile)) * kTile,
                                 int(random() % (kTileSheetHeight / kTile)) * kTile,
                                 int(random() % (kWidth - kTile + 32)) - 16,
                                 int(random() % (kHeight - kTile + 32)) - 16});
        // Sprites start fully inside the frame. Their angle is 0 to 359 degrees and their zoom is
        // 0.5 to 1.499.
        for (int i = 0; i < kSprites; ++i)
            spriteDraws.push_back({int(random() % (kTileSheetWidth / kTile)) * kTile,
                                   int(random() % (kTileSheetHeight / kTile)) * kTile,
                                   int(random() % (kWidth - kTile)), int(random() % (kHeight - kTile)),
                                   float(random() % 360), 0.5f + float(random() % 1000) / 1000});
    }
};

const Workload& GetWorkload()
{
    // The function-local static is built on the first call, which each benchmark makes before its
    // timed loop, so the build cost is never measured.
    static const Workload workload;
    return workload;
}

// (a) The software back end, drawn the way the game draws.
void HeavyFrameSoftwareDevice(benchmark::State& state, KDxFormat format, KDxKernelSet kernels)
{
    const Workload& work = GetWorkload();
    // When the kernel set is unavailable, the run is skipped before any device exists.
    if (!DxGetKernels(kernels))
    {
        state.SkipWithError("this processor lacks these kernels");
        return;
    }
    KDxDisplay display;
    KDxSurfacePtr backBuffer = display.CreateSurface(kWidth, kHeight, format, KDxSurfaceKind::BackBuffer);
    KDxDevice device(backBuffer);
    device.SetKernelSet(kernels);
    // This is a static call, so every KGraphicD3D made below draws through this device and back
    // buffer until the reset at the end.
    KGraphicD3D::SetDevice(&display, &device, backBuffer, kWidth, kHeight);
    KGraphicD3D background, tiles, sprites, shapes;
    // The copies give MakePictureFromPixels non-const pointers, since the shared workload is
    // const.
    std::vector<uint32_t> backgroundPixels = work.background.pixels, tilePixels = work.tiles.pixels;
    background.MakePictureFromPixels(backgroundPixels.data(), kWidth, kHeight, true);
    tiles.MakePictureFromPixels(tilePixels.data(), kTileSheetWidth, kTileSheetHeight, true);
    // Sprites are a second picture of the same sheet, so that only they get filtering, as (b)'s
    // linear scale mode does.
    sprites.MakePictureFromPixels(tilePixels.data(), kTileSheetWidth, kTileSheetHeight, true);
    sprites.SetTextureFilter(true);
    device.BeginScene();
    for (auto _ : state)
    {
        // This clears the frame to opaque black at the start of each frame, the counterpart of
        // (b)'s SDL_RenderClear.
        DxSetView(device, backBuffer, kWidth, kHeight, 0, 0, 0, 1, true, 0xFF000000);
        background.Blit(0, 0, kWidth, kHeight, 0, 0, false, false);
        for (const TileDraw& t : work.tileDraws)
            tiles.BlitAlpha(float(t.sx), float(t.sy), float(t.sx + kTile), float(t.sy + kTile), int16_t(t.dx),
                            int16_t(t.dy), false, false);
        for (const SpriteDraw& s : work.spriteDraws)
            sprites.BlitAlphaRotateScale(float(s.sx), float(s.sy), float(s.sx + kTile), float(s.sy + kTile),
                                         int16_t(s.dx), int16_t(s.dy), s.angle, s.zoom, 1, false, false);
        // A 35% black rectangle is drawn over the whole frame.
        shapes.DrawRectangle(0, 0, kWidth, kHeight, 0, 0, 0, kOverlayAlpha);
        // Marking the back buffer as used and clobbering memory keeps the compiler from dropping
        // the drawing.
        benchmark::DoNotOptimize(backBuffer->GetBits());
        benchmark::ClobberMemory();
    }
    device.EndScene();
    KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0);
}

// The frame's clear alone, made at once (as when nothing covers it before the present) or left
// to an opaque background that covers the screen.
void Clear(benchmark::State& state, KDxFormat format, bool covered)
{
    const Workload& work = GetWorkload();
    KDxDisplay display;
    KDxSurfacePtr backBuffer = display.CreateSurface(kWidth, kHeight, format, KDxSurfaceKind::BackBuffer);
    KDxDevice device(backBuffer);
    KGraphicD3D::SetDevice(&display, &device, backBuffer, kWidth, kHeight);
    KGraphicD3D background;
    std::vector<uint32_t> backgroundPixels = work.background.pixels;
    background.MakePictureFromPixels(backgroundPixels.data(), kWidth, kHeight, true);
    for (auto _ : state)
    {
        // The clear is repeated each iteration just as in the heavy frame. With covered set, the
        // opaque full-screen blit follows it, so the two variants differ only by that blit.
        DxSetView(device, backBuffer, kWidth, kHeight, 0, 0, 0, 1, true, 0xFF000000);
        if (covered)
            background.Blit(0, 0, kWidth, kHeight, 0, 0, false, false);
        benchmark::DoNotOptimize(backBuffer->GetBits());
        benchmark::ClobberMemory();
    }
    KGraphicD3D::SetDevice(nullptr, nullptr, nullptr, 0, 0);
}

// Builds a texture from a picture with the given blend and scale modes, optionally converted first
// to ARGB8888.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Picture& picture, SDL_BlendMode blend,
                         SDL_ScaleMode scale, bool convert)
{
    // The surface wraps the picture's pixels without copying them, and the const_cast is only
    // there because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888);
    // Converted once to the target's own channel order, as (a) converts at load: left in the
    // picture's byte order, SDL swaps channels in every blit.
    if (convert)
    {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    // The texture holds its own pixels, so the surface can be freed right after.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    // This warns when the renderer chose another format, since the run would then include channel
    // swaps.
    if (convert && format != SDL_PIXELFORMAT_ARGB8888)
        std::fprintf(stderr, "the peer's texture is %s, not ARGB8888\n", SDL_GetPixelFormatName(format));
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureScaleMode(texture, scale);
    return texture;
}

// (b) The same frame through SDL2's software renderer, the peer one would pick instead; with
// convert off, its textures stay in the pictures' byte order (the unfair comparison of old).
void HeavyFrameSdlSoftwareRenderer(benchmark::State& state, bool convert)
{
    const Workload& work = GetWorkload();
    // RGB888 is SDL's 32-bit XRGB layout, matching (a)'s X8R8G8B8 back buffer.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Texture* background =
        MakeTexture(renderer, work.background, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, convert);
    SDL_Texture* tiles =
        MakeTexture(renderer, work.tiles, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, convert);
    SDL_Texture* sprites =
        MakeTexture(renderer, work.tiles, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, convert);
    for (auto _ : state)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (const TileDraw& t : work.tileDraws)
        {
            const SDL_Rect source{t.sx, t.sy, kTile, kTile}, destination{t.dx, t.dy, kTile, kTile};
            SDL_RenderCopy(renderer, tiles, &source, &destination);
        }
        for (const SpriteDraw& s : work.spriteDraws)
        {
            const SDL_Rect source{s.sx, s.sy, kTile, kTile};
            // The sprite is scaled about the cell centre. With zoom 0.5, side is 32 and the
            // destination starts at dx + 32 - 16 = dx + 16.
            const float side = kTile * s.zoom;
            const SDL_FRect destination{s.dx + kTile / 2 - side / 2, s.dy + kTile / 2 - side / 2, side, side};
            // SDL turns clockwise.
            SDL_RenderCopyExF(renderer, sprites, &source, &destination, -s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, uint8_t(kOverlayAlpha * 255));
        SDL_RenderFillRect(renderer, nullptr);
        // This puts the draw blend mode back, so each frame starts from the same renderer state.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // SDL batches render commands, so the flush makes all of the frame's drawing run inside
        // the timed iteration.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    SDL_DestroyTexture(sprites);
    SDL_DestroyTexture(tiles);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Prints what the console reporter prints, and keeps each benchmark's median.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // With aggregates-only reporting, each benchmark's median arrives as an aggregate run named
    // "median".
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                // The adjusted times are in the benchmark's own unit, milliseconds for the heavy
                // frames. For a captured benchmark, function_name includes the capture, as in
                // "HeavyFrameSdlSoftwareRenderer/b".
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> medians, cpuMedians;
};
} // namespace

// This is the (a) side of the ratio printed by main, looked up under this exact name.
BENCHMARK_CAPTURE(HeavyFrameSoftwareDevice, a_x8r8g8b8_best, KDxFormat::X8R8G8B8, DxBestKernelSet())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeavyFrameSdlSoftwareRenderer, b, true)->Unit(benchmark::kMillisecond);
// This is the same renderer with unconverted textures, to show the cost of per-blit channel swaps.
BENCHMARK_CAPTURE(HeavyFrameSdlSoftwareRenderer, b_unconverted, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeavyFrameSoftwareDevice, r5g6b5_best, KDxFormat::R5G6B5, DxBestKernelSet())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeavyFrameSoftwareDevice, x8r8g8b8_sse2, KDxFormat::X8R8G8B8, KDxKernelSet::Sse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeavyFrameSoftwareDevice, x8r8g8b8_scalar, KDxFormat::X8R8G8B8, KDxKernelSet::Scalar)
    ->Unit(benchmark::kMillisecond);

// The clears are short, so they are reported in microseconds.
BENCHMARK_CAPTURE(Clear, x8r8g8b8, KDxFormat::X8R8G8B8, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Clear, r5g6b5, KDxFormat::R5G6B5, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Clear, x8r8g8b8_under_background, KDxFormat::X8R8G8B8, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Repetitions interleaved, so both sides see the same load on a shared machine.
    std::vector<char*> arguments(argv, argv + argc);
    // These defaults are inserted right after the program name, so any of the same flags given on
    // the command line are parsed later and override them.
    std::string repetitions = "--benchmark_repetitions=15",
                interleave = "--benchmark_enable_random_interleaving=true",
                aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = int(arguments.size());
    // Initialize consumes the flags it knows and lowers count to match.
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string a = "HeavyFrameSoftwareDevice/a_x8r8g8b8_best", b = "HeavyFrameSdlSoftwareRenderer/b";
    // The ratio is printed only when both sides reported a median, which is not the case when a
    // filter excludes one side or a run is skipped.
    if (reporter.medians.count(a) && reporter.medians.count(b))
    {
        const double realA = reporter.medians[a], realB = reporter.medians[b];
        const double cpuA = reporter.cpuMedians[a], cpuB = reporter.cpuMedians[b];
        // A ratio below 1 means (a) is faster. For example, 4 ms against 8 ms prints a/b = 0.50.
        std::printf(
            "\nheavy frame medians, real time: (a) software device %.3f ms, (b) SDL software renderer "
            "%.3f ms, a/b = %.2f\n",
            realA, realB, realA / realB);
        std::printf("heavy frame medians, CPU time:  (a) software device %.3f ms, (b) SDL software renderer "
                    "%.3f ms, a/b = %.2f\n",
                    cpuA, cpuB, cpuA / cpuB);
    }
    benchmark::Shutdown();
    return 0;
}
