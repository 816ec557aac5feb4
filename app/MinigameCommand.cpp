// The --minigame command: the display, the input, the screenshots and the trace around one
// mini-game played by PlayMinigame, with the harness options the single-level harness reads.
#include "app/MinigameCommand.h"

#include "app/GameSettings.h"
#include "engine/KRenderers.h"
#include "game/GGame.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace
{
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The input script as text, its frame 0 the mini-game's first frame.
bool ReadInput(const LevelHarnessOptions& options, std::string& script)
{
    std::string error;
    // Recorded moves win over an input script; the whole file is converted, and the script's frame
    // 0 is the mini-game's first frame.
    if (!options.recordedMoves.empty())
    {
        std::string bytes;
        if (!ReadText(options.recordedMoves, bytes))
            error = "cannot be read";
        else if (RecordedMovesToScript(std::vector<uint8_t>(bytes.begin(), bytes.end()), script, error))
            return true;
        std::fprintf(stderr, "gravolith: %s: %s\n", options.recordedMoves.c_str(), error.c_str());
        return false;
    }
    // Unlike the level harness, the script is only read here, not started; PlayMinigame receives
    // it in the run. Neither option leaves the script empty.
    if (!options.inputScript.empty() && !ReadText(options.inputScript, script))
    {
        std::fprintf(stderr, "gravolith: %s: cannot be read\n", options.inputScript.c_str());
        return false;
    }
    return true;
}
} // namespace

int RunMinigameHarness(const LevelHarnessOptions& options, CMinigameKind kind)
{
    MinigameRun run;
    run.kind = kind;
    run.virtualClockStep = options.clockStep;
    // Input is read before the display opens, so an unreadable file fails without opening a
    // window.
    if (!ReadInput(options, run.script))
        return 1;
    // A mini-game only stops when its window closes, so the frame limit closes it.
    if (options.stopAfter != 0)
        run.script += "\n" + std::to_string(options.stopAfter) + ": close\n";

    GameSettings settings;
    std::unique_ptr<KWindow> display = OpenHarnessDisplay(options, settings);
    if (!display)
        return 1;

    std::FILE* trace = nullptr;
    if (!OpenHarnessTrace(options.tracePath, trace))
        return 1;

    int32_t result = 0;
    {
        GGame game(display.get(), &settings, 60);
        std::unique_ptr<KGraphic> grabber = CreatePicture();
        // Captures the trace, the grabber and the options by reference; it is only called during
        // PlayMinigame, inside this block.
        run.observer = [&](const MinigameFrame& frame)
        {
            if (trace)
                std::fprintf(trace, "%s\n", frame.trace);
            // A plain scan, so the frames need no sorting; a frame listed twice writes its file
            // twice.
            for (uint32_t shot : options.screenshotFrames)
            {
                if (shot != frame.number)
                    continue;
                char name[1024];
                std::snprintf(name, sizeof(name), "%s/frame-%05u.png", options.screenshotFolder.c_str(),
                              shot);
                if (!grabber->SaveScreenshot(name, kShotPng, 0, 0))
                    std::fprintf(stderr, "gravolith: could not write %s\n", name);
            }
        };
        result = PlayMinigame(game, display.get(), run);
    }
    if (trace && trace != stdout)
        std::fclose(trace);
    std::printf("result %d\n", result);
    display->Terminate();
    // Zero whenever the mini-game ran; its result only shows in the printed line.
    return 0;
}
