// The part of the window procedure both display back ends share: the message hook, the KEvent
// built from a message as the event table says, and the event handler.
#pragma once

#include "engine/KEvent.h"

#include <cstdint>

class KEventBuilder
{
public:
    // The event of a message: type, button, wheel, code, virtual key and key by the message; the
    // pointer position read from KInput now; message and lParam always.
    static KEvent Build(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Steps before the default handling: the hook, then the handler with the event. False when
    // either swallowed the message, which then gets no default handling.
    static bool RunHookAndHandler(KMessageHook hook, KEventHandler handler, void* window, uint32_t message,
                                  uintptr_t wParam, intptr_t lParam);
};
