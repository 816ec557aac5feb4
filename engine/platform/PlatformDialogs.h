// Message boxes, the two-button report box and opening URLs: the only place that asks the
// desktop for them. Each answers whether it could show anything, so callers can fall back.
#pragma once

namespace platform
{
// False when dialogs are switched off (GRAVOLITH_NO_DIALOGS set, or SetDialogsEnabled(false))
// or the desktop cannot show one.
bool ShowMessageBox(const char* caption, const char* text, bool error);

// The report box: returns 1 for the left button, 0 for the right one, -1 when it cannot be shown.
int ShowTwoButtonBox(const char* title, const char* text, const char* leftButton, const char* rightButton);

// Hands a URL to the desktop (mail program, browser). Never goes through a shell.
bool OpenUrl(const char* url);

void SetDialogsEnabled(bool enabled);
bool AreDialogsEnabled();

// The window that message boxes belong to (an SDL_Window*), or null.
void SetDialogParent(void* window);
} // namespace platform
