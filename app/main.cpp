// The program's entry: working folder, clock, settings; the game runs between reading and
// writing the settings.
#include "app/Clock.h"
#include "app/GameSettings.h"
#include "app/MinigameCommand.h"
#include "app/WorkingFolder.h"

#include <cstdio>
#include <cstring>

namespace
{
void PrintHelp()
{
    std::printf("Usage: gravolith [options]\n"
                "\n"
                "Options:\n"
                "  --help    show this text and exit\n");
    PrintMinigameHelp();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minigame") == 0)
        return RunMinigameCommand(argc - 2, argv + 2);
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            PrintHelp();
            return 0;
        }
        std::fprintf(stderr, "gravolith: unknown option %s (try --help)\n", argv[i]);
        return 2;
    }

    EnterWorkingFolder();
    InitClock();
    GameSettings settings;
    LoadGameSettings(settings);
    SaveGameSettings(settings);
    return 0;
}
