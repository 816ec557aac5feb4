// The program's entry point: the command line, the working folder, then the game (app/Entry.cpp)
// or, for the test harness, one level or one mini-game played directly.
#include "app/Entry.h"
#include "app/LevelHarness.h"
#include "app/MinigameCommand.h"
#include "app/WorkingFolder.h"
#include "engine/KClock.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Reached only from main's --help branch, which returns 0 right after. Options before --help are
// already parsed, so an unknown or bad one earlier still exits with 2.
void PrintHelp()
{
    std::printf(
        "Usage: gravolith [options]\n"
        "\n"
        "First a start-up dialog asks for full screen and gamepad, unless options below answer it;\n"
        "then the game runs.\n"
        "Settings are kept in local/options.ini beside the program, the furthest world reached\n"
        "(for the menu's \"Continue\") in local/progress.ini; when that folder is not writable\n"
        "or the game is installed system-wide, both are in $XDG_CONFIG_HOME/gravolith\n"
        "(~/.config/gravolith).\n"
        "\n"
        "Keys: the arrows move; P, Pause or the gamepad's Start pause a level or a mini-game (as\n"
        "does leaving the window): P or Start resumes, Escape gives up a life, M goes back to the\n"
        "menu. Escape in a level gives up a life. F12 saves a picture of the screen as\n"
        "gravolith-YYYYMMDD-HHMMSS.png in your pictures folder (XDG_PICTURES_DIR, else ~/Pictures,\n"
        "else local/).\n"
        "\n"
        "Options:\n"
        "  --help                  show this text and exit\n"
        "  --no-dialog             start without the start-up dialog, with the choices of\n"
        "                          options.ini\n"
        "  --fullscreen            play full screen (the dialog's first box); kept in options.ini\n"
        "  --windowed              play in an 800 x 600 window; kept in options.ini\n"
        "  --gamepad               use the first gamepad (the dialog's second box); kept\n"
        "  --no-gamepad            do not use a gamepad; kept\n"
        "                          Each of these four answers the dialog: it is not shown.\n"
        "  --renderer=NAME         software or opengl for this run, whatever options.ini says and\n"
        "                          even when OpenGL is not accelerated (without it, opengl=1 in\n"
        "                          options.ini uses OpenGL only when accelerated)\n"
        "\n"
        "Test harness (the whole game, or one level or mini-game below):\n"
        "  --virtual-clock[=MS]    a clock that moves only when a frame is presented, by MS\n"
        "                          milliseconds a frame (default: 16 or 17, 60 a second)\n"
        "  --script=FILE           input from an input script (see engine/KInputScript.h); its\n"
        "                          frames are presented frames, the dialog's included\n"
        "  --frames=N              stop after N frames (the whole game: the window is asked to\n"
        "                          close after frame N-1, and the game ends as when the player closes it)\n"
        "  --screenshot=N[,N...]   write frame-N.png just before frame N is presented (the whole\n"
        "                          game: N counts the game display's frames from 0)\n"
        "  --screenshot-dir=DIR    where screenshots go (default: the working folder)\n"
        "  --folder=DIR            work in DIR (its data.gpk and data/) instead of the program's\n"
        "                          own folder, e.g. for levels that are not shipped\n"
        "  --trace=FILE            a line per frame (- for standard output) while a level is played:\n"
        "                          frame, [world-level,] hero state, x, y, draw x, draw y, animation,\n"
        "                          tick, health, lives, wheel x, y, velocity, falling, breaking, ending\n"
        "                          and world, a digest of everything else that moves; floats exact\n"
        "\n"
        "The whole game, started further on:\n"
        "  --start=W-L             \"Play\" starts the campaign at world W, level L\n"
        "  --first-screen=NAME     show story, gameover or victory after the loading screen, then\n"
        "                          the menu\n"
        "  --solutions=DIR         each level and mini-game of the campaign plays its solution from\n"
        "                          DIR: STAGE.txt (an input script) or STAGE.dat (recorded moves),\n"
        "                          STAGE being map1-1 ... map3-8, jungle, ptero or elevator; each\n"
        "                          starts on the clock and random numbers of a direct play (virtual\n"
        "                          clock from 0, the same random numbers), but with the lives and\n"
        "                          health the campaign brings; a stage without one gets no input.\n"
        "                          Meanwhile the --script waits, counting frames, and drives the\n"
        "                          screens between stages again (steps due during a stage are\n"
        "                          dropped). The run prints \"screen NAME\" (loading, menu,\n"
        "                          story, gameover, victory) and \"stage STAGE\" as each begins\n"
        "\n"
        "Playing one level or mini-game directly (implies no dialog):\n"
        "  --level=W-L             play world W, level L and end with \"result N\" (3 completed,\n"
        "                          1 no lives left, 0 window closed or stopped)\n"
        "  --minigame=NAME         play the mini-game jungle, ptero or elevator instead and end\n"
        "                          with \"result N\" (3 passed, 1 failed, window closed or\n"
        "                          stopped); a script's frame 0 is its first frame (solutions:\n"
        "                          assets/minigames)\n"
        "  --moves=FILE            input from recorded moves in the format of menumoves.dat\n"
        "  --record=FILE           write the arrows (keys or gamepad) of the level played to FILE\n"
        "                          as recorded moves, for --moves to replay; paused frames are\n"
        "                          not counted. The whole game writes one file per level, its\n"
        "                          name before the extension: FILE-map1-1.dat ...\n"
        "  --menu                  play the level as the main menu's background does: the\n"
        "                          moves of data/menumoves.dat, no fade, ending or title\n"
        "                          (needs --frames; with --level=0-0 it is the menu's level)\n");
}

