// The diagnostics' message texts and ShowMessage.
#include "engine/KMessages.h"

#include "engine/platform/PlatformDialogs.h"

#include <cstdio>

namespace
{
// Indexed by MessageNumber, with entry 1 left empty. The %s and %d fields are for callers to fill
// in with module, line, exception and stack trace.
const char* const kMessages[] = {
    "Assertion failed in Gravolith version 1.0.\r\nPlease contact support with this information.\r\n\r\n"
    "Module:\t%s\r\nLine:\t%d\r\n\r\nStack trace:\r\n%s",
    "",
    "Gravolith version 1.0 terminated due to an internal error.\r\nPlease contact support with this "
    "information.\r\n\r\nException:\t0x%08x (%s)\r\nParameters:\t0x%08x 0x%08x\r\n\r\nStack trace:\r\n%s",
    "&E-mail to support...",
    "&Quit",
    "Gravolith error",
    "Gravolith error report",
    "Gravolith",
    "%s not found.\nPlease re-install Gravolith and try again.",
    "%s is corrupted\nPlease re-install Gravolith and try again.",
};
} // namespace

const char* GetMessageText(int number)
{
    // A number outside the table yields an empty string instead of reading past the array.
    if (number < 0 || number >= int(sizeof(kMessages) / sizeof(kMessages[0])))
        return "";
    return kMessages[number];
}

void ShowMessage(const char* caption, const char* text)
{
    // When no box can be shown, the text goes to standard error and is flushed at once, so it
    // appears even if the program ends right after.
    if (platform::ShowMessageBox(caption, text, true))
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}
