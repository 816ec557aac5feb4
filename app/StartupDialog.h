// The start-up dialog: a small window of the program's own, shown before the game's display,
// with a picture, the check boxes "Play Full Screen" and "Use gamepad" and the buttons "Play",
// "Quit" and "Help", for mouse and keyboard. Only the entry calls it.
#pragma once

#include <string>

enum class StartupAnswer
{
    Play,
    Quit,
};

// Opens the dialog with the two boxes ticked as given. Play stores the boxes into them; Quit (the
// Escape key, or closing the window) leaves them. Help opens the help page and keeps the dialog
// open. Where no window can be made at all, the answer is Play with the choices unchanged, so the
// display's own failure report follows. Needs data.gpk registered for its picture and font.
// While an input script runs, each pass of the dialog counts as one frame of the script.
StartupAnswer ShowStartupDialog(bool& fullscreen, bool& gamepad);

// The file:// URL of data/help/index.html under folder (an absolute path), percent-encoded.
std::string HelpPageUrl(const std::string& folder);

// Makes the game's icon (data/icons/gravolith-64.png, beside the data) the icon of the windows
// shown from now on, the dialog's and the game's; without the file they keep the desktop's.
void LoadWindowIcon();