// The value of "--name=value" when arg has that name; null otherwise.
const char* OptionValue(const char* arg, const char* name)
{
    // The character after the name must be '='. So "--screenshot" does not match
    // "--screenshot-dir=x", whose next character is '-', and a bare "--virtual-clock" returns null
    // here, leaving it to the exact match in main.
    const size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0 || arg[length] != '=')
        return nullptr;
    // The value points into arg itself, so it lives as long as argv; "--script=" gives an empty
    // value rather than null.
    return arg + length + 1;
}

// Reads a whole decimal uint32_t; value is written only on success.
bool ParseNumber(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    // end == text rejects an empty or non-numeric value, and *end rejects trailing text such as
    // "12x". The upper bound matters where unsigned long is wider than 32 bits: "4294967296" fails
    // instead of wrapping to 0.
    if (end == text || *end != '\0' || number > 0xffffffffUL)
        return false;
    value = uint32_t(number);
    return true;
}

bool ParseFrames(const char* text, std::vector<uint32_t>& frames)
{
    std::string list = text;
    size_t start = 0;
    // The <= bound lets an empty last item be read and rejected: "3,10" gives 3 and 10, while
    // "3,", "3,,4" and "" all fail in ParseNumber.
    while (start <= list.size())
    {
        const size_t comma = list.find(',', start);
        // When no comma is left, npos takes the rest of the list.
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint32_t frame = 0;
        if (!ParseNumber(item.c_str(), frame))
            return false;
        // Frames are appended, so several --screenshot options add up. Items read before a failing
        // one stay in the list, but main exits on the failure.
        frames.push_back(frame);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// "W-L" with a world of the campaign and one of its levels.
bool ParseCampaignPlace(const char* text, int32_t& world, int32_t& level)
{
    char tail = 0;
    // %c only converts when text follows the level. So "1-2" converts two fields and passes, while
    // "1-2x" converts three and fails; world is kept to 1..3 and level to 1..8.
    return std::sscanf(text, "%d-%d%c", &world, &level, &tail) == 2 && world >= 1 && world <= 3 &&
           level >= 1 && level <= 8;
}

bool ParseFirstScreen(const char* text, GFirstScreen& screen)
{
    struct Name
    {
        const char* name;
        GFirstScreen screen;
    };
    // Names must match exactly, in lower case; anything else leaves screen untouched and fails.
    for (const Name& n : {Name{"story", GFirstScreen::Story}, Name{"gameover", GFirstScreen::GameOver},
                          Name{"victory", GFirstScreen::Victory}})
        if (std::strcmp(text, n.name) == 0)
        {
            screen = n.screen;
            return true;
        }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    // The two option sets fill side by side: harness holds the test-harness options, and for the
    // whole game they are copied into game after the loop.
    EntryOptions game;
    LevelHarnessOptions harness;
    bool playLevel = false;
    bool playMinigame = false;
    CMinigameKind minigame = CMinigameKind::JungleHunt;
    // Applied only after EnterWorkingFolder, so it replaces the data folder as the current folder.
    std::string folder;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const char* value = nullptr;
        // Each branch that reads a value sets ok from its parser; branches without a value leave
        // it true.
        bool ok = true;
        if (std::strcmp(arg, "--help") == 0)
        {
            PrintHelp();
            return 0;
        }
        else if (std::strcmp(arg, "--no-dialog") == 0)
            game.showDialog = false;
        // The dialog's choices given here answer it: it is not shown.
        else if (std::strcmp(arg, "--fullscreen") == 0 || std::strcmp(arg, "--windowed") == 0)
        {
            // Later options overwrite earlier ones, so "--windowed --fullscreen" plays full
            // screen.
            game.fullscreen = std::strcmp(arg, "--fullscreen") == 0;
            game.showDialog = false;
        }
        else if (std::strcmp(arg, "--gamepad") == 0 || std::strcmp(arg, "--no-gamepad") == 0)
        {
            // The same pattern as the screen mode: the choice is stored and the dialog is skipped.
            game.gamepad = std::strcmp(arg, "--gamepad") == 0;
            game.showDialog = false;
        }
        else if ((value = OptionValue(arg, "--start")))
            ok = ParseCampaignPlace(value, game.startWorld, game.startLevel);
        else if ((value = OptionValue(arg, "--first-screen")))
            ok = ParseFirstScreen(value, game.firstScreen);
        else if ((value = OptionValue(arg, "--solutions")))
            game.solutionsFolder = value;
        else if ((value = OptionValue(arg, "--level")))
        {
            playLevel = true;
            // Unlike --start, no range is checked here, which leaves --level=0-0 (the menu's
            // level) possible; text after the level is ignored.
            ok = std::sscanf(value, "%d-%d", &harness.world, &harness.level) == 2;
        }
        else if ((value = OptionValue(arg, "--minigame")))
        {
            playMinigame = true;
            ok = ParseMinigameName(value, minigame);
        }
        else if ((value = OptionValue(arg, "--renderer")))
        {
            ok = FindRenderer(value, harness.renderer);
            // One renderer choice serves both the harness and the whole game.
            game.renderer = harness.renderer;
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
        else if ((value = OptionValue(arg, "--record")))
            harness.recordPath = game.recordPath = value;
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
            // Any argument not recognised ends the program with status 2. This includes an option
            // missing its '=' value, such as a bare "--frames".
            std::fprintf(stderr, "gravolith: unknown option %s (try --help)\n", arg);
            return 2;
        }
        if (!ok)
        {
            // The whole argument is echoed, so the user sees which option's value failed.
            std::fprintf(stderr, "gravolith: bad value in %s (try --help)\n", arg);
            return 2;
        }
    }
    // Checked after the loop, so the options can come in any order.
    if ((!harness.recordedMoves.empty() || harness.menuReplay) && !playLevel && !playMinigame)
    {
        std::fprintf(stderr, "gravolith: --moves and --menu play one level: give --level too (try --help)\n");
        return 2;
    }

    // The menu's level never ends by itself, and its input is its own.
    if (harness.menuReplay &&
        (harness.stopAfter == 0 || !harness.inputScript.empty() || !harness.recordedMoves.empty()))
    {
        // A stopAfter of 0 is refused, so an explicit --frames=0 fails here too.
        std::fprintf(stderr, "gravolith: --menu needs --frames and takes no --script or --moves\n");
        return 2;
    }
    // Its result is not checked: when the executable path cannot be found, the program stays in
    // the folder it was started in. The local folder is chosen here from the program's own folder,
    // and --folder below changes only the current folder, not that choice.
    EnterWorkingFolder();
    // A failing --folder is an error, unlike a failing program folder above.
    if (!folder.empty() && !platform::SetCurrentFolder(folder))
    {
        std::fprintf(stderr, "gravolith: cannot work in %s\n", folder.c_str());
        return 2;
    }
    // The clock is initialised once the folders are settled, before either harness or the game
    // starts.
    InitClock();
    // The mini-game is checked first, so with both --minigame and --level the mini-game is played.
    if (playMinigame)
        return RunMinigameHarness(harness, minigame);
    if (playLevel)
        return RunLevelHarness(harness);

    // recordedMoves and menuReplay need not be copied: the check above exits unless a level or
    // mini-game is played, and those return before here. renderer and recordPath were already set
    // on game while parsing, and harness.world and harness.level are not copied.
    game.virtualClock = harness.virtualClock;
    game.clockStep = harness.clockStep;
    game.inputScript = harness.inputScript;
    game.stopAfter = harness.stopAfter;
    game.screenshotFrames = harness.screenshotFrames;
    game.screenshotFolder = harness.screenshotFolder;
    game.tracePath = harness.tracePath;
    return RunGame(game);
}
