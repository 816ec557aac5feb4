// What each shipped level and mini-game costs a frame on the software back end, played from its
// solution on the virtual clock: the table of BENCHMARKS.md, printed by `make bench-frames`.
// Without arguments it runs itself once per stage, each in a fresh process as the game would
// play it; with a stage name (map1-8, jungle, ptero, elevator) it plays that stage and prints
// its row. Times are taken at each present, so a frame is everything from one present to the
// next: input, logic, drawing and the present itself.
#include "app/GameSettings.h"
#include "app/LevelHarness.h"
#include "app/MinigameHarness.h"
#include "engine/KClock.h"
#include "engine/KFile.h"
#include "engine/KPresentHook.h"
#include "game/GGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct FrameTimes
{
    double thread = -1, process = 0, wall = 0; // at the last present; thread < 0 before the first
    std::vector<double> threadCosts, processCosts, wallCosts;
};

void OnPresent(void* context)
{
    auto& times = *static_cast<FrameTimes*>(context);
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID), process = Seconds(CLOCK_PROCESS_CPUTIME_ID),
                 wall = Seconds(CLOCK_MONOTONIC);
    if (times.thread >= 0)
    {
        times.threadCosts.push_back(thread - times.thread);
        times.processCosts.push_back(process - times.process);
        times.wallCosts.push_back(wall - times.wall);
    }
    times.thread = thread;
    times.process = process;
    times.wall = wall;
}

std::string SourceFolder()
{
    const char* folder = std::getenv("GRAVOLITH_SOURCE_DIR");
    return folder ? folder : GRAVOLITH_DEFAULT_SOURCE_DIR;
}

std::string BuildFolder()
{
    const char* folder = std::getenv("GRAVOLITH_BUILD_DIR");
    return folder ? folder : ".";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The campaign's levels with a source (world 0 is the menu's), then the mini-games.
std::vector<std::string> ShippedStages()
{
    std::vector<std::string> levels;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SourceFolder()) / "assets/levels", error))
    {
        int world = 0, level = 0;
        char end = 0;
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".lvl" &&
            std::sscanf(name.c_str(), "map%d-%d%c", &world, &level, &end) == 2 && world >= 1)
            levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    for (const char* minigame : {"jungle", "ptero", "elevator"})
        if (fs::exists(fs::path(SourceFolder()) / "assets/minigames" / (std::string(minigame) + ".txt")))
            levels.push_back(minigame);
    return levels;
}

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

int PlayStage(const std::string& stage)
{
    if (chdir(BuildFolder().c_str()) != 0)
    {
        std::fprintf(stderr, "no build folder: set GRAVOLITH_BUILD_DIR\n");
        return 1;
    }
    FrameTimes times;
    SetPresentHook(OnPresent, &times);
    // The harness prints its own result line; the table keeps only its rows.
    std::fflush(stdout);
    const int savedOut = dup(STDOUT_FILENO);
    std::freopen("/dev/null", "w", stdout);

    int world = 0, level = 0;
    CMinigameKind kind{};
    int status = 0;
    LevelHarnessOptions options;
    options.virtualClock = true;
    if (std::sscanf(stage.c_str(), "map%d-%d", &world, &level) == 2)
    {
        options.world = world;
        options.level = level;
        options.inputScript =
            (fs::path(SourceFolder()) / "assets/levels/solutions" / (stage + ".txt")).string();
        // The solution's first line gives the frames it needs: "# frames: N".
        unsigned frames = 0;
        if (std::sscanf(ReadText(options.inputScript).c_str(), "# frames: %u", &frames) == 1)
            options.stopAfter = frames;
        status = RunLevelHarness(options);
    }
    else if (ParseMinigameName(stage, kind))
    {
        GameSettings settings;
        std::unique_ptr<KWindow> display = OpenHarnessDisplay(options, settings);
        if (!display)
            status = 1;
        else
        {
            MinigameRun run;
            run.kind = kind;
            run.script = ReadText(fs::path(SourceFolder()) / "assets/minigames" / (stage + ".txt"));
            GGame game(display.get(), &settings, 60);
            status = PlayMinigame(game, display.get(), run) == CJungleHunt::kPassed ? 0 : 2;
            display->Terminate();
        }
    }
    else
        status = 1;
    SetPresentHook(nullptr, nullptr);

    std::fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    close(savedOut);
    const double ms = 1000;
    const std::string name = status == 0 ? stage : stage + " (not won)";
    std::printf("| %-8s | %6zu | %7.3f | %7.3f | %7.3f | %7.3f | %7.3f |\n", name.c_str(),
                times.threadCosts.size(), Mean(times.threadCosts) * ms,
                Percentile(times.threadCosts, 0.5) * ms, Percentile(times.threadCosts, 0.99) * ms,
                Mean(times.processCosts) * ms, Mean(times.wallCosts) * ms);
    std::fflush(stdout);
    UnregisterAllArchives();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return PlayStage(argv[1]);
    std::printf(
        "| stage    | frames | main thread, mean ms | median | 99th percentile | process CPU, mean ms | "
        "wall, mean ms |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    int failures = 0;
    for (const std::string& stage : ShippedStages())
    {
        char* arguments[] = {argv[0], const_cast<char*>(stage.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
