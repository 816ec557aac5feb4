// The command line's "--minigame NAME [options]": one mini-game played on the real display,
// with the test harness's renderer, clock, script, screenshot and trace options. main calls it.
#pragma once

// args are the words after "--minigame". Returns the exit status.
int RunMinigameCommand(int count, char** args);
// The options of RunMinigameCommand, for --help.
void PrintMinigameHelp();
