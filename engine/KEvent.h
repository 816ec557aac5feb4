// The input event record the display's window procedure hands to the event handler. It keeps
// the Windows vocabulary (message numbers, virtual-key codes) so key tables work unchanged.
#pragma once

#include <cstdint>

enum KEventType : int32_t
{
    kEventOther = 0,
    kEventMouseMove = 1,
    kEventButtonUp = 2,
    kEventButtonDown = 3,
    kEventCharacter = 5,
    kEventKeyDown = 6,
    kEventKeyUp = 7,
    kEventWheel = 11,
};

// Window message numbers, with their Windows values.
enum KWindowMessage : uint32_t
{
    kWmDestroy = 0x0002,
    kWmPaint = 0x000F,
    kWmClose = 0x0010,
    kWmActivateApp = 0x001C,
    kWmKeyDown = 0x0100,
    kWmKeyUp = 0x0101,
    kWmChar = 0x0102,
    kWmMouseMove = 0x0200,
    kWmLButtonDown = 0x0201,
    kWmLButtonUp = 0x0202,
    kWmRButtonDown = 0x0204,
    kWmRButtonUp = 0x0205,
    kWmMButtonDown = 0x0207,
    kWmMButtonUp = 0x0208,
    kWmMouseWheel = 0x020A,
};

struct KEvent
{
    int32_t type = kEventOther;
    int32_t x = 0, y = 0; // pointer position when the message was handled
    int32_t button = 0;   // 1 left, 2 right, 3 middle
    int16_t wheel = 0;
    uint8_t code = 0;        // character, scan code or low byte of the virtual key, by type
    uint32_t virtualKey = 0; // key events: the Windows virtual-key code
    uint32_t message = 0;
    int32_t key = 93;        // key events: the engine key code; 93 means no key
    uint32_t lParam = 0;
};

// A message as the window procedure sees it: the hook may swallow it by answering false.
using KMessageHook = bool (*)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
using KEventHandler = bool (*)(KEvent* event);
