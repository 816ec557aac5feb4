// How much of a core the mixer takes with 24 effects and a music stream, and how soon a played
// effect reaches the device.
#include "engine/KSound.h"

#include "support/SoundFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

namespace
{
std::string ScratchFolder()
{
    static std::string folder = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravolith-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// 24 effects playing at once (looped so none falls silent), at the rates and layouts the game
// ships, plus the music stream, mixed at 44.1 kHz stereo. Reports the share of one core.
void MixerWith24EffectsAndMusic(benchmark::State& state)
{
    platform::SetAudioOutput(platform::AudioOutput::Pull, 44100);
    const std::string music = WriteFile("music.ogg", EncodeOgg(2, 44100, Sine(2, 44100, 220.0, 4.0, 8000.0)));
    std::vector<std::unique_ptr<KSound>> effects;
    for (int i = 0; i < 24; ++i)
    {
        const int rate = i % 3 == 0 ? 44100 : i % 3 == 1 ? 22050 : 32000;
        const int channels = i % 2 + 1;
        const std::string name = "effect" + std::to_string(i) + (i % 4 == 0 ? ".wav" : ".ogg");
        const std::vector<int16_t> tone = Sine(channels, rate, 300.0 + 40 * i, 0.4, 1000.0);
        const std::string path =
            WriteFile(name, i % 4 == 0 ? MakeWav(channels, rate, tone) : EncodeOgg(channels, rate, tone));
        effects.push_back(std::make_unique<KSound>());
        if (!effects.back()->LoadSample(path.c_str(), 100, 1, 1))
            state.SkipWithError("effect did not load");
    }
    KSound stream;
    if (!stream.LoadStream(music.c_str()))
        state.SkipWithError("music did not load");
    stream.PlayStream(1);
    for (auto& effect : effects)
        effect->Play();

    constexpr uint32_t kBlock = 512;
    std::vector<int16_t> out(kBlock * 2);
    double cpu = 0;
    int64_t frames = 0;
    int peak = 0;
    for (auto _ : state)
    {
        const double start = ProcessCpuSeconds();
        // One second of output.
        for (uint32_t done = 0; done < 44100; done += kBlock)
            platform::PullAudio(out.data(), kBlock);
        cpu += ProcessCpuSeconds() - start;
        frames += 44100 - 44100 % kBlock + kBlock;
        for (int16_t sample : out)
            peak = std::max(peak, std::abs(int(sample)));
    }
    state.counters["core_percent"] = 100.0 * cpu / (double(frames) / 44100.0);
    // Shows the voices really sound: 24 tones of 1000 and the music.
    state.counters["peak"] = peak;
    platform::SetAudioOutput(platform::AudioOutput::Device);
}
BENCHMARK(MixerWith24EffectsAndMusic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

// Time from Play to the device period that mixes the effect, on SDL's dummy driver, which runs
// the callback in real time. The effect is heard once that period plays out, so the latency is
// at most this wait plus one period.
void PlayReachesTheDevice(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SetAudioOutput(platform::AudioOutput::Device);
    const std::string click = WriteFile("click.wav", MakeWav(1, 44100, std::vector<int16_t>(64, 8000)));
    double periodMs = 0;
    if (auto device = platform::AudioDevice::Open())
        periodMs = 1000.0 * device->GetPeriodFrames() / device->GetRate();
    KSound sound;
    if (!sound.LoadSample(click.c_str(), 100, 0, 1))
    {
        state.SkipWithError("no dummy audio device");
        return;
    }
    std::mt19937 random(1);
    std::vector<double> waits;
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        const auto start = std::chrono::steady_clock::now();
        sound.Play();
        while (sound.IsPlaying())
            std::this_thread::yield();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        waits.push_back(waited * 1000.0);
        state.SetIterationTime(waited);
    }
    // The worst case depends on how busy the machine is; the 99th percentile less so.
    std::sort(waits.begin(), waits.end());
    const double worst = waits.empty() ? 0 : waits.back();
    const double p99 = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
    state.counters["period_ms"] = periodMs;
    state.counters["worst_wait_ms"] = worst;
    state.counters["p99_heard_ms"] = p99 + periodMs;
    state.counters["worst_heard_ms"] = worst + periodMs;
}
BENCHMARK(PlayReachesTheDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace

BENCHMARK_MAIN();
