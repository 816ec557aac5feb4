// The program's entry: working folder, clock, settings; the game runs between reading and
// writing the settings. The harness options play one level directly instead.
#include "app/Clock.h"
#include "app/GameSettings.h"
#include "app/LevelHarness.h"
#include "app/MinigameCommand.h"
#include "app/WorkingFolder.h"
#include "engine/platform/PlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void PrintHelp()
{
    std::printf("Usage: gravolith [options]\n"
                "\n"
                "Options:\n"
                "  --help                  show this text and exit\n"
                "\n"
                "Playing one level directly (the test harness):\n"
                "  --level=W-L             play world W, level L and end with \"result N\" (3 completed,\n"
                "                          1 no lives left, 0 window closed or stopped)\n"
                "  --minigame=NAME         play the mini-game jungle, ptero or elevator instead and end\n"
                "                          with \"result N\" (3 passed, 1 failed, window closed or\n"
                "                          stopped); the options below apply to it too, a script's\n"
                "                          frame 0 being its first frame (solutions: assets/minigames)\n"
                "  --renderer=NAME         software (the default) or opengl\n"
                "  --virtual-clock[=MS]    a clock that moves only when a frame is presented, by MS\n"
                "                          milliseconds a frame (default: 16 or 17, 60 a second)\n"
                "  --script=FILE           input from an input script (see engine/KInputScript.h)\n"
                "  --moves=FILE            input from recorded moves in the format of menumoves.dat\n"
                "  --menu                  play the level as the main menu's background does: the\n"
                "                          moves of data/menumoves.dat, no fade, ending or title\n"
                "                          (needs --frames; with --level=0-0 it is the menu's level)\n"
                "  --frames=N              stop after N frames\n"
                "  --screenshot=N[,N...]   write frame-N.png just before frame N is presented\n"
                "  --screenshot-dir=DIR    where screenshots go (default: the working folder)\n"
                "  --folder=DIR            work in DIR (its data.gpk and data/) instead of the program's\n"
                "                          own folder, e.g. for levels that are not shipped\n"
                "  --trace=FILE            a line per frame (- for standard output): frame, hero state,\n"
                "                          x, y, draw x, draw y, animation, tick, health, lives,\n"
                "                          wheel x, y, velocity, falling, breaking, ending\n");
}

// The value of "--name=value" when arg has that name; null otherwise.
const char* OptionValue(const char* arg, const char* name)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0 || arg[length] != '=')
        return nullptr;
    return arg + length + 1;
}

bool ParseNumber(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || number > 0xffffffffUL)
        return false;
    value = uint32_t(number);
    return true;
}

bool ParseFrames(const char* text, std::vector<uint32_t>& frames)
{
    std::string list = text;
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint32_t frame = 0;
        if (!ParseNumber(item.c_str(), frame))
            return false;
        frames.push_back(frame);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    LevelHarnessOptions harness;
    bool playLevel = false;
    bool playMinigame = false;
    MinigameKind minigame = MinigameKind::JungleHunt;
    std::string folder;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const char* value = nullptr;
        bool ok = true;
        if (std::strcmp(arg, "--help") == 0)
        {
            PrintHelp();
            return 0;
        }
        else if ((value = OptionValue(arg, "--level")))
        {
            playLevel = true;
            ok = std::sscanf(value, "%d-%d", &harness.world, &harness.level) == 2;
        }
        else if ((value = OptionValue(arg, "--minigame")))
        {
            playMinigame = true;
            ok = ParseMinigameName(value, minigame);
        }
        else if ((value = OptionValue(arg, "--renderer")))
        {
            ok = std::strcmp(value, "software") == 0 || std::strcmp(value, "opengl") == 0;
            harness.openGL = std::strcmp(value, "opengl") == 0;
        }
        else if (std::strcmp(arg, "--virtual-clock") == 0)
            harness.virtualClock = true;
        else if ((value = OptionValue(arg, "--virtual-clock")))
        {
            harness.virtualClock = true;
            ok = ParseNumber(value, harness.clockStep);
        }
        else if ((value = OptionValue(arg, "--script")))
            harness.inputScript = value;
        else if ((value = OptionValue(arg, "--moves")))
            harness.recordedMoves = value;
        else if (std::strcmp(arg, "--menu") == 0)
            harness.menuReplay = true;
        else if ((value = OptionValue(arg, "--frames")))
            ok = ParseNumber(value, harness.stopAfter);
        else if ((value = OptionValue(arg, "--screenshot")))
            ok = ParseFrames(value, harness.screenshotFrames);
        else if ((value = OptionValue(arg, "--screenshot-dir")))
            harness.screenshotFolder = value;
        else if ((value = OptionValue(arg, "--trace")))
            harness.tracePath = value;
        else if ((value = OptionValue(arg, "--folder")))
            folder = value;
        else
        {
            std::fprintf(stderr, "gravolith: unknown option %s (try --help)\n", arg);
            return 2;
        }
        if (!ok)
        {
            std::fprintf(stderr, "gravolith: bad value in %s (try --help)\n", arg);
            return 2;
        }
    }

    // The menu's level never ends by itself, and its input is its own.
    if (harness.menuReplay &&
        (harness.stopAfter == 0 || !harness.inputScript.empty() || !harness.recordedMoves.empty()))
    {
        std::fprintf(stderr, "gravolith: --menu needs --frames and takes no --script or --moves\n");
        return 2;
    }
    EnterWorkingFolder();
    if (!folder.empty() && !platform::SetCurrentFolder(folder))
    {
        std::fprintf(stderr, "gravolith: cannot work in %s\n", folder.c_str());
        return 2;
    }
    InitClock();
    if (playMinigame)
        return RunMinigameHarness(harness, minigame);
    if (playLevel)
        return RunLevelHarness(harness);
    GameSettings settings;
    LoadGameSettings(settings);
    SaveGameSettings(settings);
    return 0;
}
