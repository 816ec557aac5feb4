// The game's entry after the command line: settings, dialog, renderer choice, display, gamepad,
// the controller's run and the settings written back; and the harness's present hook that
// takes screenshots, writes the trace and stops a run after a number of frames.
#include "app/Entry.h"

#include "app/GameSettings.h"
#include "app/LevelHarness.h"
#include "app/Screenshot.h"
#include "app/StartupDialog.h"
#include "engine/KClock.h"
#include "engine/KFile.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/KMessages.h"
#include "engine/KPresentHook.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformProcess.h"
#include "engine/platform/PlatformWindow.h"
#include "game/GLevel.h"
#include "game/GTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

const char* const kGameTraceHeader =
    "frame level state x y drawx drawy animation tick health lives wheelx wheely "
    "velocity falling breaking ending world";

namespace
{
// What the present hook needs; frames count the game display's presents from 0.
struct HarnessState
{
    std::vector<uint32_t> screenshotFrames;
    std::string screenshotFolder;
    std::FILE* trace = nullptr;
    uint32_t stopAfter = 0;
    uint32_t frame = 0;
    bool closeRequested = false;
    std::unique_ptr<KGraphic> grabber;
    ScreenshotKey screenshotKey;
};

void OnPresent(void* context)
{
    auto* state = static_cast<HarnessState*>(context);
    const uint32_t frame = state->frame++;
    if (std::binary_search(state->screenshotFrames.begin(), state->screenshotFrames.end(), frame))
    {
        char name[1024];
        std::snprintf(name, sizeof(name), "%s/frame-%05u.png", state->screenshotFolder.c_str(), frame);
        if (!state->grabber || !state->grabber->SaveScreenshot(name, kShotPng, 0, 0))
            std::fprintf(stderr, "gravolith: could not write %s\n", name);
    }
    GGame* game = GGame::Get();
    GLevel* level = game ? game->GetLevel() : nullptr;
    // Only a level being played is traced: not the menu's level, not an unloaded one.
    if (state->trace && level && level->GetWorld() >= 1 && level->GetMap().layerCount > 0 &&
        game->GetHeroStatus())
    {
        std::fprintf(state->trace, "%u %d-%d %s\n", frame, level->GetWorld(), level->GetLevel(),
                     LevelTraceColumns(*level, *game->GetHeroStatus()).c_str());
    }
    // As if the player closed the window: the game then ends the way it always does.
    if (state->stopAfter != 0 && frame + 1 >= state->stopAfter && !state->closeRequested)
    {
        state->closeRequested = true;
        platform::ScriptClose();
    }
    // After the harness's own screenshot, so the note never shows in one.
    state->screenshotKey.OnPresent(game ? game->GetFont() : nullptr, GetGameText(kTextScreenshotSaved));
}

struct SolutionState
{
    std::string folder;
    uint32_t clockStep = 0;
    uint32_t savedClock = 0;
    std::string recordPath; // each level's arrows go to this path with "-STAGE" before its extension
    std::vector<GMenuMove> recorded;
};

// "run.dat" and "map1-2" give "run-map1-2.dat".
std::string StageRecordPath(const std::string& path, const char* stage)
{
    const size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-" + stage + path.substr(dot);
}

void RecordStage(SolutionState& state, const char* stage, bool begins)
{
    GLevel* level = GGame::Get()->GetLevel();
    if (state.recordPath.empty() || std::strncmp(stage, "map", 3) != 0 || !level)
        return;
    if (begins)
    {
        state.recorded.clear();
        level->SetMoveRecorder(&state.recorded);
        return;
    }
    level->SetMoveRecorder(nullptr);
    WriteRecordedMoves(StageRecordPath(state.recordPath, stage), state.recorded);
}

std::string ReadWholeFile(const std::string& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = bool(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// With solutions the run says on standard output which screen and stage it is at, in order.
void OnScreen(const char* screen, void*)
{
    std::printf("screen %s\n", screen);
    std::fflush(stdout);
}

void OnStage(const char* stage, bool begins, void* context)
{
    auto* state = static_cast<SolutionState*>(context);
    RecordStage(*state, stage, begins);
    if (state->folder.empty())
        return;
    const bool virtualClock = GetClockSource() == ClockSource::Virtual;
    if (begins)
    {
        std::printf("stage %s\n", stage);
        std::fflush(stdout);
    }
    if (!begins)
    {
        // Time goes on from where the campaign was, so its screens never see the clock run back.
        if (virtualClock)
            WaitMilliseconds(int32_t(state->savedClock), false);
        // The run's own script drives the screens between stages again.
        KInputScript::Resume();
        return;
    }
    // The run's script waits while the stage plays; a second call in a row keeps the one set
    // aside.
    KInputScript::Suspend();
    if (virtualClock)
    {
        state->savedClock = GetMilliseconds();
        SetClockSource(ClockSource::Virtual, state->clockStep);
    }
    std::srand(1);
    const std::string base = state->folder + "/" + stage;
    bool found = false;
    std::string script = ReadWholeFile(base + ".txt", found);
    std::string error;
    if (!found)
    {
        const std::string moves = ReadWholeFile(base + ".dat", found);
        if (found && !RecordedMovesToScript(std::vector<uint8_t>(moves.begin(), moves.end()), script, error))
        {
            std::fprintf(stderr, "gravolith: %s.dat: %s\n", base.c_str(), error.c_str());
            found = false;
        }
    }
    // Without a solution the stage gets no input at all.
    if (found && !KInputScript::Start(script, error))
    {
        std::fprintf(stderr, "gravolith: solution of %s: %s\n", stage, error.c_str());
        found = false;
    }
    if (!found)
        KInputScript::Start("", error);
}

// OpenGL only when asked for and accelerated; otherwise the software back end.
std::unique_ptr<KWindow> ChooseDisplay(GameSettings& settings, const EntryOptions& options)
{
    if (options.renderer)
        return CreateDisplay(*options.renderer);
    // The settings file keeps the choice as its opengl flag.
    if (settings.opengl)
    {
        std::unique_ptr<KWindow> display = CreateDisplay(KRenderer::OpenGL);
        if (display && display->IsHardwareAccelerated())
            return display;
        // The fall-back is silent, and the setting is saved off.
        settings.opengl = false;
    }
    return CreateDisplay(KRenderer::Software);
}

bool StartScript(const EntryOptions& options)
{
    if (options.inputScript.empty())
        return true;
    std::string error;
    if (KInputScript::StartFile(options.inputScript.c_str(), error))
        return true;
    std::fprintf(stderr, "gravolith: %s: %s\n", options.inputScript.c_str(), error.c_str());
    return false;
}
} // namespace

int RunGame(const EntryOptions& options)
{
    InitClock();
    if (options.virtualClock)
        SetClockSource(ClockSource::Virtual, options.clockStep);
    GameSettings settings;
    LoadGameSettings(settings);
    if (options.fullscreen)
        settings.fullscreen = *options.fullscreen;
    if (options.gamepad)
        settings.gamepad = *options.gamepad;
    if (!StartScript(options))
        return 2;
    LoadWindowIcon();

    if (options.showDialog)
    {
        // The dialog shows the game's own picture and letters.
        RegisterArchive("data.gpk");
        const StartupAnswer answer = ShowStartupDialog(settings.fullscreen, settings.gamepad);
        UnregisterAllArchives();
        if (answer == StartupAnswer::Quit)
        {
            KInputScript::Stop();
            SaveGameSettings(settings);
            return 0;
        }
    }

    std::unique_ptr<KWindow> display = ChooseDisplay(settings, options);
    if (!display || !display->CreateGameWindow(800, 600, -1, !settings.fullscreen, "Gravolith"))
    {
        ShowMessage(GetMessageText(kMsgErrorCaption),
                    "Display could not be created.\nPlease close other "
                    "applications and try again.\nGravolith may not support "
                    "your computer.");
        // Reported as the failure it is; the settings are not written.
        return 1;
    }
    display->SetMaxFrameRate(0);
    KInput::HidePointer();
    platform::RaisePriority();
    const uint32_t refreshRate = platform::PlatformWindow::GetEffectiveRefreshRate();
    // Without a gamepad the setting reads off, but one plugged in later is still taken up.
    const bool gamepadWanted = settings.gamepad;
    if (settings.gamepad)
        settings.gamepad = KInput::CaptureJoystick(0);

    HarnessState harness;
    harness.screenshotFrames = options.screenshotFrames;
    std::sort(harness.screenshotFrames.begin(), harness.screenshotFrames.end());
    harness.screenshotFolder = options.screenshotFolder;
    harness.stopAfter = options.stopAfter;
    if (options.tracePath == "-")
        harness.trace = stdout;
    else if (!options.tracePath.empty() && !(harness.trace = std::fopen(options.tracePath.c_str(), "w")))
    {
        std::fprintf(stderr, "gravolith: cannot write %s\n", options.tracePath.c_str());
        return 2;
    }
    if (harness.trace)
    {
        // Line by line, so a run that ends on a fatal error keeps its last frames.
        std::setvbuf(harness.trace, nullptr, _IOLBF, 0);
        std::fprintf(harness.trace, "%s\n", kGameTraceHeader);
    }
    // Always: the screenshot key lives there too.
    harness.grabber = CreatePicture();
    SetPresentHook(OnPresent, &harness);

    {
        GGame game(display.get(), &settings, int32_t(refreshRate));
        game.SetCampaignStart(options.startWorld, options.startLevel);
        game.SetFirstScreen(options.firstScreen);
        game.SetGamepadWanted(gamepadWanted);
        SolutionState solutions{options.solutionsFolder, options.clockStep, 0, options.recordPath, {}};
        if (!options.solutionsFolder.empty() || !options.recordPath.empty())
            game.SetStageHook(OnStage, &solutions);
        if (!options.solutionsFolder.empty())
            game.SetScreenHook(OnScreen, nullptr);
        game.Run();
        KInput::ReleaseJoystick(0);
    }
    SetPresentHook(nullptr, nullptr);
    harness.grabber.reset();
    display.reset();
    KInputScript::Stop();
    UnregisterAllArchives();
    if (harness.trace && harness.trace != stdout)
        std::fclose(harness.trace);
    SaveGameSettings(settings);
    return 0;
}
