// The keyboard's Windows virtual-key codes, mapped to and from SDL scancodes. The engine keeps
// the virtual-key vocabulary in its key table and its events; only this file knows SDL's.
#pragma once

#include <cstdint>

namespace platform
{
// Letters and digits are the keys that type them under the current layout (their places when
// the layout has none, or before video is set up); every other key is named by its place.
// The virtual-key code of an SDL scancode; 0 for a key without one.
uint32_t VirtualKeyFromScancode(int scancode);
// The scancodes a virtual-key code stands for: up to two (a generic Shift is either Shift key).
// Returns how many were written.
int ScancodesFromVirtualKey(uint32_t virtualKey, int scancodes[2]);
// For tests: a layout given as what each scancode types (an SDL keycode) instead of the
// system's; null goes back to the system's.
void SetLayoutForTests(int32_t (*keyOf)(int scancode));
} // namespace platform
