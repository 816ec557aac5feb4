// KEvent records from window messages.
#include "engine/KEventBuilder.h"

#include "engine/KInput.h"

// The pointer position is the one KInput holds when the event is built, not the coordinates packed
// in lParam; lParam is kept cut to 32 bits.
KEvent KEventBuilder::Build(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    KEvent event;
    event.x = KInput::GetMouseX();
    event.y = KInput::GetMouseY();
    event.message = message;
    event.lParam = uint32_t(lParam);
    switch (message)
    {
    case kWmKeyDown:
        event.type = kEventKeyDown;
        // Key down takes the scan code from bits 16 to 23 of lParam, while key up and characters
        // take the low byte of wParam.
        event.code = uint8_t((uint32_t(lParam) >> 16) & 0xFF);
        break;
    case kWmKeyUp:
        event.type = kEventKeyUp;
        event.code = uint8_t(wParam & 0xFF);
        break;
    case kWmChar:
        event.type = kEventCharacter;
        event.code = uint8_t(wParam & 0xFF);
        break;
    case kWmMouseMove:
        event.type = kEventMouseMove;
        break;
    case kWmLButtonDown:
    case kWmRButtonDown:
    case kWmMButtonDown:
        event.type = kEventButtonDown;
        break;
    case kWmLButtonUp:
    case kWmRButtonUp:
    case kWmMButtonUp:
        event.type = kEventButtonUp;
        break;
    case kWmMouseWheel:
        event.type = kEventWheel;
        // The wheel delta is the high word of wParam read as signed: a high word of 0xFF88 gives
        // -120.
        event.wheel = int16_t(uint16_t(wParam >> 16));
        break;
    default:
        event.type = kEventOther;
        break;
    }
    // The button is set apart from the switch, so each down and up pair shares 1, 2 or 3; other
    // messages keep 0.
    if (message == kWmLButtonDown || message == kWmLButtonUp)
        event.button = 1;
    else if (message == kWmRButtonDown || message == kWmRButtonUp)
        event.button = 2;
    else if (message == kWmMButtonDown || message == kWmMButtonUp)
        event.button = 3;
    if (event.type == kEventKeyDown || event.type == kEventKeyUp)
    {
        event.virtualKey = uint32_t(wParam);
        event.key = KInput::GetKeyFromPlatformCode(uint32_t(wParam));
    }
    return event;
}

bool KEventBuilder::RunHookAndHandler(KMessageHook hook, KEventHandler handler, void* window,
                                      uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A hook that answers false stops the message before any event is built, so the handler never
    // sees it.
    if (hook && !hook(window, message, wParam, lParam))
        return false;
    if (handler)
    {
        KEvent event = Build(message, wParam, lParam);
        if (!handler(&event))
            return false;
    }
    return true;
}
