// Message boxes and URLs through SDL.
#include "engine/platform/PlatformDialogs.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace platform
{
namespace
{
// Cleared by SetDialogsEnabled(false). AreDialogsEnabled also reads the environment on every call,
// so this flag alone does not decide whether dialogs show.
bool g_dialogsEnabled = true;
// Only ShowMessageBox passes this as the parent; the two-button box is always shown with no parent
// window.
SDL_Window* g_parent = nullptr;

// Boxes show '\n' line ends; the report text carries "\r\n".
std::string WithoutCarriageReturns(const char* text)
{
    std::string out;
    // Drops every '\r' wherever it appears, not only before '\n'; the text must be non-null and
    // NUL-terminated.
    for (const char* p = text; *p; ++p)
        if (*p != '\r')
            out += *p;
    return out;
}
} // namespace

void SetDialogsEnabled(bool enabled)
{
    g_dialogsEnabled = enabled;
}

bool AreDialogsEnabled()
{
    if (!g_dialogsEnabled)
        return false;
    const char* off = std::getenv("GRAVOLITH_NO_DIALOGS");
    // Set to anything whose first character is not '0' (for example "1" or "yes"), the variable
    // switches dialogs off; unset, empty or starting with '0', it leaves them on.
    return !(off && *off && *off != '0');
}

void SetDialogParent(void* window)
{
    g_parent = static_cast<SDL_Window*>(window);
}

bool ShowMessageBox(const char* caption, const char* text, bool error)
{
    if (!AreDialogsEnabled())
        return false;
    const std::string body = WithoutCarriageReturns(text);
    // SDL answers 0 on success; any failure, such as no display to show on, reports false so the
    // caller can fall back.
    return SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, caption,
                                    body.c_str(), g_parent) == 0;
}

int ShowTwoButtonBox(const char* title, const char* text, const char* leftButton, const char* rightButton)
{
    if (!AreDialogsEnabled())
        return -1;
    const std::string body = WithoutCarriageReturns(text);
    // Return presses the left button, which reports id 1; Escape presses the right one, which
    // reports id 0.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, leftButton},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, rightButton},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = title;
    data.message = body.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return -1;
    // Any id other than 1, including a -1 left by SDL, counts as the right button.
    return pressed == 1 ? 1 : 0;
}

bool OpenUrl(const char* url)
{
    return SDL_OpenURL(url) == 0;
}
} // namespace platform
