// The event pump of PlatformWindow: each SDL event becomes the Windows-style message(s) a
// window procedure expects, handed out one at a time.
#include "engine/platform/PlatformWindow.h"

#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

#include <SDL.h>

namespace platform
{
namespace
{
// One row of the table below: the key's Windows scan code, looked up for bits 16 to 24 of a key
// message's lParam.
struct ScanCode
{
    SDL_Scancode scancode;
    uint8_t code;  // the keyboard's own (set 1) scan code that Windows puts in lParam
    bool extended; // sent with the 0xE0 prefix
};

// Keys missing here still send their messages, with scan code 0 and no extended bit. Some pairs
// share a code and differ only in the extended flag, such as Return and keypad Enter, or the two
// Control keys.
constexpr ScanCode kScanCodes[] = {
    {SDL_SCANCODE_A, 0x1E, false},
    {SDL_SCANCODE_B, 0x30, false},
    {SDL_SCANCODE_C, 0x2E, false},
    {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_E, 0x12, false},
    {SDL_SCANCODE_F, 0x21, false},
    {SDL_SCANCODE_G, 0x22, false},
    {SDL_SCANCODE_H, 0x23, false},
    {SDL_SCANCODE_I, 0x17, false},
    {SDL_SCANCODE_J, 0x24, false},
    {SDL_SCANCODE_K, 0x25, false},
    {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_M, 0x32, false},
    {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_O, 0x18, false},
    {SDL_SCANCODE_P, 0x19, false},
    {SDL_SCANCODE_Q, 0x10, false},
    {SDL_SCANCODE_R, 0x13, false},
    {SDL_SCANCODE_S, 0x1F, false},
    {SDL_SCANCODE_T, 0x14, false},
    {SDL_SCANCODE_U, 0x16, false},
    {SDL_SCANCODE_V, 0x2F, false},
    {SDL_SCANCODE_W, 0x11, false},
    {SDL_SCANCODE_X, 0x2D, false},
    {SDL_SCANCODE_Y, 0x15, false},
    {SDL_SCANCODE_Z, 0x2C, false},
    {SDL_SCANCODE_1, 0x02, false},
    {SDL_SCANCODE_2, 0x03, false},
    {SDL_SCANCODE_3, 0x04, false},
    {SDL_SCANCODE_4, 0x05, false},
    {SDL_SCANCODE_5, 0x06, false},
    {SDL_SCANCODE_6, 0x07, false},
    {SDL_SCANCODE_7, 0x08, false},
    {SDL_SCANCODE_8, 0x09, false},
    {SDL_SCANCODE_9, 0x0A, false},
    {SDL_SCANCODE_0, 0x0B, false},
    {SDL_SCANCODE_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0x29, false},
    {SDL_SCANCODE_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, 0x35, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {SDL_SCANCODE_F1, 0x3B, false},
    {SDL_SCANCODE_F2, 0x3C, false},
    {SDL_SCANCODE_F3, 0x3D, false},
    {SDL_SCANCODE_F4, 0x3E, false},
    {SDL_SCANCODE_F5, 0x3F, false},
    {SDL_SCANCODE_F6, 0x40, false},
    {SDL_SCANCODE_F7, 0x41, false},
    {SDL_SCANCODE_F8, 0x42, false},
    {SDL_SCANCODE_F9, 0x43, false},
    {SDL_SCANCODE_F10, 0x44, false},
    {SDL_SCANCODE_F11, 0x57, false},
    {SDL_SCANCODE_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {SDL_SCANCODE_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, 0x49, true},
    {SDL_SCANCODE_DELETE, 0x53, true},
    {SDL_SCANCODE_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_KP_1, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x51, false},
    {SDL_SCANCODE_KP_4, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_7, 0x47, false},
    {SDL_SCANCODE_KP_8, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x49, false},
    {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {SDL_SCANCODE_APPLICATION, 0x5D, true},
    {SDL_SCANCODE_LCTRL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, 0x38, false},
    {SDL_SCANCODE_LGUI, 0x5B, true},
    {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_RGUI, 0x5C, true},
};

// A straight search through the table on every key event; null for a scancode it does not list.
const ScanCode* FindScanCode(SDL_Scancode scancode)
{
    for (const ScanCode& entry : kScanCodes)
        if (entry.scancode == scancode)
            return &entry;
    return nullptr;
}

// Key messages name the generic modifier; the sided codes are for key-state queries only.
uint32_t MessageVirtualKey(SDL_Scancode scancode)
{
    const uint32_t key = VirtualKeyFromScancode(scancode);
    // The sided Shift codes 0xA0 and 0xA1 become the generic Shift 0x10, the sided Control codes
    // 0xA2 and 0xA3 the generic Control 0x11; any other code, 0 included, passes through
    // unchanged.
    switch (key)
    {
    case 0xA0:
    case 0xA1:
        return 0x10;
    case 0xA2:
    case 0xA3:
        return 0x11;
    default:
        return key;
    }
}

// Builds a mouse message's wParam from an SDL button mask plus the keyboard's current Shift and
// Control; Alt has no bit. Left button held with Shift gives 0x01 | 0x04 = 0x05.
uintptr_t MouseKeyFlags(Uint32 buttons)
{
    uintptr_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= 0x01;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= 0x02;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= 0x10;
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        flags |= 0x04;
    if (mods & KMOD_CTRL)
        flags |= 0x08;
    return flags;
}

intptr_t MakeLParam(int low, int high)
{
    // Each half is cut to 16 bits and the result is not sign-extended: (10, 20) gives 0x0014000A,
    // and an x of -3, left of the frame, puts 0xFFFD in the low word.
    return intptr_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}

// The next code point of UTF-8 text; malformed bytes count as one '?' each.
uint32_t NextCodePoint(const char*& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int length = 1;
    uint32_t point = p[0];
    // The lead byte sets the length and keeps its payload bits, and each continuation adds six
    // more: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. Bytes below 0x80 are their own code point;
    // a stray continuation byte (0x80 to 0xBF) is skipped as one '?'.
    if (p[0] >= 0xF0 && p[0] < 0xF8)
        length = 4, point = p[0] & 0x07;
    else if (p[0] >= 0xE0)
        length = 3, point = p[0] & 0x0F;
    else if (p[0] >= 0xC0)
        length = 2, point = p[0] & 0x1F;
    else if (p[0] >= 0x80)
        length = 0;
    if (length == 0)
    {
        ++text;
        return '?';
    }
    for (int i = 1; i < length; ++i)
    {
        // A byte that does not continue the sequence, the terminating null included, ends it after
        // the i bytes already read, so that byte starts the next code point and the read never
        // passes the string's end.
        if ((p[i] & 0xC0) != 0x80)
        {
            text += i;
            return '?';
        }
        point = (point << 6) | (p[i] & 0x3F);
    }
    text += length;
    return point;
}
} // namespace

void PlatformWindow::Queue(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Moves merge into the latest, so a quick mouse never holds back a click or a close behind
    // a queue of positions the pointer has already left.
    if (message == kMsgMouseMove && !m_pending.empty() && m_pending.back().message == kMsgMouseMove)
    {
        m_pending.back() = WindowMessage{message, wParam, lParam};
        return;
    }
    m_pending.push_back(WindowMessage{message, wParam, lParam});
}

// Takes the motion events of our window waiting right behind this one: only the latest counts.
void PlatformWindow::SkipToLatestMotion(SDL_Event& event)
{
    SDL_Event next;
    // Peeks at the head of SDL's queue whatever its type, so merging stops at the first event that
    // is not a move of this window and no move jumps ahead of a click or key; the get below then
    // removes that same peeked move.
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID)
    {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        event = next;
    }
}

intptr_t PlatformWindow::FrameLParam(int windowX, int windowY) const
{
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    const FrameViewport& view = m_viewport;
    // With no drawable (minimised, where UpdateViewport leaves drawableWidth 0) or no window size,
    // the window coordinates go through unscaled.
    if (view.drawableWidth < 1 || windowWidth < 1 || view.width < 1 || view.height < 1)
        return MakeLParam(windowX, windowY);
    // Window units to drawable pixels, then off the bars and into frame pixels. Frame 800 x 600 in
    // a 1920 x 1080 window and drawable: scale 1.8, view 1440 x 1080 at x 240, so a pointer at
    // (1200, 540) maps to (960 * 800 / 1440, 540 * 600 / 1080) = (533, 300). Points over the bars
    // fall outside the frame.
    const double toDrawable = double(view.drawableWidth) / windowWidth;
    const int x = int((windowX * toDrawable - view.x) * m_frameWidth / view.width);
    const int y = int((windowY * toDrawable - view.y) * m_frameHeight / view.height);
    return MakeLParam(x, y);
}

void PlatformWindow::PostQuit()
{
    // Only a flag, so posting twice before it is handed out still gives one kMsgQuit.
    m_quitPosted = true;
}

bool PlatformWindow::PollMessage(WindowMessage& message)
{
    PostWaitingScriptEvents();
    SDL_Event event;
    // Events of other windows make Translate return false, so the loop drops them and polls on; an
    // event that is ours but queued nothing ends the loop and comes out as message 0.
    bool translated = !m_pending.empty();
    while (!translated)
    {
        if (!SDL_PollEvent(&event))
        {
            // A posted quit comes out once nothing else is waiting.
            if (!m_quitPosted)
                return false;
            m_quitPosted = false;
            Queue(kMsgQuit, 0, 0);
            break;
        }
        translated = Translate(event);
    }
    return TakeMessage(message);
}

bool PlatformWindow::WaitMessage(WindowMessage& message, int timeoutMs)
{
    PostWaitingScriptEvents();
    if (m_pending.empty())
    {
        SDL_Event event;
        // Only one SDL event is awaited: one for another window returns false at once, even with
        // time left, and a posted quit is not handed out here.
        if (!SDL_WaitEventTimeout(&event, timeoutMs) || !Translate(event))
            return false;
    }
    return TakeMessage(message);
}

bool PlatformWindow::TakeMessage(WindowMessage& message)
{
    // An empty queue still returns true, with message 0: that is how an event taken without a
    // message of its own is reported.
    if (m_pending.empty())
    {
        message = WindowMessage{};
        return true;
    }
    message = m_pending.front();
    m_pending.pop_front();
    return true;
}

// Queues the messages of one event. True when the event was ours (even if it made none);
// false for events of other windows, which are dropped.
bool PlatformWindow::Translate(const SDL_Event& event)
{
    // An event with window ID 0 is accepted as this window's too.
    auto ours = [this](Uint32 windowId) { return windowId == 0 || windowId == m_windowId; };
    switch (event.type)
    {
    case SDL_QUIT:
        Queue(kMsgClose, 0, 0);
        return true;
    case SDL_WINDOWEVENT:
        if (!ours(event.window.windowID))
            return false;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            Queue(kMsgClose, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Queue(kMsgPaint, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Queue(kMsgActivateApp, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Queue(kMsgActivateApp, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The viewport is redone before the message is queued, so pointer positions translated
            // after it map through the new placement; lParam carries the new size, 1024 x 768 as
            // 0x03000400.
            UpdateViewport();
            Queue(kMsgSize, 0, MakeLParam(event.window.data1, event.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Queue(kMsgSize, 1, 0);
            break;
        default:
            break;
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        if (!ours(event.key.windowID))
            return false;
        const SDL_Scancode scancode = event.key.keysym.scancode;
        const bool down = event.type == SDL_KEYDOWN;
        const ScanCode* scan = FindScanCode(scancode);
        // Repeat count 1 in the low word, then scan code at bit 16, extended at bit 24, Alt at 29,
        // previous state at 30 and release at 31. A first press of Left arrow gives 0x014B0001;
        // releasing A gives 0xC01E0001.
        uint32_t lParam = 1;
        if (scan)
            lParam |= uint32_t(scan->code) << 16 | (scan->extended ? 1u << 24 : 0u);
        // The Alt keys count as Alt whatever the modifier state says, so both their press and
        // release come as system key messages.
        const bool alt = (SDL_GetModState() & KMOD_ALT) != 0 || scancode == SDL_SCANCODE_LALT ||
                         scancode == SDL_SCANCODE_RALT;
        if (alt)
            lParam |= 1u << 29;
        if (!down || event.key.repeat)
            lParam |= 1u << 30;
        if (!down)
            lParam |= 1u << 31;
        const bool system = alt || scancode == SDL_SCANCODE_F10;
        const uint32_t message =
            system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
        Queue(message, MessageVirtualKey(scancode), intptr_t(lParam));
        // The characters that translating these keys gives; printable ones come as text input.
        if (down && !system)
        {
            // The control characters reuse the key's lParam. System keys give none, so Alt with
            // Enter queues no 0x0D.
            switch (scancode)
            {
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
                Queue(kMsgChar, 0x0D, intptr_t(lParam));
                break;
            case SDL_SCANCODE_ESCAPE:
                Queue(kMsgChar, 0x1B, intptr_t(lParam));
                break;
            case SDL_SCANCODE_BACKSPACE:
                Queue(kMsgChar, 0x08, intptr_t(lParam));
                break;
            case SDL_SCANCODE_TAB:
                Queue(kMsgChar, 0x09, intptr_t(lParam));
                break;
            default:
                break;
            }
        }
        return true;
    }
    case SDL_TEXTINPUT:
    {
        if (!ours(event.text.windowID))
            return false;
        for (const char* text = event.text.text; *text;)
        {
            const uint32_t point = NextCodePoint(text);
            // One character per code point, with lParam 1 (repeat count only). Anything above
            // Latin-1 becomes '?': typing é then € queues 0xE9 and '?'.
            Queue(kMsgChar, point <= 0xFF ? point : '?', 1);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        if (!ours(event.motion.windowID))
            return false;
        SDL_Event latest = event;
        SkipToLatestMotion(latest);
        Queue(kMsgMouseMove, MouseKeyFlags(latest.motion.state),
              FrameLParam(latest.motion.x, latest.motion.y));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (!ours(event.button.windowID))
            return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message = 0;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT:
            message = down ? kMsgLButtonDown : kMsgLButtonUp;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? kMsgRButtonDown : kMsgRButtonUp;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? kMsgMButtonDown : kMsgMButtonUp;
            break;
        // Other buttons are taken with no message, which the caller sees as message 0.
        default:
            return true;
        }
        Queue(message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
              FrameLParam(event.button.x, event.button.y));
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        // A wheel event with no vertical turn returns true with nothing queued, whichever its
        // window; one with a turn for another window returns false and is dropped.
        if (!ours(event.wheel.windowID) || event.wheel.y == 0)
            return event.wheel.y == 0;
        int notches = event.wheel.y;
        // Negated when SDL reports the direction flipped, so positive still means away from the
        // player.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        // Cut to 16 bits and shifted into wParam's high word: 2 notches give 240 = 0x00F0, one
        // notch back gives -120 = 0xFF88.
        const uintptr_t delta = uint16_t(int16_t(notches * 120));
        int x = 0, y = 0;
        // Unlike the other mouse messages, the wheel's position is the pointer's global desktop
        // position, not mapped into frame pixels.
        SDL_GetGlobalMouseState(&x, &y);
        Queue(kMsgMouseWheel, delta << 16 | MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
              MakeLParam(x, y));
        return true;
    }
    // Returning true here makes PollMessage hand the event out as message 0.
    default:
        // Events without a window message of their own (devices, clipboard, ...).
        return true;
    }
}
} // namespace platform
