// The "--minigame" command: its options, the display, the screenshots and the trace.
#include "app/MinigameCommand.h"

#include "app/Clock.h"
#include "app/GameSettings.h"
#include "app/MinigameHarness.h"
#include "app/Renderers.h"
#include "app/WorkingFolder.h"
#include "engine/KFile.h"
#include "game/GGame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
struct MinigameCommand
{
    MinigameKind kind = MinigameKind::JungleHunt;
    bool openGL = false;
    bool virtualClock = false;
    uint32_t clockStep = 0;
    std::string scriptPath;
    uint32_t frames = 0;
    std::vector<std::pair<uint32_t, std::string>> screenshots;
    bool trace = false;
};

bool ParseNumber(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || number > 0xffffffffUL)
        return false;
    value = uint32_t(number);
    return true;
}

bool ParseCommand(int count, char** args, MinigameCommand& command, std::string& error)
{
    if (count < 1 || !ParseMinigameName(args[0], command.kind))
    {
        error = "--minigame needs jungle, ptero or elevator";
        return false;
    }
    for (int i = 1; i < count; ++i)
    {
        const std::string word = args[i];
        const bool hasValue = i + 1 < count;
        if (word == "--opengl")
            command.openGL = true;
        else if (word == "--software")
            command.openGL = false;
        else if (word == "--virtual-clock")
            command.virtualClock = true;
        else if (word.rfind("--virtual-clock=", 0) == 0)
        {
            command.virtualClock = true;
            if (!ParseNumber(word.c_str() + 16, command.clockStep))
            {
                error = "bad clock step in " + word;
                return false;
            }
        }
        else if (word == "--script" && hasValue)
            command.scriptPath = args[++i];
        else if (word == "--frames" && hasValue)
        {
            if (!ParseNumber(args[++i], command.frames))
            {
                error = std::string("bad frame count ") + args[i];
                return false;
            }
        }
        else if (word == "--screenshot" && hasValue)
        {
            const std::string value = args[++i];
            const size_t colon = value.find(':');
            uint32_t frame = 0;
            if (colon == std::string::npos || colon + 1 == value.size() ||
                !ParseNumber(value.substr(0, colon).c_str(), frame))
            {
                error = "--screenshot needs FRAME:FILE, not " + value;
                return false;
            }
            command.screenshots.emplace_back(frame, value.substr(colon + 1));
        }
        else if (word == "--trace")
            command.trace = true;
        else
        {
            error = "unknown or incomplete option " + word;
            return false;
        }
    }
    return true;
}

int32_t ScreenshotFormat(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (strcasecmp(extension.c_str(), "bmp") == 0)
        return kShotBmp;
    if (strcasecmp(extension.c_str(), "jpg") == 0 || strcasecmp(extension.c_str(), "jpeg") == 0)
        return kShotJpeg;
    if (strcasecmp(extension.c_str(), "tga") == 0)
        return kShotTga;
    return kShotPng;
}
} // namespace

void PrintMinigameHelp()
{
    std::printf("  --minigame jungle|ptero|elevator [options]\n"
                "            play one mini-game on its own, as the campaign would run it, and print\n"
                "            \"result 3\" (passed) or \"result 1\" (failed or window closed). Options:\n"
                "      --software             the software renderer (the default)\n"
                "      --opengl               the OpenGL renderer\n"
                "      --virtual-clock[=MS]   a clock that moves only at presents, by MS (0: 60 Hz),\n"
                "                             restarted at 0 at the mini-game's first frame\n"
                "      --script FILE          input script, its frame 0 the mini-game's first frame\n"
                "                             (solutions: assets/minigames/NAME.txt)\n"
                "      --frames N             close the window after N frames\n"
                "      --screenshot N:FILE    save frame N (from 0) to FILE (.png, .bmp, .tga, .jpg);\n"
                "                             may be given more than once\n"
                "      --trace                print one line of state per frame\n");
}

int RunMinigameCommand(int count, char** args)
{
    MinigameCommand command;
    std::string error;
    if (!ParseCommand(count, args, command, error))
    {
        std::fprintf(stderr, "gravolith: %s (try --help)\n", error.c_str());
        return 2;
    }
    MinigameRun run;
    run.kind = command.kind;
    run.virtualClockStep = command.clockStep;
    if (!command.scriptPath.empty())
    {
        std::ifstream in(command.scriptPath, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "gravolith: cannot read %s\n", command.scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        run.script = text.str();
    }
    // The window closes through the script, so a frame limit makes the input scripted.
    if (command.frames != 0)
        run.script += "\n" + std::to_string(command.frames) + ": close\n";

    // Screenshot names are taken from where the command was given, not the game's folder.
    if (char* here = getcwd(nullptr, 0))
    {
        for (auto& shot : command.screenshots)
            if (!shot.second.empty() && shot.second[0] != '/')
                shot.second = std::string(here) + "/" + shot.second;
        std::free(here);
    }
    EnterWorkingFolder();
    InitClock();
    GameSettings settings;
    LoadGameSettings(settings);
    std::unique_ptr<KWindow> display = CreateDisplay(command.openGL);
    if (!display || !display->CreateGameWindow(800, 600, -1, true, "Gravolith"))
    {
        std::fprintf(stderr, "gravolith: the display could not be created\n");
        return 1;
    }
    if (command.virtualClock)
        SetClockSource(ClockSource::Virtual, command.clockStep);
    RegisterArchive("data.gpk");

    int32_t result = 0;
    {
        GGame game(display.get(), &settings, 60);
        std::unique_ptr<KGraphic> grabber = CreatePicture();
        run.observer = [&](const MinigameFrame& frame)
        {
            if (command.trace)
                std::printf("%s\n", frame.trace);
            for (const auto& [number, path] : command.screenshots)
                if (number == frame.number &&
                    !grabber->SaveScreenshot(path.c_str(), ScreenshotFormat(path), 0, 0))
                    std::fprintf(stderr, "gravolith: could not save %s\n", path.c_str());
        };
        result = PlayMinigame(game, display.get(), run);
    }
    std::printf("%s: result %d\n", GetMinigameName(command.kind), result);
    std::fflush(stdout);
    display->Terminate();
    return 0;
}
