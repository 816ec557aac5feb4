// The scancode <-> virtual-key table, with letters and digits through the keyboard's layout.
#include "engine/platform/PlatformKeys.h"

#include <SDL.h>

namespace platform
{
namespace
{
struct KeyPair
{
    uint32_t virtualKey;
    SDL_Scancode scancode;
};

// First entry of a virtual key wins when mapping it to a scancode.
constexpr KeyPair kKeys[] = {
    {0x25, SDL_SCANCODE_LEFT}, {0x26, SDL_SCANCODE_UP}, {0x28, SDL_SCANCODE_DOWN}, {0x27, SDL_SCANCODE_RIGHT},
    {0x20, SDL_SCANCODE_SPACE}, {0xA0, SDL_SCANCODE_LSHIFT}, {0xA1, SDL_SCANCODE_RSHIFT},
    {0x0D, SDL_SCANCODE_RETURN}, {0x0D, SDL_SCANCODE_KP_ENTER}, {0xA3, SDL_SCANCODE_RCTRL},
    {0xA2, SDL_SCANCODE_LCTRL}, {0x70, SDL_SCANCODE_F1}, {0x71, SDL_SCANCODE_F2}, {0x72, SDL_SCANCODE_F3},
    {0x73, SDL_SCANCODE_F4}, {0x74, SDL_SCANCODE_F5}, {0x75, SDL_SCANCODE_F6}, {0x76, SDL_SCANCODE_F7},
    {0x77, SDL_SCANCODE_F8}, {0x78, SDL_SCANCODE_F9}, {0x79, SDL_SCANCODE_F10}, {0x7A, SDL_SCANCODE_F11},
    {0x7B, SDL_SCANCODE_F12}, {0x08, SDL_SCANCODE_BACKSPACE}, {0x09, SDL_SCANCODE_TAB},
    {0x1B, SDL_SCANCODE_ESCAPE}, {0x41, SDL_SCANCODE_A}, {0x42, SDL_SCANCODE_B}, {0x43, SDL_SCANCODE_C},
    {0x44, SDL_SCANCODE_D}, {0x45, SDL_SCANCODE_E}, {0x46, SDL_SCANCODE_F}, {0x47, SDL_SCANCODE_G},
    {0x48, SDL_SCANCODE_H}, {0x49, SDL_SCANCODE_I}, {0x4A, SDL_SCANCODE_J}, {0x4B, SDL_SCANCODE_K},
    {0x4C, SDL_SCANCODE_L}, {0x4D, SDL_SCANCODE_M}, {0x4E, SDL_SCANCODE_N}, {0x4F, SDL_SCANCODE_O},
    {0x50, SDL_SCANCODE_P}, {0x51, SDL_SCANCODE_Q}, {0x52, SDL_SCANCODE_R}, {0x53, SDL_SCANCODE_S},
    {0x54, SDL_SCANCODE_T}, {0x55, SDL_SCANCODE_U}, {0x56, SDL_SCANCODE_V}, {0x57, SDL_SCANCODE_W},
    {0x58, SDL_SCANCODE_X}, {0x59, SDL_SCANCODE_Y}, {0x5A, SDL_SCANCODE_Z}, {0x30, SDL_SCANCODE_0},
    {0x31, SDL_SCANCODE_1}, {0x32, SDL_SCANCODE_2}, {0x33, SDL_SCANCODE_3}, {0x34, SDL_SCANCODE_4},
    {0x35, SDL_SCANCODE_5}, {0x36, SDL_SCANCODE_6}, {0x37, SDL_SCANCODE_7}, {0x38, SDL_SCANCODE_8},
    {0x39, SDL_SCANCODE_9}, {0x60, SDL_SCANCODE_KP_0}, {0x61, SDL_SCANCODE_KP_1}, {0x62, SDL_SCANCODE_KP_2},
    {0x63, SDL_SCANCODE_KP_3}, {0x64, SDL_SCANCODE_KP_4}, {0x65, SDL_SCANCODE_KP_5},
    {0x66, SDL_SCANCODE_KP_6}, {0x67, SDL_SCANCODE_KP_7}, {0x68, SDL_SCANCODE_KP_8},
    {0x69, SDL_SCANCODE_KP_9}, {0x6A, SDL_SCANCODE_KP_MULTIPLY}, {0x6B, SDL_SCANCODE_KP_PLUS},
    {0x6D, SDL_SCANCODE_KP_MINUS}, {0x6E, SDL_SCANCODE_KP_PERIOD}, {0x6F, SDL_SCANCODE_KP_DIVIDE},
    {0x0C, SDL_SCANCODE_CLEAR}, {0x12, SDL_SCANCODE_LALT}, {0x12, SDL_SCANCODE_RALT},
    {0x5B, SDL_SCANCODE_LGUI}, {0x5C, SDL_SCANCODE_RGUI}, {0x90, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x91, SDL_SCANCODE_SCROLLLOCK}, {0xBA, SDL_SCANCODE_SEMICOLON}, {0xBB, SDL_SCANCODE_EQUALS},
    {0xBC, SDL_SCANCODE_COMMA}, {0xBD, SDL_SCANCODE_MINUS}, {0xBE, SDL_SCANCODE_PERIOD},
    {0xBF, SDL_SCANCODE_SLASH}, {0xC0, SDL_SCANCODE_GRAVE}, {0xDB, SDL_SCANCODE_LEFTBRACKET},
    {0xDC, SDL_SCANCODE_BACKSLASH}, {0xDD, SDL_SCANCODE_RIGHTBRACKET}, {0xDE, SDL_SCANCODE_APOSTROPHE},
    // Keys the engine table does not name, so events still carry their virtual keys.
    {0x2E, SDL_SCANCODE_DELETE}, {0x2D, SDL_SCANCODE_INSERT}, {0x24, SDL_SCANCODE_HOME},
    {0x23, SDL_SCANCODE_END}, {0x21, SDL_SCANCODE_PAGEUP}, {0x22, SDL_SCANCODE_PAGEDOWN},
    {0x14, SDL_SCANCODE_CAPSLOCK}, {0x13, SDL_SCANCODE_PAUSE}, {0x2C, SDL_SCANCODE_PRINTSCREEN},
};

constexpr uint32_t kGenericShift = 0x10;
constexpr uint32_t kGenericControl = 0x11;

// The punctuation keys' virtual keys by the character they type.
constexpr struct
{
    SDL_Keycode keycode;
    uint32_t virtualKey;
} kPunctuation[] = {
    {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},    {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

bool IsLetterOrDigit(uint32_t virtualKey)
{
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

int32_t (*g_layoutOverride)(int scancode) = nullptr;

// What the key of a scancode types under the layout: SDL's keycode.
SDL_Keycode KeyOf(int scancode)
{
    if (g_layoutOverride)
        return SDL_Keycode(g_layoutOverride(scancode));
    return SDL_GetKeyFromScancode(SDL_Scancode(scancode));
}

SDL_Scancode ScancodeOf(SDL_Keycode keycode)
{
    if (!g_layoutOverride)
        return SDL_GetScancodeFromKey(keycode);
    for (int scancode = SDL_SCANCODE_UNKNOWN + 1; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (g_layoutOverride(scancode) == keycode)
            return SDL_Scancode(scancode);
    return SDL_SCANCODE_UNKNOWN;
}

uint32_t PositionalVirtualKey(int scancode)
{
    for (const KeyPair& pair : kKeys)
        if (pair.scancode == scancode)
            return pair.virtualKey;
    return 0;
}

// The letter or digit this key types under the current layout; 0 for anything else.
uint32_t LayoutLetterOrDigit(int scancode)
{
    const SDL_Keycode keycode = KeyOf(scancode);
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return uint32_t('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return uint32_t('0' + (keycode - SDLK_0));
    return 0;
}
} // namespace

void SetLayoutForTests(int32_t (*keyOf)(int scancode))
{
    g_layoutOverride = keyOf;
}

// Letters and digits follow the layout: the engine's A is the key that types an A. Every other
// key (arrows, Space, Return, Escape, the keypad, ...) is named by its place on the keyboard.
uint32_t VirtualKeyFromScancode(int scancode)
{
    if (const uint32_t typed = LayoutLetterOrDigit(scancode))
        return typed;
    const uint32_t positional = PositionalVirtualKey(scancode);
    if (positional >= 'A' && positional <= 'Z')
    {
        // A letter's place that types punctuation here (the M place of a French keyboard).
        const SDL_Keycode keycode = KeyOf(scancode);
        for (const auto& entry : kPunctuation)
            if (entry.keycode == keycode)
                return entry.virtualKey;
    }
    // Digits' places keep their digits whatever they type, as the number row of any layout does.
    return positional;
}

int ScancodesFromVirtualKey(uint32_t virtualKey, int scancodes[2])
{
    if (virtualKey == kGenericShift)
    {
        scancodes[0] = SDL_SCANCODE_LSHIFT;
        scancodes[1] = SDL_SCANCODE_RSHIFT;
        return 2;
    }
    if (virtualKey == kGenericControl)
    {
        scancodes[0] = SDL_SCANCODE_LCTRL;
        scancodes[1] = SDL_SCANCODE_RCTRL;
        return 2;
    }
    if (IsLetterOrDigit(virtualKey))
    {
        const SDL_Keycode keycode = virtualKey >= 'A' ? SDL_Keycode(SDLK_a + (virtualKey - 'A'))
                                                      : SDL_Keycode(SDLK_0 + (virtualKey - '0'));
        const SDL_Scancode typed = ScancodeOf(keycode);
        if (typed != SDL_SCANCODE_UNKNOWN)
        {
            scancodes[0] = typed;
            return 1;
        }
    }
    int count = 0;
    for (const KeyPair& pair : kKeys)
        if (pair.virtualKey == virtualKey && count < 2)
            scancodes[count++] = pair.scancode;
    return count;
}
} // namespace platform
